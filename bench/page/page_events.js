// SPDX-License-Identifier: MIT
// The page's cost per pointer move in headless Chromium: a drag with the pen and one with the line tool,
// each a path of MOVES samples sent at about 1,000 a second (as a pen or a fast mouse sends them), the
// script time of the renderer (the page's handlers, the program and its presentation) divided by the
// moves. ROUNDS drags of each tool; prints "key value" lines, the medians in microseconds.
//   node bench/page/page_events.js PAGE_DIR [ROUNDS] [MOVES]
'use strict';

const { launchEngine } = require('../../tests/web/engines/engine');
const { serve, openPage, atRest } = require('../../tests/web/page_server');

const [pageDir, roundsText, movesText] = process.argv.slice(2);
const rounds = Number(roundsText || 5);
const moves = Number(movesText || 1000);
const TOOL_BUTTONS = { pen: [260, 18], line: [300, 18] };   // client points of the panel's tool buttons
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A sweep over the canvas, 1.5 pixels a sample: back and forth along rows 2 to 22.
function pathPoint(i) {
  const span = 560, travel = (i * 1.5) % (2 * span);
  const x = 40 + (travel < span ? travel : 2 * span - travel);
  return [x, 76 + ((i * 0.35) % 320)];
}

// Counters of the benchmark's own, around the page: moves the program was handed, and canvas puts.
const COUNTERS = `(() => {
  const counts = { moves: 0, puts: 0, frames: 0 };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) { counts.puts += 1; return put.apply(this, args); };
  const take = Module.kivrelPage.takeEvent.bind(Module.kivrelPage);
  Module.kivrelPage.takeEvent = () => {
    const e = take();
    const k = Module.kivrelPage.queue.k;
    if (e && e.fields[k.EF.KIND] === k.EV.MouseMove) counts.moves += 1;
    return e;
  };
  const frame = () => { counts.frames += 1; requestAnimationFrame(frame); };
  requestAnimationFrame(frame);
  window.kivrelBench = { reset: () => Object.assign(counts, { moves: 0, puts: 0, frames: 0 }), counts: () => ({ ...counts }) };
})()`;

// Seconds of script, and of all the renderer main thread's tasks, since the page opened.
async function scriptSeconds(browser) {
  const { metrics } = await browser.send('Performance.getMetrics');
  const value = (name) => metrics.find((m) => m.name === name).value;
  return { script: value('ScriptDuration'), tasks: value('TaskDuration') };
}

async function drag(browser, origin, tool) {
  const mouse = (type, [x, y], buttons, button) => browser.send('Input.dispatchMouseEvent',
    { type, x: origin.x + x, y: origin.y + y, buttons, button, clickCount: 1 });
  await mouse('mousePressed', TOOL_BUTTONS[tool], 1, 'left');
  await mouse('mouseReleased', TOOL_BUTTONS[tool], 0, 'left');
  await atRest(browser, 'choosing the tool');
  await mouse('mousePressed', pathPoint(0), 1, 'left');
  await atRest(browser, 'the press');
  await browser.evaluate('kivrelBench.reset()');
  const before = await scriptSeconds(browser);
  const start = process.hrtime.bigint();
  const sent = [];
  for (let i = 1; i <= moves; ++i) {
    while (Number(process.hrtime.bigint() - start) / 1e6 < i) await sleep(0);
    sent.push(mouse('mouseMoved', pathPoint(i), 1, 'left'));
  }
  await Promise.all(sent);
  await atRest(browser, 'the moves');
  const after = await scriptSeconds(browser);
  const counts = await browser.evaluate('kivrelBench.counts()');
  const elapsedMs = Number(process.hrtime.bigint() - start) / 1e6;
  await mouse('mouseReleased', pathPoint(moves), 0, 'left');
  await atRest(browser, 'the release');
  return { us: ((after.script - before.script) * 1e6) / moves, taskUs: ((after.tasks - before.tasks) * 1e6) / moves, rate: (moves * 1000) / elapsedMs, ...counts };
}

const median = (values) => {
  const v = [...values].sort((a, b) => a - b), n = v.length;
  return n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
};

async function main() {
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchEngine('chromium', { width: 1024, height: 768 });
  const figures = { pen: [], line: [] }, rates = [], taken = { pen: [], line: [] }, tasks = { pen: [], line: [] }, puts = { pen: [], line: [] };
  try {
    await openPage(browser, url);
    await browser.evaluate(COUNTERS);
    const origin = await browser.evaluate(`(() => {
      const r = document.querySelector('canvas[data-surface="1"]').getBoundingClientRect();
      return { x: r.left, y: r.top };
    })()`);
    for (let round = 0; round < rounds; ++round)
      for (const tool of ['pen', 'line']) {
        const { us, taskUs, rate, moves: delivered, puts: calls, frames } = await drag(browser, origin, tool);
        figures[tool].push(us);
        tasks[tool].push(taskUs);
        taken[tool].push(delivered / moves);
        puts[tool].push(calls / Math.max(frames, 1));
        rates.push(rate);
      }
  } finally {
    await browser.close();
    server.close();
  }
  for (const tool of ['pen', 'line']) {
    console.log(`page_${tool}_move_script_us ${median(figures[tool]).toFixed(1)}`);
    console.log(`page_${tool}_move_script_min_us ${Math.min(...figures[tool]).toFixed(1)}`);
    console.log(`page_${tool}_move_script_max_us ${Math.max(...figures[tool]).toFixed(1)}`);
    console.log(`page_${tool}_move_main_thread_us ${median(tasks[tool]).toFixed(1)}`);
    console.log(`page_${tool}_moves_delivered_per_sent ${median(taken[tool]).toFixed(3)}`);
    console.log(`page_${tool}_puts_per_frame ${median(puts[tool]).toFixed(1)}`);
  }
  console.log(`page_moves_per_second ${median(rates).toFixed(0)}`);
}

main().catch((error) => {
  console.error(`page_events: ${error.stack || error}`);
  process.exit(1);
});
