// SPDX-License-Identifier: MIT
// What the page's case tests (page_cases_test.js) ask of a browser, done in headless Chromium through the
// DevTools protocol (cdp_pipe.js): the one place of those tests that knows which browser runs them.
// Points are CSS pixels of the viewport.
'use strict';

const { TBrowser } = require('./cdp_pipe');
const { readPng } = require('./png_read');
const { openPage, atRest } = require('./page_server');

const MOUSE_TYPES = { move: 'mouseMoved', down: 'mousePressed', up: 'mouseReleased' };
const KEYS = { End: { key: 'End', code: 'End', vk: 35 }, Backspace: { key: 'Backspace', code: 'Backspace', vk: 8 } };

class TChromiumActions {
  static async launch({ width, height }) {
    const actions = new TChromiumActions(await TBrowser.launch({ width, height }));
    await actions.browser.send('Runtime.enable');
    await actions.browser.send('Page.enable');
    return actions;
  }

  constructor(browser) {
    this.browser = browser;
    this.messages = [];
    browser.on('Runtime.exceptionThrown', (p) => this.messages.push(`exception: ${p.exceptionDetails.text} ` +
      `${(p.exceptionDetails.exception || {}).description || ''}`));
    browser.on('Runtime.consoleAPICalled', (p) => this.messages.push(p.args.map((a) => a.value).join(' ')));
    browser.on('Inspector.targetCrashed', () => this.messages.push('the page crashed'));
  }

  close() { return this.browser.close(); }
  open(url) { return openPage(this.browser, url); }
  rest(after) { return atRest(this.browser, after); }
  evaluate(expression) { return this.browser.evaluate(expression); }

  // The viewport's size and device pixels per CSS pixel (as browser zoom or another screen sets them),
  // and two frames for the page to follow. Headless Chromium's emulated ratio changes devicePixelRatio
  // but sends the page neither the resize event nor the resolution query's change that a zoom or a move
  // to another screen sends: the resize is sent here in the browser's place.
  async viewport(width, height, ratio) {
    const before = await this.evaluate('devicePixelRatio').catch(() => ratio);
    await this.browser.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: false });
    if (before !== ratio) await this.evaluate("dispatchEvent(new Event('resize'))").catch(() => {});
    await this.evaluate('new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))');
  }

  // kind: move, down or up; buttons: those held after the event. Without wait, the event is only sent.
  mouse(kind, x, y, { buttons = 0, button = 'left', wait = true } = {}) {
    const sent = this.browser.send('Input.dispatchMouseEvent', { type: MOUSE_TYPES[kind], x, y, buttons,
      button: kind === 'move' ? (buttons ? button : 'none') : button, clickCount: 1 });
    return wait ? sent.then(() => this.rest(`mouse ${kind} at ${x}, ${y}`)) : sent;
  }

  // A finger: start, move, end or cancel (a cancel is what a browser sends when it takes the touch over).
  async touch(kind, x, y) {
    const type = { start: 'touchStart', move: 'touchMove', end: 'touchEnd', cancel: 'touchCancel' }[kind];
    const ended = kind === 'end' || kind === 'cancel';
    await this.browser.send('Input.dispatchTouchEvent', { type, touchPoints: ended ? [] : [{ x, y, id: 1 }] });
    await this.rest(`touch ${kind}`);
  }

  // A key pressed and released (End, Backspace).
  async key(name) {
    const k = KEYS[name];
    for (const type of ['rawKeyDown', 'keyUp'])
      await this.browser.send('Input.dispatchKeyEvent', { type, key: k.key, code: k.code,
        windowsVirtualKeyCode: k.vk, nativeVirtualKeyCode: k.vk });
    await this.rest(`the key ${name}`);
  }

  async insertText(text) {
    await this.browser.send('Input.insertText', { text });
  }

  // Whether the page counts as focused when no real window system gives it the focus (headless).
  focused(on) { return this.browser.send('Emulation.setFocusEmulationEnabled', { enabled: on }); }

  // Another tab in front (the page is hidden and loses the focus), then back again.
  async otherTab() {
    const emulated = await this.evaluate('document.hasFocus()');
    await this.focused(false);   // a headless page has the focus only while it is emulated
    const { targetId } = await this.browser.send('Target.createTarget', { url: 'about:blank' }, null);
    await this.browser.send('Target.activateTarget', { targetId }, null);
    await this.waitFor("document.visibilityState === 'hidden'", 'the page hidden by another tab');
    return async () => {
      await this.browser.send('Target.closeTarget', { targetId }, null);
      await this.browser.send('Page.bringToFront');
      await this.waitFor("document.visibilityState === 'visible'", 'the page shown again');
      if (emulated) await this.focused(true);
    };
  }

  async waitFor(condition, what) {
    for (let tries = 0; tries < 200; ++tries) {
      if (await this.evaluate(condition)) return;
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
    throw new Error(`waited 5 s for ${what}`);
  }

  // Reading the clipboard back needs the permission; writing it is left to what the page may do alone.
  async readClipboard(origin) {
    await this.browser.send('Browser.grantPermissions', { origin, permissions: ['clipboardReadWrite'] }, null);
    return this.evaluate('navigator.clipboard.readText()');
  }

  // The viewport as the browser composited it, in device pixels: { width, height, channels, pixels }.
  async screenshot(rect) {
    const shot = await this.browser.send('Page.captureScreenshot', { format: 'png', clip: { ...rect, scale: 1 } });
    return readPng(Buffer.from(shot.data, 'base64'));
  }
}

module.exports = { TChromiumActions };
