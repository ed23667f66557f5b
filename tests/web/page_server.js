// SPDX-License-Identifier: MIT
// Serving the page's folder on 127.0.0.1 (a free port) for the browser, opening it there (the wasm file
// cannot be loaded from file:// URLs) and waiting for the program to come to rest. Shared by the page's
// tests and its benchmark.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

// Answers the listening server; its port is server.address().port. Options for the tests of a page
// that cannot load: `missing`, names answered 404 as if they were not there; `change`, name -> a
// function of the file's text giving the text to send instead. `server.stop()` ends it and every
// connection it has, as a network that went away.
function serve(folder, { missing = [], change = {} } = {}) {
  const root = path.resolve(folder);
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.json': 'application/manifest+json', '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(root + path.sep) || missing.includes(path.relative(root, file))) {
      response.writeHead(file.startsWith(root + path.sep) ? 404 : 403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const changed = change[path.relative(root, file)];
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' })
        .end(changed ? changed(data.toString('utf8')) : data);
    });
  });
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  server.stop = () => new Promise((resolve) => {
    server.close(() => resolve());
    for (const socket of sockets) socket.destroy();
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Opens the page and waits (30 s at most) until the new document has loaded with the page's script and
// the program waits for input.
async function openPage(browser, url) {
  await browser.evaluate('window.kivrelReplaced = true');   // the document being left
  await browser.send('Page.navigate', { url });
  await pageLoaded(browser);
  await atRest(browser, 'opening the page');
}

async function pageLoaded(browser) {
  for (let tries = 0; tries < 600; ++tries) {
    const ready = await browser.evaluate(
      "!window.kivrelReplaced && document.readyState === 'complete' && typeof kivrel === 'object'")
      .catch(() => false);   // the old document went away in the middle
    if (ready) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('the page did not load in 30 s');
}

// Waits until the program has handled everything and waits for input again (30 s at most).
async function atRest(browser, after) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`the page did not come to rest within 30 s after ${after}`)), 30000);
  });
  try {
    await Promise.race([browser.evaluate('kivrel.whenIdle()'), late]);
  } finally {
    clearTimeout(timer);
  }
}

module.exports = { serve, openPage, atRest };
