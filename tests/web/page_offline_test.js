// SPDX-License-Identifier: MIT
// The page installs as an app and starts with no network, in Chromium: its web app manifest parses with
// no error and every icon it lists is a PNG of the size it says; the DevTools protocol's installability
// check finds nothing missing; and once its service worker has kept the files, a reload with the server
// gone and the network off starts the program again, which draws the same first frame and then draws
// what a drag with the pen draws.
//   node page_offline_test.js PAGE_DIR
'use strict';

const fs = require('fs');
const path = require('path');
const { launchEngine } = require('./engines/engine');
const { serve, atRest } = require('./page_server');
const { readPng } = require('./png_read');

const [pageDir] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node page_offline_test.js PAGE_DIR');
  process.exit(2);
}
const say = (text) => console.log(`page_offline_test: ${text}`);

const CANVAS = `(() => {
  const c = document.querySelector('canvas[data-surface="1"]');
  const r = c.getBoundingClientRect();
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let sum = 0;
  for (let i = 0; i < d.length; ++i) sum = (sum * 31 + d[i]) >>> 0;
  return { x: r.left, y: r.top, sum };
})()`;

async function waitFor(engine, expression, what, ms = 30000) {
  const deadline = Date.now() + ms;
  while (!(await engine.evaluate(expression).catch(() => false))) {
    if (Date.now() > deadline) throw new Error(`${what}: not within ${ms / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function started(engine, what) {
  await waitFor(engine, "typeof kivrel === 'object' && kivrel.firstFrameMs !== null", what);
  await atRest(engine, what);
}

// Every icon of the manifest, fetched from the page's folder, is a PNG of its stated size.
function iconProblems(manifest) {
  const found = [];
  if (!manifest.icons || !manifest.icons.length) return ['the manifest lists no icons'];
  for (const icon of manifest.icons) {
    const [width, height] = icon.sizes.split('x').map(Number);
    let png;
    try {
      png = readPng(fs.readFileSync(path.join(pageDir, icon.src)));
    } catch (error) {
      found.push(`${icon.src}: ${error.message}`);
      continue;
    }
    if (png.width !== width || png.height !== height) found.push(`${icon.src} is ${png.width} x ${png.height}, not ${icon.sizes}`);
  }
  if (!manifest.icons.some((i) => Number(i.sizes.split('x')[0]) >= 144)) found.push('no icon of 144 pixels or more (Chromium installs none smaller)');
  return found;
}

async function main() {
  const failures = [];
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const engine = await launchEngine('chromium');
  try {
    await engine.navigate(url);
    await started(engine, 'the first load');
    const before = await engine.evaluate(CANVAS);

    const manifest = await engine.send('Page.getAppManifest', {});
    const manifestErrors = (manifest.errors || []).map((e) => e.message);
    say(`manifest ${manifest.url}: ${manifestErrors.length ? manifestErrors.join('; ') : 'no errors'}`);
    failures.push(...manifestErrors.map((m) => `the manifest: ${m}`));
    failures.push(...iconProblems(JSON.parse(manifest.data || '{}')));

    await waitFor(engine, 'navigator.serviceWorker.controller !== null', 'the service worker controlling the page');
    const { installabilityErrors } = await engine.send('Page.getInstallabilityErrors', {});
    const reasons = installabilityErrors.map((e) => e.errorId);
    say(`installability: ${reasons.length ? reasons.join(', ') : 'installable'}`);
    if (reasons.length) failures.push(`not installable: ${reasons.join(', ')}`);

    // The network goes away: the server ends with its connections, and the browser is told it is offline.
    await server.stop();
    await engine.send('Network.enable', {});
    await engine.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await engine.reload();
    await started(engine, 'the reload with the network off');
    const after = await engine.evaluate(CANVAS);
    const notes = await engine.evaluate("document.querySelectorAll('.kivrel-failed').length");
    const sameFirst = after.sum === before.sum && notes === 0;
    say(`${sameFirst ? 'same' : 'DIFFERENT'} first frame after the reload offline`);
    if (!sameFirst) failures.push(`offline the page shows ${notes} notes and ${after.sum === before.sum ? 'the same' : 'another'} first frame`);

    // And it works: a pen drag over four cells changes the picture.
    await engine.pointer([{ type: 'move', x: after.x + 40, y: after.y + 60 }, { type: 'down', button: 'left' },
                          { type: 'move', x: after.x + 104, y: after.y + 76 }, { type: 'up', button: 'left' }]);
    await atRest(engine, 'a pen drag offline');
    const drawn = await engine.evaluate(CANVAS);
    say(`${drawn.sum !== after.sum ? 'drew' : 'DID NOT DRAW'} with the pen offline`);
    if (drawn.sum === after.sum) failures.push('a pen drag offline drew nothing');
  } catch (error) {
    failures.push(`${error.message}; the page said: ${engine.messages.join(' | ')}`);
  } finally {
    await engine.close();
    await server.stop();
  }
  for (const f of failures) console.error(`page_offline_test: FAILED ${f}`);
  say(failures.length ? `${failures.length} failures` : 'all passed');
  process.exit(failures.length ? 1 : 0);
}

main().catch((error) => {
  console.error(`page_offline_test: ${error.stack || error}`);
  process.exit(1);
});
