// SPDX-License-Identifier: MIT
// Shift held before the press erases in the page, wherever the focus was when Shift went down: the
// character box at start-up, after choosing from its list or typing into it, the 消 button, the about box
// of ｉ (Shift pressed there and held while its OK closed it), and another program (no key event reached
// the page: only the press's modifier flag tells). Shift goes down; after the page's delay the pen presses
// on cell (0, ROW); once the erase cursor shows (the first repeat after the press reached the canvas) the
// drag goes on to (11, ROW), and cells 1 to 11 must stay blank. The browser sends no repeats of its own
// here: every repeat is the program's. In one of the three engines (engines/engine.js).
//   node page_keys_test.js PAGE_DIR [--engine NAME]
'use strict';

const { launchEngine } = require('./engines/engine');
const { serve, openPage, atRest } = require('./page_server');

const args = process.argv.slice(2);
const engineAt = args.indexOf('--engine');
const engineName = engineAt >= 0 ? args.splice(engineAt, 2)[1] : 'chromium';
const [pageDir] = args;
if (!pageDir || !engineName) {
  console.error('usage: node page_keys_test.js PAGE_DIR [--engine NAME]');
  process.exit(2);
}
const say = (text) => console.log(`page_keys_test [${engineName}]: ${text}`);

// The pointer and keys in client points of the main window's canvas.
class TDriver {
  constructor(engine, origin) {
    this.engine = engine;
    this.origin = origin;
  }
  pointer(actions, options) {
    return this.engine.pointer(actions.map((a) => (a.type === 'move' ? { ...a, x: this.origin.x + a.x, y: this.origin.y + a.y } : a)), options);
  }
  move(x, y, options) { return this.pointer([{ type: 'move', x, y }], options); }
  press(options) { return this.pointer([{ type: 'down', button: 'left' }], options); }
  release(options) { return this.pointer([{ type: 'up', button: 'left' }], options); }
  key(type, name) { return this.engine.keys([{ type, key: name }]); }
  type(text) { return this.engine.insertText(text); }
  evaluate(expression) { return this.engine.evaluate(expression); }
  rest(after) { return atRest(this.engine, after); }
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
// pointerOnly: Shift went down while another program had the focus, so only the pointer's flag says so.
async function shiftDrag(driver, row, { held = false, pointerOnly = false } = {}) {
  const flagged = pointerOnly ? { modifiers: ['Shift'] } : {};
  await driver.move(cellX(0), cellY(row), flagged);
  if (!held && !pointerOnly) await driver.key('down', 'Shift');
  await sleep(700);
  await driver.press(flagged);
  await waitFor(driver, `JSON.stringify(kivrel.cursor) !== ${JSON.stringify(JSON.stringify(driver.penCursor))}`, 3000);
  await driver.pointer(Array.from({ length: 11 }, (_, i) => ({ type: 'move', x: cellX(i + 1), y: cellY(row) })), flagged);
  await driver.release(flagged);
  if (pointerOnly) await driver.move(cellX(11), cellY(row) + 4);
  else await driver.key('up', 'Shift');
  await driver.rest(`the drag on row ${row}`);
  const blank = await driver.evaluate(rowBlank(row));
  return blank.slice(1).map((b, i) => (b ? null : i + 1)).filter((c) => c !== null);
}

async function click(driver, x, y) {
  await driver.pointer([{ type: 'move', x, y }, { type: 'down', button: 'left' }, { type: 'up', button: 'left' }]);
  await driver.rest(`a click at ${x}, ${y}`);
}

async function main() {
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const engine = await launchEngine(engineName, { width: 1024, height: 768, characters: '★' });
  const failures = [];
  const check = (what, drawn) => {
    if (drawn.length) failures.push(`${what}: cells ${drawn.join(' ')} of its row are drawn, not blank`);
    say(`${drawn.length ? 'FAILED' : 'ok'} ${what}`);
  };
  try {
    await openPage(engine, url);
    const origin = await engine.evaluate(`(() => {
      const r = document.querySelector('canvas[data-surface="1"]').getBoundingClientRect();
      return { x: r.left, y: r.top };
    })()`);
    const driver = new TDriver(engine, origin);
    await driver.move(cellX(20), cellY(20));
    await driver.rest('a move over the canvas');
    driver.penCursor = await driver.evaluate('kivrel.cursor');

    check('Shift held with the focus in the box at start-up', await shiftDrag(driver, 2));
    await click(driver, 211, 18);   // the list's button
    await click(driver, 180, 66);   // its third character
    check('... after choosing a character from the list', await shiftDrag(driver, 4));
    await click(driver, 180, 18);
    for (const key of ['End', 'Backspace', 'Backspace']) await engine.keys([{ type: 'down', key }, { type: 'up', key }]);
    await driver.type('★');
    await driver.rest('typing ★');
    check('... after typing a character into the box', await shiftDrag(driver, 6));
    await click(driver, 60, 18);   // 消
    check('... after 消', await shiftDrag(driver, 8));
    await click(driver, 100, 18);   // ｉ: Shift goes down in the about box and stays down as OK closes it
    await driver.key('down', 'Shift');
    await sleep(300);
    const ok = await driver.evaluate(`(() => {
      const r = document.querySelector('canvas[data-surface="2"]').getBoundingClientRect();
      return { x: r.left + 150, y: r.top + 126 };
    })()`);
    await click(driver, ok.x - origin.x, ok.y - origin.y);
    check('... after ｉ, Shift pressed in the about box and held while its OK closed it',
          await shiftDrag(driver, 10, { held: true }));
    if (engine.can.pointerModifiers)
      check('... with Shift pressed while another program had the focus', await shiftDrag(driver, 12, { pointerOnly: true }));
    else
      say('skipped Shift pressed while another program had the focus: WebDriver flags a modifier only by sending its key');
  } catch (error) {
    failures.push(`${error.message}; the page said: ${engine.messages.slice(-5).join(' | ')}`);
  } finally {
    await engine.close();
    server.close();
  }
  for (const f of failures) console.error(`page_keys_test [${engineName}]: FAILED ${f}`);
  say(failures.length ? `${failures.length} failures` : 'all passed');
  process.exit(failures.length ? 1 : 0);
}

main().catch((error) => {
  console.error(`page_keys_test [${engineName}]: ${error.stack || error}`);
  process.exit(1);
});
