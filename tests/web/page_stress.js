// SPDX-License-Identifier: MIT
// Sustained drawing in one browser engine: random moves, presses and releases of the left button over
// the picture (the main window below its panel strip), a tool chosen on the panel every 1,000 events,
// from a seeded generator (the seed is printed; give it again to replay a run). After every batch the
// page must still be the one opened (a renderer that died and was replaced loses the marker set at the
// start) with the program running; at the end the picture must still read back. Prints the events
// survived and their rate. --window spreads the events over the panel strip too (all but 終, which
// would end the program): the character box, 消, the about box. --desktop sends them as a real mouse on
// the engine's X server, as fast as they are sent (WebKitGTK only).
//   node page_stress.js PAGE_DIR ENGINE EVENTS [SEED] [--window] [--desktop]
'use strict';

const { launchEngine, within } = require('./engines/engine');
const { serve, atRest } = require('./page_server');

const desktop = process.argv.includes('--desktop');
const wholeWindow = process.argv.includes('--window');   // the panel strip too, all but its 終 button
// --every=N:CONTROL also uses one control of the panel every N events: the about box opened and closed
// with Return, 消, the character list opened and closed, or the character box's field.
const every = (process.argv.find((a) => a.startsWith('--every=')) || '').slice(8).split(':');
const CONTROLS = { about: { x: 100, close: 'Return' }, clear: { x: 60 }, list: { x: 211, close: 'Escape' }, field: { x: 180 } };
const [pageDir, engineName, eventsText, seedText] = process.argv.slice(2).filter((a) => !a.startsWith('--'));
if (!eventsText) {
  console.error('usage: node page_stress.js PAGE_DIR ENGINE EVENTS [SEED]');
  process.exit(2);
}
const events = Number(eventsText);
const seed = seedText ? Number(seedText) : Math.floor(Math.random() * 0x7FFFFFFF);
const say = (text) => console.log(`page_stress [${engineName}]: ${text}`);
const BATCH = desktop ? 500 : 50;        // actions a driver call carries
const TOOLS = [260, 300, 340, 380, 420, 460];   // the panel's tool buttons, x at y 18 in the main window
const PICTURE_TOP = 36;                  // the picture below the panel strip, in the main window
const QUIT_RIGHT = 40;                   // the 終 button's right edge on the strip

