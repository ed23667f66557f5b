// SPDX-License-Identifier: MIT
// Shift held before the press erases in the page (headless Chromium), wherever the focus was when Shift
// went down: the character box at start-up, after choosing from its list or typing into it, the 消
// button, the about box of ｉ (Shift pressed there and held while its OK closed it), and another program
// (no key event reached the page: only the press's modifier flag tells). Shift goes down; after the
// page's delay the pen presses on cell (0, ROW); once the erase cursor shows (the first repeat after the
// press reached the canvas) the drag goes on to (11, ROW), and cells 1 to 11 must stay blank. The
// browser sends no repeats of its own here: every repeat is the program's.
//   node page_keys_test.js PAGE_DIR
// The browser's part is the few calls of TDriver below, so another engine's driver can take its place.
'use strict';

const { TBrowser } = require('./cdp_pipe');
const { serve, openPage, atRest } = require('./page_server');

const [pageDir] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node page_keys_test.js PAGE_DIR');
  process.exit(2);
}
const SHIFT = 8;   // the protocol's modifier bit

class TDriver {
  constructor(browser, origin) {
    this.browser = browser;
    this.origin = origin;
    this.modifiers = 0;
    this.buttons = 0;
  }
  mouse(type, x, y, { modifiers = this.modifiers } = {}) {
    const button = type === 'mouseMoved' ? (this.buttons ? 'left' : 'none') : 'left';
    if (type === 'mousePressed') this.buttons = 1;
    if (type === 'mouseReleased') this.buttons = 0;
    return this.browser.send('Input.dispatchMouseEvent', {
      type, x: this.origin.x + x, y: this.origin.y + y, modifiers, buttons: this.buttons, button, clickCount: 1 });
  }
  key(type, key, code, vk) {
    if (key === 'Shift') this.modifiers = type === 'keyUp' ? 0 : SHIFT;
    return this.browser.send('Input.dispatchKeyEvent', {
      type, key, code, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk, modifiers: this.modifiers });
  }
  shift(type) { return this.key(type, 'Shift', 'ShiftLeft', 16); }
  type(text) { return this.browser.send('Input.insertText', { text }); }
  evaluate(expression) { return this.browser.evaluate(expression); }
  rest(after) { return atRest(this.browser, after); }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const cellX = (c) => c * 16 + 8;
const cellY = (r) => 36 + r * 16 + 8;

// The centre pixels of cells 0 to 11 of a row of the main canvas: true where white (blank).
const rowBlank = (row) => `(() => {
  const canvas = document.querySelector('canvas[data-surface="1"]');
  const context = canvas.getContext('2d');
  const scale = canvas.width / canvas.clientWidth;
  const out = [];
  for (let c = 0; c <= 11; ++c) {
    const p = context.getImageData((c * 16 + 8) * scale, (36 + ${row} * 16 + 8) * scale, 1, 1).data;
    out.push(p[0] === 255 && p[1] === 255 && p[2] === 255);
  }
  return out;
})()`;

async function waitFor(driver, expression, ms) {
  for (let waited = 0; waited < ms; waited += 20) {
    if (await driver.evaluate(expression)) return true;
    await sleep(20);
  }
  return false;
}

// Shift (held already, or pressed now and held past the page's delay), the press on (0, row), the erase
// cursor awaited, the drag to (11, row), the release, Shift up; then which of cells 1 to 11 are drawn.
async function shiftDrag(driver, row, { held = false, pointerOnly = false } = {}) {
  await driver.mouse('mouseMoved', cellX(0), cellY(row), { modifiers: pointerOnly ? SHIFT : driver.modifiers });
  if (!held && !pointerOnly) await driver.shift('rawKeyDown');
  await sleep(700);
  const modifiers = pointerOnly ? SHIFT : driver.modifiers;
  await driver.mouse('mousePressed', cellX(0), cellY(row), { modifiers });
  await waitFor(driver, `JSON.stringify(kivrel.cursor) !== ${JSON.stringify(JSON.stringify(driver.penCursor))}`, 3000);
  for (let c = 1; c <= 11; ++c) await driver.mouse('mouseMoved', cellX(c), cellY(row), { modifiers });
  await driver.mouse('mouseReleased', cellX(11), cellY(row), { modifiers });
  if (pointerOnly) await driver.mouse('mouseMoved', cellX(11), cellY(row) + 4, { modifiers: 0 });
  else await driver.shift('keyUp');
  await driver.rest(`the drag on row ${row}`);
  const blank = await driver.evaluate(rowBlank(row));
  return blank.slice(1).map((b, i) => (b ? null : i + 1)).filter((c) => c !== null);
}

async function click(driver, x, y) {
  await driver.mouse('mouseMoved', x, y);
  await driver.mouse('mousePressed', x, y);
  await driver.mouse('mouseReleased', x, y);
  await driver.rest(`a click at ${x}, ${y}`);
}

async function main() {
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await TBrowser.launch({ width: 1024, height: 768 });
  const failures = [];
  const check = (what, drawn) => {
    if (drawn.length) failures.push(`${what}: cells ${drawn.join(' ')} of its row are drawn, not blank`);
    console.log(`page_keys_test: ${drawn.length ? 'FAILED' : 'ok'} ${what}`);
  };
  try {
    await browser.send('Page.enable');
    await browser.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768, deviceScaleFactor: 1, mobile: false });
    await openPage(browser, url);
    const origin = await browser.evaluate(`(() => {
      const r = document.querySelector('canvas[data-surface="1"]').getBoundingClientRect();
      return { x: r.left, y: r.top };
    })()`);
    const driver = new TDriver(browser, origin);
    await driver.mouse('mouseMoved', cellX(20), cellY(20));
    await driver.rest('a move over the canvas');
    driver.penCursor = await driver.evaluate('kivrel.cursor');

