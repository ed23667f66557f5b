// SPDX-License-Identifier: MIT
// The page's cost per pointer move in headless Chromium: a drag with the pen and one with the line tool,
// each a path of MOVES samples sent at about 1,000 a second (as a pen or a fast mouse sends them), the
// script time of the renderer (the page's handlers, the program and its presentation) divided by the
// moves. ROUNDS drags of each tool; prints "key value" lines, the medians in microseconds.
//   node bench/page/page_events.js PAGE_DIR [ROUNDS] [MOVES]
'use strict';

const { TBrowser } = require('../../tests/web/cdp_pipe');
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

async function scriptSeconds(browser) {
  const { metrics } = await browser.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'ScriptDuration').value;
}

async function drag(browser, origin, tool) {
  const mouse = (type, [x, y], buttons, button) => browser.send('Input.dispatchMouseEvent',
    { type, x: origin.x + x, y: origin.y + y, buttons, button, clickCount: 1 });
  await mouse('mousePressed', TOOL_BUTTONS[tool], 1, 'left');
  await mouse('mouseReleased', TOOL_BUTTONS[tool], 0, 'left');
  await atRest(browser, 'choosing the tool');
  await mouse('mousePressed', pathPoint(0), 1, 'left');
  await atRest(browser, 'the press');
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
  const elapsedMs = Number(process.hrtime.bigint() - start) / 1e6;
  await mouse('mouseReleased', pathPoint(moves), 0, 'left');
  await atRest(browser, 'the release');
  return { us: ((after - before) * 1e6) / moves, rate: (moves * 1000) / elapsedMs };
}

const median = (values) => {
  const v = [...values].sort((a, b) => a - b), n = v.length;
  return n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
};

async function main() {
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await TBrowser.launch();
  const figures = { pen: [], line: [] }, rates = [];
  try {
    await browser.send('Performance.enable');
    await browser.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768, deviceScaleFactor: 1, mobile: false });
    await openPage(browser, url);
    const origin = await browser.evaluate(`(() => {
      const r = document.querySelector('canvas[data-surface="1"]').getBoundingClientRect();
      return { x: r.left, y: r.top };
    })()`);
    for (let round = 0; round < rounds; ++round)
      for (const tool of ['pen', 'line']) {
        const { us, rate } = await drag(browser, origin, tool);
        figures[tool].push(us);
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
  }
  console.log(`page_moves_per_second ${median(rates).toFixed(0)}`);
}

main().catch((error) => {
  console.error(`page_events: ${error.stack || error}`);
  process.exit(1);
});
