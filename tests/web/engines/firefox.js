// SPDX-License-Identifier: MIT
// The engine interface (engine.js) for Debian's Firefox ESR, headless, through WebDriver BiDi on its own
// --remote-debugging-port (a free one: port 0, read back from what Firefox prints) over our websocket
// client. A fresh profile for each launch. The clipboard is read by pasting it with Ctrl+V into a field
// of the test's own, as a user would: the preference that lets a page read it directly would also let
// the page write it without a user's gesture, which the page must cope with.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { TWebSocket } = require('../websocket_client');
const { readPng } = require('../png_read');
const { findOnPath } = require('../cdp_pipe');
const { KEYS, BUTTONS, within, ownProcesses } = require('./engine');

const PREFERENCES = {
  'browser.shell.checkDefaultBrowser': false,
  'browser.sessionstore.resume_from_crash': false,
  'toolkit.startup.max_resumed_crashes': -1,
  'datareporting.policy.dataSubmissionEnabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
};

class TFirefox {
  static async launch({ width, height, scale }) {
    const binary = findOnPath('firefox-esr') || findOnPath('firefox');
    if (!binary) throw new Error('firefox-esr is not on PATH (tools/deps.sh test installs it)');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kivrel-firefox-'));
    fs.writeFileSync(path.join(profile, 'user.js'),
      Object.entries(PREFERENCES).map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});\n`).join(''));
    const child = spawn(binary, ['--headless', '--remote-debugging-port=0', '--profile', profile, '--no-remote',
                                 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, MOZ_CRASHREPORTER_DISABLE: '1' } });
    const engine = new TFirefox(child, profile, { width, height, scale });
    engine.disown = ownProcesses(() => [child.pid]);
    try {
      const port = await within(60000, engine.listening, 'firefox: WebDriver BiDi listening');
      engine.socket = await TWebSocket.connect(`ws://127.0.0.1:${port}/session`);
      engine.socket.onMessage = (text) => engine.receive(JSON.parse(text));
      engine.socket.onClose = () => engine.fail(new Error('firefox: the BiDi connection closed'));
      await engine.send('session.new', { capabilities: {} });
      const { contexts } = await engine.send('browsingContext.getTree', {});
      engine.context = contexts[0].context;
      await engine.send('session.subscribe', { events: ['log.entryAdded'] });
      await engine.send('browsingContext.setViewport', { context: engine.context, viewport: { width, height },
                                                         devicePixelRatio: scale });
    } catch (error) {
      await engine.close();
      throw error;
    }
    return engine;
  }

  constructor(child, profile, { width, height, scale }) {
    this.name = 'firefox';
    this.child = child;
    this.profile = profile;
    this.width = width;
    this.height = height;
    this.scale = scale;
    this.can = { compose: false, pen: false, offViewport: false, scriptTime: false, ratioAfterLoad: true,
                 touchCancel: false, commitAtOnce: false, pointerModifiers: false, otherTab: true };
    this.messages = [];
    this.calls = new Map();
    this.nextId = 1;
    this.stderr = '';
    this.exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
    this.listening = new Promise((resolve, reject) => {
      child.stderr.on('data', (d) => {
        this.stderr = (this.stderr + d).slice(-20000);
        const m = /WebDriver BiDi listening on ws:\/\/127\.0\.0\.1:(\d+)/.exec(this.stderr);
        if (m) resolve(Number(m[1]));
      });
      this.exited.then(({ code, signal }) => reject(new Error(`firefox exited (${code}, ${signal}): ${this.stderr.slice(-2000)}`)));
    });
    this.listening.catch(() => {});
    this.exited.then(() => this.fail(new Error(`firefox exited: ${this.stderr.slice(-2000)}`)));
  }

  receive(message) {
    if (message.type === 'event') {
      if (message.method === 'log.entryAdded' && message.params.level === 'error')
        this.messages.push(`${message.params.type === 'javascript' ? 'exception: ' : ''}${message.params.text}`);
      return;
    }
    const call = this.calls.get(message.id);
    if (!call) return;
    this.calls.delete(message.id);
    if (message.type === 'error') call.reject(new Error(`firefox: ${call.method}: ${message.error}: ${message.message}`));
    else call.resolve(message.result);
  }

  fail(error) {
    for (const { reject } of this.calls.values()) reject(error);
    this.calls.clear();
  }

  send(method, params) {
    if (!this.socket || this.socket.closed) return Promise.reject(new Error(`firefox: ${method}: not connected`));
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.calls.set(id, { resolve, reject, method });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }

  navigate(url) {
    return within(60000, this.send('browsingContext.navigate', { context: this.context, url, wait: 'complete' }),
                  `firefox: opening ${url}`);
  }

  reload() {
    return within(60000, this.send('browsingContext.reload', { context: this.context, wait: 'complete' }),
                  'firefox: reloading');
  }

  // The value travels as JSON text, so it comes back as plain data whatever its type.
  async evaluate(expression) {
    const wrapped = `Promise.resolve((${expression})).then((v) => JSON.stringify(v === undefined ? null : v))`;
    const r = await within(60000, this.send('script.evaluate', {
      expression: wrapped, target: { context: this.context }, awaitPromise: true, resultOwnership: 'none' }),
    `firefox: ${expression.slice(0, 60)}`);
    if (r.type === 'exception') throw new Error(`in the page: ${r.exceptionDetails.text}`);
    return JSON.parse(r.result.value);
  }

  // The viewport's size and device pixel ratio (Firefox sends the page the resolution query's change, as
  // for a zoom), and two frames for the page to follow.
  async setViewport(width, height, ratio) {
    await this.send('browsingContext.setViewport', { context: this.context, viewport: { width, height }, devicePixelRatio: ratio });
    Object.assign(this, { width, height, scale: ratio });
    await this.evaluate('new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))');
  }

  // Another tab in front, which hides the page. Answers a function that closes it and brings the page back.
  async otherTab() {
    const { context } = await this.send('browsingContext.create', { type: 'tab' });
    await this.send('browsingContext.activate', { context });
    return async () => {
      await this.send('browsingContext.close', { context });
      await this.send('browsingContext.activate', { context: this.context });
    };
  }

  // WebDriver moves only within the viewport: positions beyond it are held at its edge.
  async pointer(actions, { pointerType = 'mouse' } = {}) {
    if (pointerType === 'pen') throw new Error('firefox: WebDriver BiDi has no pen input');
    const steps = actions.map((a) => a.type === 'move' ? { type: 'pointerMove', duration: 0, ...this.clamp(a.x, a.y) }
      : a.type === 'pause' ? { type: 'pause', duration: a.ms }
      : { type: a.type === 'down' ? 'pointerDown' : 'pointerUp', button: BUTTONS[a.button] });
    await this.send('input.performActions', { context: this.context, actions: [
      { type: 'pointer', id: 'mouse', parameters: { pointerType }, actions: steps }] });
  }

  clamp(x, y) {
    return { x: Math.min(Math.max(Math.round(x), 0), this.width - 1), y: Math.min(Math.max(Math.round(y), 0), this.height - 1) };
  }

  keys(actions) {
    return this.send('input.performActions', { context: this.context, actions: [{ type: 'key', id: 'keyboard',
      actions: actions.map(({ type, key }) => ({ type: type === 'up' ? 'keyUp' : 'keyDown', value: KEYS[key].webdriver })) }] });
  }

  // Each character as a key of its own, pressed and released: Firefox types it into the focused field.
  insertText(text) {
    const steps = [];
    for (const ch of text) steps.push({ type: 'keyDown', value: ch }, { type: 'keyUp', value: ch });
    return this.send('input.performActions', { context: this.context, actions: [{ type: 'key', id: 'keyboard', actions: steps }] });
  }

  compose() { throw new Error('firefox: WebDriver BiDi has no input method composition'); }

  async screenshot(rect) {
    const { data } = await this.send('browsingContext.captureScreenshot', { context: this.context,
      clip: { type: 'box', ...rect } });
    return readPng(Buffer.from(data, 'base64'));
  }

  // Pasted into a field of the test's own, which keeps the keys from the page's handlers; the focus goes
  // back where it was.
  async clipboardText() {
    await this.evaluate(`(() => {
      const field = document.createElement('textarea');
      field.id = 'kivrel-test-paste';
      field.style.cssText = 'position: fixed; left: 0; top: 0; opacity: 0; z-index: 99999';
      for (const type of ['keydown', 'keyup', 'keypress']) field.addEventListener(type, (e) => e.stopPropagation());
      window.kivrelTestFocus = document.activeElement;
      document.body.appendChild(field);
      field.focus({ preventScroll: true });
    })()`);
    await this.send('input.performActions', { context: this.context, actions: [{ type: 'key', id: 'keyboard', actions: [
      { type: 'keyDown', value: KEYS.Control.webdriver }, { type: 'keyDown', value: 'v' },
      { type: 'keyUp', value: 'v' }, { type: 'keyUp', value: KEYS.Control.webdriver }] }] });
    return this.evaluate(`(() => {
      const field = document.getElementById('kivrel-test-paste'), text = field.value;
      field.remove();
      if (window.kivrelTestFocus && window.kivrelTestFocus.focus) window.kivrelTestFocus.focus({ preventScroll: true });
      return text;
    })()`);
  }

  async close() {
    if (this.child.exitCode === null && this.child.signalCode === null) {
      if (this.socket && !this.socket.closed) this.send('browser.close', {}).catch(() => {});
      else process.kill(this.child.pid, 'SIGTERM');
      const timer = setTimeout(() => { try { process.kill(this.child.pid, 'SIGKILL'); } catch (e) { /* gone */ } }, 5000);
      await this.exited;
      clearTimeout(timer);
    }
    if (this.socket) this.socket.finish();
    this.disown();
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

module.exports = { launch: (options) => TFirefox.launch(options) };
