// SPDX-License-Identifier: MIT
// The page in a real browser: serves build/web/page on 127.0.0.1, opens it in one of the three engines
// (engines/engine.js: Chromium, Firefox ESR, WebKitGTK) and plays page_scenario.txt as a user would (the
// pointer, keys, text as an input method commits it), comparing after each `check` the front window's
// pixels (read back from the canvas and from a screenshot), the bell count and the cursor with what the
// desktop program showed after the same input (kivrel_page_reference, the headless display), and at each
// `clipboard` the text on the clipboard with the desktop's bytes. Then it checks that 終 ends the program,
// that the first frame is as crisp at two and three device pixels a pixel, and, where the engine's
// protocol measures it, that an idle page runs no script.
//   node page_test.js PAGE_DIR REFERENCE_BIN SCENARIO OUT_DIR [--engine NAME] [--screenshot CHECK FILE.png]
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { launchEngine } = require('./engines/engine');
const { serve, openPage, atRest } = require('./page_server');
const { readFrame, difference } = require('./frame_compare');
const { writePng } = require('./png_write');

const [pageDir, referenceBin, scenarioPath, outDir, ...rest] = process.argv.slice(2);
const options = {};
for (let i = 0; i < rest.length; ++i) {
  if (rest[i] === '--engine') options.engine = rest[++i];
  else if (rest[i] === '--screenshot') options.screenshot = { check: rest[++i], file: rest[++i] };
}
if (!outDir) {
  console.error('usage: node page_test.js PAGE_DIR REFERENCE_BIN SCENARIO OUT_DIR [--engine NAME] [--screenshot CHECK FILE.png]');
  process.exit(2);
}
const engineName = options.engine || 'chromium';
const screenshot = options.screenshot || null;
const WIDTH = 1024, HEIGHT = 768;   // the viewport; the reference's headless screen has the same size
const say = (text) => console.log(`page_test [${engineName}]: ${text}`);
// What the page says once 終 has ended the program.
const ENDED_NOTE = ['キブレルを終了しました', 'ページを読み込み直すと、また始められます。'];

function readScenario(file) {
  return fs.readFileSync(file, 'utf8').split('\n').filter((l) => l && !l.startsWith('#')).map((line) => {
    const [verb, ...words] = line.split(' ');
    return { verb, words, text: line.slice(verb.length + 1) };
  });
}

// The front window's canvas as base64 RGBA, read back from the page as the user sees it.
const FRONT_PIXELS = `(() => {
  const shown = [...document.querySelectorAll('.kivrel-window')].filter((w) => w.style.display !== 'none');
  shown.sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex));
  const canvas = shown[0].querySelector('canvas[data-surface]');
  const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  const r = canvas.getBoundingClientRect();
  return { width: canvas.width, height: canvas.height, rgba: btoa(text), png: canvas.toDataURL('image/png'),
           rect: { x: r.left, y: r.top, width: r.width, height: r.height } };
})()`;

// The area of the page the shown windows cover with their captions, and a margin, for a screenshot.
const WINDOWS_AREA = `(() => {
  const boxes = [...document.querySelectorAll('.kivrel-window, .kivrel-caption')]
    .filter((e) => e.offsetParent !== null).map((e) => e.getBoundingClientRect());
  const left = Math.min(...boxes.map((b) => b.left)) - 8, top = Math.min(...boxes.map((b) => b.top)) - 8;
  const right = Math.max(...boxes.map((b) => b.right)) + 8, bottom = Math.max(...boxes.map((b) => b.bottom)) + 8;
  return { x: Math.max(0, left), y: Math.max(0, top), width: right - Math.max(0, left), height: bottom - Math.max(0, top) };
})()`;

class TPlayer {
  constructor(engine, origin) {
    this.engine = engine;
    this.origin = origin;    // the main canvas's top left in the viewport
    this.failures = [];
    this.skipped = [];
    this.composing = false;  // a composition the engine could not make is under way
  }

  async play(action) {
    const { verb, words, text } = action;
    const button = words[0] === 'right' ? 'right' : 'left';
    const engine = this.engine;
    if (verb === 'move') {
      await engine.pointer([{ type: 'move', x: this.origin.x + Number(words[0]), y: this.origin.y + Number(words[1]) }]);
    } else if (verb === 'down' || verb === 'up') {
      await engine.pointer([{ type: verb, button }]);
    } else if (verb === 'press' || verb === 'release') {
      await engine.keys([{ type: verb === 'press' ? 'down' : 'up', key: words[0] }]);
    } else if (verb === 'type' || verb === 'commit') {
      await engine.insertText(text);   // commits the composition, if any
      this.composing = false;
    } else if (verb === 'compose') {
      if (engine.can.compose) await engine.compose(text);
      else this.composing = true;
    } else if (verb === 'check') {
      if (this.composing) {
        this.skipped.push(`${words[0]} (the driver makes no composition)`);
        say(`skipped ${words[0]}: the driver cannot compose text as an input method does`);
      } else {
        await this.check(words[0]);
      }
    } else if (verb === 'clipboard') {
      await this.checkClipboard(words[0]);
    } else {
      throw new Error(`unknown scenario verb ${verb}`);
    }
    await atRest(engine, `${verb} ${words.join(' ')}`);
  }

