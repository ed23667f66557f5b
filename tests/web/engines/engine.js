// SPDX-License-Identifier: MIT
// One small interface over the three browser engines a Debian user has, each driven through its own
// protocol by a client of ours (nothing downloads a browser): Chromium through the DevTools protocol on a
// pipe, Firefox ESR through WebDriver BiDi on a websocket, WebKitGTK through W3C WebDriver over HTTP
// (WebKitWebDriver starting MiniBrowser on an Xvfb of its own).
//
//   const engine = await launchEngine('firefox', { width: 1024, height: 768, scale: 2 });
//   await engine.navigate(url);                         // until the document has loaded
//   await engine.evaluate('kivrel.whenIdle()');         // a promise's value, as JSON
//   await engine.pointer([{ type: 'move', x, y }, { type: 'down', button: 'left' }, { type: 'up', button: 'left' }]);
//   await engine.pointer([{ type: 'move', x, y }, { type: 'pause', ms: 1 }, { type: 'move', x: x + 1, y }]);   // paced
//   await engine.keys([{ type: 'down', key: 'Shift' }, { type: 'up', key: 'Shift' }]);   // names: KEYS
//   await engine.insertText('★');                       // committed text, as an input method gives it
//   await engine.compose('ほし');                        // only where engine.can.compose
//   await engine.screenshot({ x, y, width, height });   // CSS pixels in, { width, height, channels, pixels } out, device pixels
//   await engine.clipboardText();                       // the clipboard as the desktop has it
//   engine.messages                                     // what the page logged as errors and exceptions
//   await engine.close();
//
// Every engine takes the viewport's size and the device pixel ratio at launch (WebKitGTK can only
// take the ratio then, from GDK_SCALE), and the characters the test will type beyond ASCII (WebKitGTK's
// driver types only characters that are on a key; see webkit.js). What a driver cannot produce is said in engine.can:
//   compose      a composition from an input method (only Chromium's protocol has one)
//   pen          a pen's pointer events (Firefox's BiDi leaves pen unimplemented; WebKit's has none)
//   offViewport  the pointer moved outside the viewport (WebDriver refuses a move target out of bounds;
//                the page's own drag capture is then tested up to the viewport's edge)
//   scriptTime   the page's script time (the DevTools protocol's performance metrics)
//   desktopPointer  engine.desktopPointer(actions): the same actions as a real mouse on the engine's own X
//                server, sent without waiting for each to be handled (WebKitGTK only: the others run headless)
//   ratioAfterLoad  engine.setViewport(width, height, ratio) changes the ratio too, as a zoom would (the size
//                changes in every engine; WebKitGTK takes its ratio from GDK_SCALE at launch only)
//   touchCancel  engine.touch(kind, x, y): a finger, and the cancel a browser sends when it takes the touch
//                over (only Chromium's protocol sends a cancel)
//   commitAtOnce insertText commits the whole text in one input event, as an input method does (WebDriver
//                types it key by key: a text of megabytes cannot be given)
//   pointerModifiers  pointer(actions, { modifiers: ['Shift'] }): a modifier's flag on pointer events with no
//                event of its key (a key held since another program had the focus; WebDriver sends the key)
//   otherTab     engine.otherTab(): another tab or window in front, answering the function that goes back
'use strict';

const ENGINES = {
  chromium: () => require('./chromium'),
  firefox: () => require('./firefox'),
  webkit: () => require('./webkit'),
};

// The keys the tests press, as each protocol names them: the DOM's key and code, the virtual key code
// (Chromium's protocol wants it), and WebDriver's code point for the key.
const KEYS = {
  Shift: { key: 'Shift', code: 'ShiftLeft', vk: 16, modifier: 8, webdriver: '\uE008' },
  Control: { key: 'Control', code: 'ControlLeft', vk: 17, modifier: 2, webdriver: '\uE009' },
  Alt: { key: 'Alt', code: 'AltLeft', vk: 18, modifier: 1, webdriver: '\uE00A' },
  Return: { key: 'Enter', code: 'Enter', vk: 13, webdriver: '\uE006' },
  Escape: { key: 'Escape', code: 'Escape', vk: 27, webdriver: '\uE00C' },
  Tab: { key: 'Tab', code: 'Tab', vk: 9, webdriver: '\uE004' },
  Up: { key: 'ArrowUp', code: 'ArrowUp', vk: 38, webdriver: '\uE013' },
  Down: { key: 'ArrowDown', code: 'ArrowDown', vk: 40, webdriver: '\uE015' },
  F4: { key: 'F4', code: 'F4', vk: 115, webdriver: '\uE034' },
  Backspace: { key: 'Backspace', code: 'Backspace', vk: 8, webdriver: '\uE003' },
  End: { key: 'End', code: 'End', vk: 35, webdriver: '\uE010' },
};

// WebDriver's pointer button numbers.
const BUTTONS = { left: 0, middle: 1, right: 2 };

function engineNames() { return Object.keys(ENGINES); }

// The processes each engine started, by pid, ended when this process ends in any way (a test's time
// limit, Ctrl+C), so no browser is left behind. Each engine registers a function that names its pids.
const living = new Set();
function ownProcesses(pidsNow) {
  if (!living.size) {
    process.on('exit', () => {
      for (const pids of living) for (const pid of pids()) { try { process.kill(pid, 'SIGKILL'); } catch (e) { /* gone */ } }
    });
    for (const [signal, code] of [['SIGINT', 130], ['SIGTERM', 143], ['SIGHUP', 129]]) process.on(signal, () => process.exit(code));
  }
  living.add(pidsNow);
  return () => living.delete(pidsNow);
}

async function launchEngine(name, { width = 1024, height = 768, scale = 1, characters = '' } = {}) {
  if (!ENGINES[name]) throw new Error(`no engine ${name} (one of ${engineNames().join(', ')})`);
  return ENGINES[name]().launch({ width, height, scale, characters });
}

// Awaits a promise, failing with a sentence once `ms` have passed.
async function within(ms, promise, what) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms / 1000} s`)), ms);
  });
  try {
    return await Promise.race([promise, late]);
  } finally {
    clearTimeout(timer);
  }
}

module.exports = { launchEngine, engineNames, ownProcesses, KEYS, BUTTONS, within };