    check('Shift held with the focus in the box at start-up', await shiftDrag(driver, 2));
    await click(driver, 211, 18);   // the list's button
    await click(driver, 180, 66);   // its third character
    check('... after choosing a character from the list', await shiftDrag(driver, 4));
    await click(driver, 180, 18);
    for (const [key, code, vk] of [['End', 'End', 35], ['Backspace', 'Backspace', 8], ['Backspace', 'Backspace', 8]]) {
      await driver.key('rawKeyDown', key, code, vk);
      await driver.key('keyUp', key, code, vk);
    }
    await driver.type('★');
    await driver.rest('typing ★');
    check('... after typing a character into the box', await shiftDrag(driver, 6));
    await click(driver, 60, 18);   // 消
    check('... after 消', await shiftDrag(driver, 8));
    await click(driver, 100, 18);   // ｉ: Shift goes down in the about box and stays down as OK closes it
    await driver.shift('rawKeyDown');
    await sleep(300);
    const ok = await driver.evaluate(`(() => {
      const r = document.querySelector('canvas[data-surface="2"]').getBoundingClientRect();
      return { x: r.left + 150, y: r.top + 126 };
    })()`);
    await click(driver, ok.x - origin.x, ok.y - origin.y);
    check('... after ｉ, Shift pressed in the about box and held while its OK closed it',
          await shiftDrag(driver, 10, { held: true }));
    check('... with Shift pressed while another program had the focus',
          await shiftDrag(driver, 12, { pointerOnly: true }));
  } catch (error) {
    failures.push(error.message);
  } finally {
    await browser.close();
    server.close();
  }
  for (const f of failures) console.error(`page_keys_test: FAILED ${f}`);
  console.log(failures.length ? `page_keys_test: ${failures.length} failures` : 'page_keys_test: all passed');
  process.exit(failures.length ? 1 : 0);
}

main().catch((error) => {
  console.error(`page_keys_test: ${error.stack || error}`);
  process.exit(1);
});