// mulberry32: a small seeded generator, so a run can be replayed.
function generator(state) {
  return () => {
    state = (state + 0x6D2B79F5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

async function main() {
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const engine = await launchEngine(engineName);
  if (desktop && !engine.can.desktopPointer) throw new Error(`${engineName} has no desktop pointer here`);
  const random = generator(seed);
  let done = 0, reported = 0, held = false, failure = null, bells = 0;
  const started = Date.now();
  try {
    await engine.navigate(url);
    for (let tries = 0; !(await engine.evaluate("typeof kivrel === 'object'").catch(() => false)); ++tries) {
      if (tries > 600) throw new Error('the page did not load in 30 s');
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    await atRest(engine, 'opening the page');
    const mark = `stress-${seed}`;
    await engine.evaluate(`window.kivrelStressMark = ${JSON.stringify(mark)}`);
    const canvas = await engine.evaluate(`(() => {
      const r = document.querySelector('canvas[data-surface="1"]').getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    })()`);
    say(`seed ${seed}, ${events} events`);
    while (done < events) {
      const actions = [];
      while (actions.length < BATCH && done < events) {
        if (done % 1000 === 0) {   // a tool chosen on the panel, the button released first
          if (held) actions.push({ type: 'up', button: 'left' });
          held = false;
          const tool = TOOLS[Math.floor(random() * TOOLS.length)];
          actions.push({ type: 'move', x: canvas.x + tool, y: canvas.y + 18 }, { type: 'down', button: 'left' },
                       { type: 'up', button: 'left' });
        }
        if (every[0] && done % Number(every[0]) === Number(every[0]) - 1) {
          const control = CONTROLS[every[1]];
          if (held) actions.push({ type: 'up', button: 'left' });
          held = false;
          actions.push({ type: 'move', x: canvas.x + control.x, y: canvas.y + 18 }, { type: 'down', button: 'left' },
                       { type: 'up', button: 'left' });
          if (control.close) actions.push({ key: control.close });
        }
        const r = random();
        if (r < 0.1) {
          actions.push({ type: held ? 'up' : 'down', button: 'left' });
          held = !held;
        } else {
          const top = wholeWindow ? 0 : PICTURE_TOP;
          let x = 1 + Math.floor(random() * (canvas.width - 2)), y = top + 1 + Math.floor(random() * (canvas.height - top - 2));
          if (x < QUIT_RIGHT && y < PICTURE_TOP) x += QUIT_RIGHT;
          actions.push({ type: 'move', x: canvas.x + x, y: canvas.y + y });
        }
        ++done;
      }
      for (let from = 0; from < actions.length;) {   // pointer actions in runs, with any key between them
        let to = from;
        while (to < actions.length && !actions[to].key) ++to;
        const run = actions.slice(from, to);
        if (run.length) await within(120000, desktop ? engine.desktopPointer(run) : engine.pointer(run), `${engineName}: events to ${done}`);
        if (to < actions.length) {
          await atRest(engine, 'a control of the panel');
          await engine.keys([{ type: 'down', key: actions[to].key }, { type: 'up', key: actions[to].key }]);
        }
        from = to + 1;
      }
      const state = await engine.evaluate(`({ same: window.kivrelStressMark === ${JSON.stringify(mark)},
                                               status: typeof kivrel === 'object' ? kivrel.status : 'none',
                                               at: (({ left, top }) => ({ left, top }))(
                                                 document.querySelector('canvas[data-surface="1"]').getBoundingClientRect()) })`)
        .catch((error) => { throw new Error(`after ${done} events the page no longer answers: ${error.message}`); });
      if (!state.same) throw new Error(`after ${done} events the page was replaced (its renderer died)`);
      if (state.status !== null) throw new Error(`after ${done} events the program ended with status ${state.status}`);
      // The events are aimed at the window where it was: one that moved (a press on its caption) would
      // send the rest astray.
      if (state.at.left !== canvas.x || state.at.top !== canvas.y)
        throw new Error(`after ${done} events the main window has moved to ${state.at.left}, ${state.at.top}`);
      if (Math.floor(done / 10000) > Math.floor(reported / 10000)) say(`${done} events, ${((Date.now() - started) / 1000).toFixed(0)} s`);
      reported = done;
    }
    if (held) await (desktop ? engine.desktopPointer([{ type: 'up', button: 'left' }]) : engine.pointer([{ type: 'up', button: 'left' }]));
    await atRest(engine, 'the last event');
    const painted = await engine.evaluate(`(() => {
      const c = document.querySelector('canvas[data-surface="1"]');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let dark = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0) ++dark;
      return dark;
    })()`);
    if (!(painted > 0)) throw new Error('the picture is gone: no black pixel on the canvas');
    bells = await engine.evaluate('kivrel.beeps');
  } catch (error) {
    failure = error;
  } finally {
    await engine.close();
    server.close();
  }
  const seconds = (Date.now() - started) / 1000;
  if (failure) {
    say(`FAILED after ${done} events (seed ${seed}): ${failure.message}`);
    if (engine.messages.length) say(`the page said: ${engine.messages.join(' | ')}`);
    if (engine.stderr) say(`the browser said: ${engine.stderr.slice(-3000)}`);
    process.exit(1);
  }
  say(`survived ${done} events in ${seconds.toFixed(0)} s (${(done / seconds).toFixed(0)} a second, ${bells} bells), seed ${seed}`);
}

main().catch((error) => {
  console.error(`page_stress [${engineName}]: ${error.stack || error}`);
  process.exit(1);
});
