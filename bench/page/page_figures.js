// SPDX-License-Identifier: MIT
// The page's figures: its size in bytes (every file of the folder) and the time from navigation to its
// first frame (the first pixels put on a canvas), loaded ROUNDS times in headless Chromium from
// 127.0.0.1 with the browser's cache off, so each load fetches and compiles everything again.
// Prints "key value" lines, times in milliseconds.
//   node bench/page/page_figures.js PAGE_DIR [ROUNDS]
'use strict';

const fs = require('fs');
const path = require('path');
const { TBrowser } = require('../../tests/web/cdp_pipe');
const { serve, openPage } = require('../../tests/web/page_server');

const [pageDir, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText || 15);

async function main() {
  const bytes = fs.readdirSync(pageDir).reduce((sum, f) => sum + fs.statSync(path.join(pageDir, f)).size, 0);
  console.log(`page_bytes ${bytes}`);
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await TBrowser.launch();
  const times = [];
  try {
    await browser.send('Network.enable');
    await browser.send('Network.setCacheDisabled', { cacheDisabled: true });
    await browser.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768, deviceScaleFactor: 1, mobile: false });
    await openPage(browser, url);   // the first load warms the browser itself, not counted
    for (let i = 0; i < rounds; ++i) {
      await openPage(browser, `${url}?round=${i}`);
      times.push(await browser.evaluate('kivrel.firstFrameMs'));
    }
  } finally {
    await browser.close();
    server.close();
  }
  times.sort((a, b) => a - b);
  const median = rounds % 2 ? times[(rounds - 1) / 2] : (times[rounds / 2 - 1] + times[rounds / 2]) / 2;
  console.log(`page_first_frame_ms ${median.toFixed(1)}`);
  console.log(`page_first_frame_min_ms ${times[0].toFixed(1)}`);
  console.log(`page_first_frame_max_ms ${times[times.length - 1].toFixed(1)}`);
}

main().catch((error) => {
  console.error(`page_figures: ${error.stack || error}`);
  process.exit(1);
});
