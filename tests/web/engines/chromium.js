// SPDX-License-Identifier: MIT
// The engine interface (engine.js) for Debian's Chromium, headless, through the DevTools protocol on a
// pipe (cdp_pipe.js): the device pixel ratio and the viewport by emulation, input by Input.dispatch*,
// the clipboard read by the page with the permission granted.
'use strict';

const { TBrowser } = require('../cdp_pipe');
const { readPng } = require('../png_read');
const { KEYS, within, ownProcesses } = require('./engine');

class TChromium {
  static async launch({ width, height, scale }) {
    const browser = await TBrowser.launch({ width, height });
    const engine = new TChromium(browser, { width, height, scale });
    engine.disown = ownProcesses(() => [browser.child.pid]);
    await browser.send('Runtime.enable');
    await browser.send('Page.enable');
    await browser.send('Performance.enable');
    await browser.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: false });
    return engine;
  }

  constructor(browser, { width, height, scale }) {
    this.name = 'chromium';
    this.browser = browser;
    this.width = width;
    this.height = height;
    this.scale = scale;
    this.can = { compose: true, pen: true, offViewport: true, scriptTime: true };
    this.messages = [];
    this.x = 0;
    this.y = 0;
    this.buttons = 0;
    this.modifiers = 0;
    this.granted = new Set();
    browser.on('Runtime.consoleAPICalled', (p) => {
      if (p.type === 'error' || p.type === 'assert') this.messages.push(p.args.map((a) => a.value).join(' '));
    });
    browser.on('Runtime.exceptionThrown', (p) => this.messages.push(`exception: ${p.exceptionDetails.text} ` +
      `${(p.exceptionDetails.exception || {}).description || ''}`));
  }

  async navigate(url) {
    const origin = new URL(url).origin;
    if (!this.granted.has(origin)) {
      await this.browser.send('Browser.grantPermissions', { origin,
        permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] }, null);
      this.granted.add(origin);
    }
    await this.evaluate('window.kivrelLeaving = true').catch(() => {});
    await this.browser.send('Page.navigate', { url });
    for (let tries = 0; tries < 600; ++tries) {
      const loaded = await this.evaluate("!window.kivrelLeaving && document.readyState === 'complete'").catch(() => false);
      if (loaded) return;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error(`chromium: ${url} did not load in 30 s`);
  }

  async reload() {
    await this.evaluate('window.kivrelLeaving = true');
    await this.browser.send('Page.reload', {});
    for (let tries = 0; tries < 600; ++tries) {
      if (await this.evaluate("!window.kivrelLeaving && document.readyState === 'complete'").catch(() => false)) return;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error('chromium: the page did not reload in 30 s');
  }

  evaluate(expression) { return within(60000, this.browser.evaluate(expression), `chromium: ${expression.slice(0, 60)}`); }

  send(method, params, session) { return this.browser.send(method, params, session); }

  // The events are sent one after another without waiting for each answer (the pipe keeps their order),
  // then every answer is awaited.
  async pointer(actions, { pointerType = 'mouse' } = {}) {
    const bits = { left: 1, right: 2, middle: 4 };
    const sent = [];
    for (const a of actions) {
      if (a.type === 'move') {
        this.x = a.x;
        this.y = a.y;
      } else if (a.type === 'down') {
        this.buttons |= bits[a.button];
      } else {
        this.buttons &= ~bits[a.button];
      }
      const held = this.buttons & 1 ? 'left' : this.buttons & 2 ? 'right' : this.buttons & 4 ? 'middle' : 'none';
      sent.push(this.browser.send('Input.dispatchMouseEvent', {
        type: { move: 'mouseMoved', down: 'mousePressed', up: 'mouseReleased' }[a.type],
        x: this.x, y: this.y, modifiers: this.modifiers, buttons: this.buttons, clickCount: 1, pointerType,
        button: a.type === 'move' ? held : a.button }));
    }
    await Promise.all(sent);
  }

  async keys(actions) {
    for (const { type, key } of actions) {
      const k = KEYS[key];
      if (k.modifier) this.modifiers = type === 'up' ? this.modifiers & ~k.modifier : this.modifiers | k.modifier;
      await this.browser.send('Input.dispatchKeyEvent', {
        type: type === 'up' ? 'keyUp' : 'rawKeyDown', key: k.key, code: k.code, windowsVirtualKeyCode: k.vk,
        nativeVirtualKeyCode: k.vk, modifiers: this.modifiers });
    }
  }

  insertText(text) { return this.browser.send('Input.insertText', { text }); }   // commits a composition, if any

  compose(text) {
    return this.browser.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
  }

  async screenshot(rect) {
    const shot = await this.browser.send('Page.captureScreenshot', { format: 'png', clip: { ...rect, scale: 1 } });
    return readPng(Buffer.from(shot.data, 'base64'));
  }

  clipboardText() { return this.evaluate('navigator.clipboard.readText()'); }

  // Seconds of script the page has run so far (the DevTools protocol's ScriptDuration).
  async scriptSeconds() {
    const { metrics } = await this.browser.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'ScriptDuration').value;
  }

  async close() {
    await this.browser.close();
    this.disown();
  }
}

module.exports = { launch: (options) => TChromium.launch(options) };
