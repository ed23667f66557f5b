// SPDX-License-Identifier: MIT
// A small client of the Chrome DevTools Protocol over --remote-debugging-pipe: starts Debian's chromium
// (found on PATH; no browser is downloaded) headless with a fresh profile, sends commands and awaits
// their answers, and ends the browser by its pid. Messages are JSON, each ended by a NUL byte, written
// to the browser's fd 3 and read from its fd 4.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const file = path.join(dir, name);
    try {
      fs.accessSync(file, fs.constants.X_OK);
      return file;
    } catch (e) { /* not here */ }
  }
  return null;
}

class TBrowser {
  static async launch({ width = 1024, height = 768 } = {}) {
    const binary = findOnPath('chromium') || findOnPath('chromium-browser');
    if (!binary) throw new Error('chromium is not on PATH (tools/deps.sh test installs it)');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kivrel-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  `--user-data-dir=${profile}`, '--remote-debugging-pipe', `--window-size=${width},${height}`,
                  'about:blank'];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');   // the sandbox refuses root
    const child = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new TBrowser(child, profile);
    await browser.attachToPage();
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.calls = new Map();
    this.listeners = [];
    this.stderr = '';
    this.exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
    child.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-20000); });
    let pending = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      let end;
      while ((end = pending.indexOf(0)) >= 0) {
        this.receive(JSON.parse(pending.subarray(0, end).toString('utf8')));
        pending = pending.subarray(end + 1);
      }
    });
    this.exited.then(() => {
      for (const { reject, method } of this.calls.values())
        reject(new Error(`chromium exited during ${method}: ${this.stderr.slice(-2000)}`));
      this.calls.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.calls.get(message.id);
      if (!call) return;
      this.calls.delete(message.id);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = this.session) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.calls.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  on(method, listener) {
    this.listeners.push((m) => { if (m.method === method) listener(m.params, m.sessionId); });
  }

  // The page target the browser opened at start, attached in flat mode (commands carry its session).
  async attachToPage() {
    const { targetInfos } = await this.send('Target.getTargets', {}, null);
    const page = targetInfos.find((t) => t.type === 'page');
    if (!page) throw new Error('chromium opened no page');
    const { sessionId } = await this.send('Target.attachToTarget', { targetId: page.targetId, flatten: true }, null);
    this.session = sessionId;
  }

  // Evaluates an expression in the page (awaiting a promise it gives) and answers its value.
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error(`in the page: ${(d.exception && d.exception.description) || d.text}`);
    }
    return r.result.value;
  }

  // Asks the browser to close; if it has not exited after a while, ends it by its pid.
  async close() {
    if (this.child.exitCode === null && this.child.signalCode === null) {
      this.send('Browser.close', {}, null).catch(() => {});
      const timer = setTimeout(() => { try { process.kill(this.child.pid, 'SIGKILL'); } catch (e) { /* gone */ } }, 5000);
      await this.exited;
      clearTimeout(timer);
    }
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

module.exports = { TBrowser, findOnPath };
