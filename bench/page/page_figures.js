// SPDX-License-Identifier: MIT
// The page's figures: its size in bytes (every file of the folder, and as its .gz and .br files would be
// sent), and the time from navigation to its first frame (the first pixels put on a canvas) against the
// floor page's (bench/page/floor: the least an emscripten page does to put one frame on a canvas), each
// loaded ROUNDS times in headless Chromium, alternating which comes first in each pair, served the same
// way from 127.0.0.1 with the browser's cache off, so each load fetches and compiles everything again.
// Prints "key value" lines, times in milliseconds; the ratio is the median of the per-pair ratios.
// With --plain the files are sent as they are, never their .gz or .br forms.
//   node bench/page/page_figures.js PAGE_DIR FLOOR_DIR [ROUNDS] [--plain]
'use strict';

const fs = require('fs');
const path = require('path');
const { launchEngine } = require('../../tests/web/engines/engine');
const { serve, openPage } = require('../../tests/web/page_server');

const [pageDir, floorDir, roundsText, plain] = process.argv.slice(2);
const compressed = plain !== '--plain';
const rounds = Number(roundsText || 15);

const median = (values) => {
  const v = [...values].sort((a, b) => a - b), n = v.length;
  return n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
};

// Bytes of every file of the folder (those in its subfolders too): as they are, and as a server with
// gzip_static or brotli_static sends them (a file's .gz or .br form where it has one, else the file).
function sizes(dir) {
  const files = fs.readdirSync(dir, { recursive: true })
    .filter((f) => !/\.(gz|br)$/.test(f) && fs.statSync(path.join(dir, f)).isFile());
  const size = (f) => (fs.existsSync(path.join(dir, f)) ? fs.statSync(path.join(dir, f)).size : null);
  const sent = (suffix) => files.reduce((total, f) => total + (size(f + suffix) ?? size(f)), 0);
  return { files: files.length, raw: sent(''), gzip: sent('.gz'), brotli: sent('.br') };
}

// When the last byte of the page's WebAssembly file arrived, in ms from the navigation: most of what
// the page's first frame waits for beyond the floor page's.
const WASM_ARRIVED = `performance.getEntriesByType('resource').find((e) => /[.]wasm$/.test(new URL(e.name).pathname)).responseEnd`;

async function main() {
  for (const [name, dir] of [['page', pageDir], ['floor', floorDir]]) {
    const { files, raw, gzip, brotli } = sizes(dir);
    console.log(`${name}_files ${files}`);
    console.log(`${name}_bytes ${raw}`);
    console.log(`${name}_gzip_bytes ${gzip}`);
    console.log(`${name}_brotli_bytes ${brotli}`);
  }
  const servers = [await serve(pageDir, { compressed }), await serve(floorDir, { compressed })];
  const [pageUrl, floorUrl] = servers.map((s) => `http://127.0.0.1:${s.address().port}/`);
  const browser = await launchEngine('chromium', { width: 1024, height: 768 });
  const times = { page: [], floor: [] }, arrived = { page: [], floor: [] }, ratios = [];
  try {
    await browser.send('Network.enable');
    await browser.send('Network.setCacheDisabled', { cacheDisabled: true });
    await browser.send('Network.setBypassServiceWorker', { bypass: true });   // every load a first visit
    await openPage(browser, pageUrl);   // the first loads warm the browser itself, not counted
    await openPage(browser, floorUrl);
    for (let i = 0; i < rounds; ++i) {
      const pair = {};
      for (const name of i % 2 ? ['floor', 'page'] : ['page', 'floor']) {
        await openPage(browser, `${name === 'page' ? pageUrl : floorUrl}?round=${i}`);
        pair[name] = await browser.evaluate('kivrel.firstFrameMs');
        times[name].push(pair[name]);
        arrived[name].push(await browser.evaluate(WASM_ARRIVED));
      }
      ratios.push(pair.page / pair.floor);
    }
  } finally {
    await browser.close();
    servers.forEach((s) => s.close());
  }
  for (const name of ['page', 'floor']) {
    console.log(`${name}_first_frame_ms ${median(times[name]).toFixed(1)}`);
    console.log(`${name}_first_frame_min_ms ${Math.min(...times[name]).toFixed(1)}`);
    console.log(`${name}_first_frame_max_ms ${Math.max(...times[name]).toFixed(1)}`);
    console.log(`${name}_wasm_arrived_ms ${median(arrived[name]).toFixed(1)}`);
  }
  console.log(`page_first_frame_ratio ${median(ratios).toFixed(2)}`);
  console.log(`page_encodings_sent ${Object.entries(servers[0].encodings).map(([e, n]) => `${e}:${n}`).join(',')}`);
  console.log(`page_first_frame_pairs ${rounds}`);
}

main().catch((error) => {
  console.error(`page_figures: ${error.stack || error}`);
  process.exit(1);
});
