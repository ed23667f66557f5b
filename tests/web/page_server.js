// SPDX-License-Identifier: MIT
// Serving the page's folder on 127.0.0.1 (a free port) for the browser, opening it there (the wasm file
// cannot be loaded from file:// URLs) and waiting for the program to come to rest. Shared by the page's
// tests and its benchmark.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

// A file's compressed forms beside it, in the order a server prefers them, with the encoding each is.
const COMPRESSED = [['.br', 'br'], ['.gz', 'gzip']];

// Answers the listening server; its port is server.address().port. Like a static server with gzip_static
// and brotli_static, it sends FILE.br or FILE.gz in place of FILE when the browser accepts that encoding
// and the file is there (and the file itself otherwise, or always without compressed); server.encodings
// counts what it sent. Options for the tests of a page that cannot load: `missing`, names answered 404
// as if they were not there; `change`, name -> a function of the file's text giving the text to send
// instead (sent uncompressed). `server.stop()` ends it and every connection it has, as a network that
// went away.
function serve(folder, { compressed = true, missing = [], change = {} } = {}) {
  const root = path.resolve(folder);
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.json': 'application/manifest+json', '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    const relative = path.relative(root, file);
    if (missing.includes(relative)) {
      response.writeHead(404).end();
      return;
    }
    const changed = change[relative];
    const accepted = (request.headers['accept-encoding'] || '').split(',').map((e) => e.trim().split(';')[0]);
    const [suffix, encoding] =
      (compressed && !changed && COMPRESSED.find(([s, e]) => accepted.includes(e) && fs.existsSync(file + s))) || ['', null];
    fs.readFile(file + suffix, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', Vary: 'Accept-Encoding' };
      if (encoding) headers['Content-Encoding'] = encoding;
      server.encodings[encoding || 'identity'] = (server.encodings[encoding || 'identity'] || 0) + 1;
      response.writeHead(200, headers).end(changed ? changed(data.toString('utf8')) : data);
    });
  });
  server.encodings = {};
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

// Opens the page in an engine (engines/engine.js) and waits (30 s at most) until the document has loaded
// with the page's script and the program waits for input.
async function openPage(engine, url) {
  await engine.navigate(url);
  for (let tries = 0; !(await engine.evaluate("document.readyState === 'complete' && typeof kivrel === 'object'").catch(() => false)); ++tries) {
    if (tries > 600) throw new Error('the page did not load in 30 s');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  await atRest(engine, 'opening the page');
}

// Waits until the program has handled everything and waits for input again (30 s at most), in an engine
// or anything else with evaluate(expression).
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