  async check(name) {
    const frame = readFrame(path.join(outDir, 'desktop', `${name}.frame`));
    const page = await this.engine.evaluate(FRONT_PIXELS);
    const shown = await this.engine.screenshot(page.rect);
    const pageBeeps = await this.engine.evaluate('kivrel.beeps');
    const cursorProblem = await this.checkCursor(name);
    const problems = [
      ['the cursor', cursorProblem],
      ['the canvas', difference(Buffer.from(page.rgba, 'base64'), 4, page.width, page.height, frame, 1)],
      ['the screen', difference(shown.pixels, shown.channels, shown.width, shown.height, frame, 1)],
      ['the bell', pageBeeps === frame.beeps ? '' : `rang ${pageBeeps} times, on the desktop ${frame.beeps}`],
    ].filter(([, problem]) => problem);
    if (problems.length) {
      fs.mkdirSync(path.join(outDir, 'page'), { recursive: true });
      const png = path.join(outDir, 'page', `${name}.png`);
      fs.writeFileSync(png, Buffer.from(page.png.split(',')[1], 'base64'));
      this.failures.push(`${name}: ${problems.map(([what, problem]) => `${what}: ${problem}`).join('; ')}; ` +
                         `see ${png} and ${path.join(outDir, 'desktop', name)}.png`);
    }
    say(`${problems.length ? 'DIFFERENT' : 'same'} ${name} (${frame.width} x ${frame.height}, ${frame.beeps} bells)`);
    if (screenshot && screenshot.check === name) {
      const clip = await this.engine.evaluate(WINDOWS_AREA);
      const shot = await this.engine.screenshot(clip);
      fs.writeFileSync(screenshot.file, writePng(shot));
    }
  }

  // The cursor the page shows is the desktop's picture (inverting pixels black, as on X11), and the
  // windows' canvases use it.
  async checkCursor(name) {
    const lines = fs.readFileSync(path.join(outDir, 'desktop', `${name}.cursor`), 'utf8').split('\n');
    const page = await this.engine.evaluate(
      "({ shape: kivrel.cursor, css: getComputedStyle(document.querySelector('canvas[data-surface]')).cursor })");
    if (lines[0] === 'arrow') return page.shape === null && page.css === 'default' ? '' : `not the arrow (${page.css.slice(0, 40)})`;
    const [width, height, hotX, hotY] = lines[0].split(' ').map(Number);
    const and = lines[1], xor = lines[2];
    let picture = '';
    for (let i = 0; i < width * height; ++i) picture += and[i] === '1' ? (xor[i] === '1' ? 'B' : '.') : (xor[i] === '1' ? 'W' : 'B');
    const s = page.shape;
    if (!s) return `the arrow, where the desktop shows a ${width} x ${height} cursor`;
    if (s.width !== width || s.height !== height || s.hotX !== hotX || s.hotY !== hotY || s.picture !== picture)
      return `a ${s.width} x ${s.height} cursor with hot spot ${s.hotX}, ${s.hotY} that is not the desktop's`;
    return page.css.startsWith('url(') && page.css.includes(` ${hotX} ${hotY}`) ? '' : `style ${page.css.slice(0, 40)}`;
  }

  async checkClipboard(name) {
    const desktop = fs.readFileSync(path.join(outDir, 'desktop', `${name}.clip`));
    const page = Buffer.from(await this.engine.clipboardText(), 'utf8');
    const same = page.equals(desktop) && desktop.length > 0;
    if (!same) {
      fs.mkdirSync(path.join(outDir, 'page'), { recursive: true });
      fs.writeFileSync(path.join(outDir, 'page', `${name}.clip`), page);
      this.failures.push(`${name}: the page's clipboard holds ${page.length} bytes, the desktop's ${desktop.length}`);
    }
    say(`${same ? 'same' : 'DIFFERENT'} clipboard ${name} (${desktop.length} bytes)`);
  }
}

// Script time the page spends while nobody touches it: the program's wait must not poll.
async function idleScriptSeconds(engine, seconds) {
  const before = await engine.scriptSeconds();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  return (await engine.scriptSeconds()) - before;
}

const MAIN_CANVAS_ORIGIN = `(() => {
  const r = document.querySelector('canvas[data-surface="1"]').getBoundingClientRect();
  return { x: r.left, y: r.top };
})()`;

