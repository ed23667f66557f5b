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
    await engine.focusEmulated(true);   // the page has the focus, as in a browser window in front
    return engine;
  }

  constructor(browser, { width, height, scale }) {
    this.name = 'chromium';
    this.browser = browser;
    this.width = width;
    this.height = height;
    this.scale = scale;
    this.can = { compose: true, pen: true, offViewport: true, scriptTime: true, ratioAfterLoad: true, touchCancel: true,
                 commitAtOnce: true, pointerModifiers: true, otherTab: true };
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

  // The viewport's size and device pixels per CSS pixel, as browser zoom or another screen sets them.
  // Headless Chromium's emulated ratio changes devicePixelRatio but sends the page neither the resize
  // event nor the resolution query's change that a zoom or a move to another screen sends: the resize is
  // sent here in the browser's place. Two frames are left for the page to follow.
  async setViewport(width, height, ratio) {
    const before = await this.evaluate('devicePixelRatio').catch(() => ratio);
    await this.browser.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: false });
    Object.assign(this, { width, height, scale: ratio });
    if (before !== ratio) await this.evaluate("dispatchEvent(new Event('resize'))").catch(() => {});
    await this.evaluate('new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))');
  }

  // Whether the page counts as focused when no window system gives it the focus (headless).
  focusEmulated(on) { return this.browser.send('Emulation.setFocusEmulationEnabled', { enabled: on }); }

  // Another tab in front: the page is hidden and loses the focus. Answers a function that closes that
  // tab and brings the page back.
  async otherTab() {
    await this.focusEmulated(false);   // a headless page has the focus only while it is emulated
    const { targetId } = await this.browser.send('Target.createTarget', { url: 'about:blank' }, null);
    await this.browser.send('Target.activateTarget', { targetId }, null);
    return async () => {
      await this.browser.send('Target.closeTarget', { targetId }, null);
      await this.browser.send('Page.bringToFront');
      await this.focusEmulated(true);
    };
  }

  // A finger: start, move, end or cancel (a cancel is what a browser sends when it takes the touch over).
  touch(kind, x, y) {
    const type = { start: 'touchStart', move: 'touchMove', end: 'touchEnd', cancel: 'touchCancel' }[kind];
    const ended = kind === 'end' || kind === 'cancel';
    return this.browser.send('Input.dispatchTouchEvent', { type, touchPoints: ended ? [] : [{ x, y, id: 1 }] });
  }

  // The events are sent one after another without waiting for each answer (the pipe keeps their order),
  // then every answer is awaited. `modifiers` names keys whose flag the events carry though no event of
  // the key came (a key held down while another program had the focus).
  async pointer(actions, { pointerType = 'mouse', modifiers = null } = {}) {
    const bits = { left: 1, right: 2, middle: 4 };
    const sent = [];
    let last = process.hrtime.bigint();
    for (const a of actions) {
      if (a.type === 'pause') {   // the next event sent that long after the one before
        while (Number(process.hrtime.bigint() - last) / 1e6 < a.ms) await new Promise((resolve) => setImmediate(resolve));
        continue;
      }
      last = process.hrtime.bigint();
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
        x: this.x, y: this.y, buttons: this.buttons, clickCount: 1, pointerType,
        modifiers: modifiers ? modifiers.reduce((bits, key) => bits | KEYS[key].modifier, 0) : this.modifiers,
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

  // Reading needs the permission, granted then; writing is left to what the page may do alone (a grant
  // up front would also let it write without a user's gesture).
  async clipboardText() {
    const origin = await this.evaluate('location.origin');
    if (!this.granted.has(origin)) {
      await this.browser.send('Browser.grantPermissions', { origin, permissions: ['clipboardReadWrite'] }, null);
      this.granted.add(origin);
    }
    return this.evaluate('navigator.clipboard.readText()');
  }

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