// The scenario, then 終 ends the program.
async function playScenario(engine, url, failures) {
  say(`opening ${url}`);
  await openPage(engine, url);
  const firstFrameMs = await engine.evaluate('kivrel.firstFrameMs');
  const player = new TPlayer(engine, await engine.evaluate(MAIN_CANVAS_ORIGIN));
  for (const action of readScenario(scenarioPath)) await player.play(action);
  failures.push(...player.failures);

  if (engine.can.scriptTime) {
    const idle = await idleScriptSeconds(engine, 2);
    say(`script time while idle for 2 s: ${(idle * 1000).toFixed(1)} ms`);
    if (idle > 0.005) failures.push(`the idle page ran ${(idle * 1000).toFixed(1)} ms of script in 2 s`);
  }
  const running = await engine.evaluate('kivrel.status');
  if (running !== null) failures.push(`the program ended in the page (status ${running})`);

  await player.play({ verb: 'move', words: ['20', '18'] });
  await player.play({ verb: 'down', words: [] });
  await player.play({ verb: 'up', words: [] });
  const ended = await engine.evaluate(`({ status: kivrel.status, notes: [...document.querySelectorAll('.kivrel-ended')]
    .map((n) => ({ lang: n.lang, lines: [...n.querySelectorAll('strong, p')].map((e) => e.textContent) })) })`);
  say(`終 ended the program with status ${ended.status}`);
  const said = JSON.stringify(ended.notes);
  if (ended.status !== 0 || said !== JSON.stringify([{ lang: 'ja', lines: ENDED_NOTE }])) failures.push(`終: status ${ended.status}, notes ${said}`);
  return { firstFrameMs, skipped: player.skipped };
}

// On a screen of two or three device pixels a pixel, each of the desktop's pixels is 2 x 2 or 3 x 3, as crisp.
async function checkScaledStart(engine, url, failures) {
  await openPage(engine, url);
  const start = readFrame(path.join(outDir, 'desktop', 'start.frame'));
  const page = await engine.evaluate(FRONT_PIXELS);
  const shown = await engine.screenshot(page.rect);
  for (const [what, problem] of [
    ['canvas', difference(Buffer.from(page.rgba, 'base64'), 4, page.width, page.height, start, engine.scale)],
    ['screen', difference(shown.pixels, shown.channels, shown.width, shown.height, start, engine.scale)]]) {
    say(`${problem ? 'DIFFERENT' : 'same'} start at device scale ${engine.scale} (${what})`);
    if (problem) failures.push(`start at device scale ${engine.scale}, the ${what}: ${problem}`);
  }
}

// Launches the engine, runs `body` with it, and closes it; what the page logged as an error fails the run.
async function withEngine(scale, failures, body) {
  const typed = readScenario(scenarioPath).filter((a) => a.verb === 'type' || a.verb === 'commit').map((a) => a.text).join('');
  const engine = await launchEngine(engineName, { width: WIDTH, height: HEIGHT, scale, characters: typed });
  try {
    return await body(engine);
  } catch (error) {
    failures.push(`${error.message}; the page said: ${engine.messages.join(' | ')}`);
    return null;
  } finally {
    await engine.close();
    if (engine.messages.some((m) => /exception|Aborted|error/i.test(m)))
      failures.push(`the page said at scale ${scale}: ${engine.messages.join(' | ')}`);
  }
}

async function main() {
  fs.rmSync(outDir, { recursive: true, force: true });
  fs.mkdirSync(path.join(outDir, 'desktop'), { recursive: true });
  say('the desktop program plays the scenario on the headless display');
  execFileSync(referenceBin, [scenarioPath, path.join(outDir, 'desktop')], { stdio: 'inherit' });

  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const failures = [];
  let played = null;
  try {
    played = await withEngine(1, failures, (engine) => playScenario(engine, url, failures));
    for (const scale of [2, 3]) await withEngine(scale, failures, (engine) => checkScaledStart(engine, url, failures));
  } finally {
    server.close();
  }
  const bytes = fs.readdirSync(pageDir, { recursive: true }).map((f) => fs.statSync(path.join(pageDir, f)))
    .reduce((sum, stat) => sum + (stat.isFile() ? stat.size : 0), 0);
  if (played) {
    say(`page size ${bytes} bytes; first frame ${played.firstFrameMs.toFixed(1)} ms after navigation`);
    if (played.skipped.length) say(`skipped checks: ${played.skipped.join(', ')}`);
  }
  for (const f of failures) console.error(`page_test [${engineName}]: FAILED ${f}`);
  say(failures.length ? `${failures.length} failures` : 'all passed');
  process.exit(failures.length ? 1 : 0);
}

main().catch((error) => {
  console.error(`page_test [${engineName}]: ${error.stack || error}`);
  process.exit(1);
});
