// SPDX-License-Identifier: MIT
// The page against what real hands and real browsers do, each case compared with the desktop program
// given the same input (kivrel_page_reference on the headless display): a fast pen stroke whose samples
// the browser coalesces, a press the page stops seeing (another tab, lost pointer capture, a cancelled
// touch), a copy drag held longer than the browser's gesture lasts, a very long committed text, the
// device pixel ratio changed after load, and a viewport smaller than the program's screen. In one of the
// three engines (engines/engine.js); what its driver cannot give is skipped and said.
//   node page_cases_test.js PAGE_DIR REFERENCE_BIN OUT_DIR [--engine NAME] [CASE...]
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { launchEngine } = require('./engines/engine');
const { serve, openPage, atRest } = require('./page_server');
const { readFrame, difference } = require('./frame_compare');

const args = process.argv.slice(2);
const engineAt = args.indexOf('--engine');
const engineName = engineAt >= 0 ? args.splice(engineAt, 2)[1] : 'chromium';
const [pageDir, referenceBin, outDir, ...only] = args;
if (!outDir || !engineName) {
  console.error('usage: node page_cases_test.js PAGE_DIR REFERENCE_BIN OUT_DIR [--engine NAME] [CASE...]');
  process.exit(2);
}
const say = (text) => console.log(`page_cases [${engineName}]: ${text}`);
const WIDTH = 1024, HEIGHT = 768;   // the reference's headless screen has this size
const TOOLS = { pen: [260, 18], line: [300, 18], copy: [460, 18] };
const ABOUT = [100, 18], CHARACTER_BOX = [180, 18];
const cell = (c, r) => [16 * c + 8, 44 + 16 * r];   // a cell's centre in the main window's client area
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The line a refused copy shows, as the program's own words read.
const REFUSED_COPY = 'クリップボードにコピーできませんでした（ブラウザが許しませんでした）。もう一度、短めのドラッグでコピーするか、' +
                     'このページにクリップボードを使うことを許してください。';

// The desktop program after the scenario lines (client points of the main window): its frame, and its
// clipboard's bytes when asked.
function reference(name, lines, { clipboard = false } = {}) {
  const dir = path.join(outDir, 'desktop');
  fs.mkdirSync(dir, { recursive: true });
  const scenario = path.join(dir, `${name}.txt`);
  fs.writeFileSync(scenario, [...lines, `check ${name}`, ...(clipboard ? [`clipboard ${name}`] : [])].join('\n') + '\n');
  execFileSync(referenceBin, [scenario, dir], { stdio: 'inherit' });
  return { frame: readFrame(path.join(dir, `${name}.frame`)),
           clip: clipboard ? fs.readFileSync(path.join(dir, `${name}.clip`)) : null };
}
const clickLines = ([x, y]) => [`move ${x} ${y}`, 'down', 'up'];

class TCase {
  constructor(engine, url) {
    this.engine = engine;
    this.url = url;
    this.skipped = [];
  }

  // A part of the case the engine's driver cannot give, said and left out.
  skip(part, why) {
    this.skipped.push(part);
    say(`skipped ${part}: ${why}`);
  }

  rest(after) { return atRest(this.engine, after); }
  evaluate(expression) { return this.engine.evaluate(expression); }

  async waitFor(condition, what) {
    for (let tries = 0; tries < 200; ++tries) {
      if (await this.evaluate(condition)) return;
      await sleep(25);
    }
    throw new Error(`waited 5 s for ${what}`);
  }

  // The viewport, and two frames for the page to follow it.
  viewport(width, height, ratio = 1) { return this.engine.setViewport(width, height, ratio); }

  // A fresh page at this viewport; where the main window's client area lies, in CSS pixels.
  async open(width = WIDTH, height = HEIGHT, ratio = 1) {
    await this.viewport(width, height, ratio);
    await openPage(this.engine, this.url);
    await this.evaluate("addEventListener('pointerdown', (e) => { window.lastPointer = e.pointerId; }, true)");
    await this.geometry();
  }

  // The main window's canvas in the viewport, and the CSS pixels of one of its pixels (the canvas holds
  // the whole device-pixel scale of the ratio).
  async geometry() {
    this.main = await this.evaluate(`(() => {
      const canvas = document.querySelector('canvas[data-surface="1"]'), r = canvas.getBoundingClientRect();
      const pixels = canvas.width / Math.max(1, Math.floor(devicePixelRatio));
      return { x: r.left, y: r.top, width: r.width, height: r.height, css: r.width / pixels };
    })()`);
  }

  // A client point of the main window in the viewport (CSS pixels).
  at([x, y]) { return [this.main.x + x * this.main.css, this.main.y + y * this.main.css]; }

  // The pointer moved to a point of the viewport, then pressed or released there (kind down, up) or not
  // (move); the page awaited at rest.
  async pointerAt(kind, [x, y]) {
    const actions = [{ type: 'move', x, y }];
    if (kind !== 'move') actions.push({ type: kind, button: 'left' });
    await this.engine.pointer(actions);
    await this.rest(`${kind} at ${x}, ${y}`);
  }

  mouse(kind, point) { return this.pointerAt(kind, this.at(point)); }

  async click(point) {
    await this.mouse('down', point);
    await this.mouse('up', point);
  }

  async key(name) {
    await this.engine.keys([{ type: 'down', key: name }, { type: 'up', key: name }]);
    await this.rest(`the key ${name}`);
  }

  // The main window's canvas as the page holds it, compared with a desktop frame.
  async canvasDifference(frame) {
    const page = await this.evaluate(`(() => {
      const canvas = document.querySelector('canvas[data-surface="1"]');
      const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return { width: canvas.width, height: canvas.height, rgba: btoa(text) };
    })()`);
    return difference(Buffer.from(page.rgba, 'base64'), 4, page.width, page.height, frame, page.width / frame.width);
  }

  // The main window's canvas as the browser shows it on the screen: the whole viewport taken in device
  // pixels, and the canvas's device pixels cut out of it (its place rounded to whole device pixels).
  async screenDifference(frame, scale) {
    await this.geometry();
    const view = await this.evaluate('({ width: innerWidth, height: innerHeight, ratio: devicePixelRatio })');
    const shot = await this.engine.screenshot({ x: 0, y: 0, width: view.width, height: view.height });
    const left = Math.round(this.main.x * view.ratio), top = Math.round(this.main.y * view.ratio);
    const width = Math.round(this.main.width * view.ratio), height = Math.round(this.main.height * view.ratio);
    const cut = Buffer.alloc(width * height * shot.channels);
    for (let y = 0; y < height && top + y < shot.height; ++y)
      shot.pixels.copy(cut, y * width * shot.channels, ((top + y) * shot.width + left) * shot.channels,
                       ((top + y) * shot.width + Math.min(left + width, shot.width)) * shot.channels);
    return difference(cut, shot.channels, width, height, frame, scale);
  }
}

// ---- The cases: each answers a list of problems (empty when it passed) ----

// 300 samples sent at about 1,000 a second: the browser hands them over a frame at a time, and every one
// must reach the program, so the pen draws the cells the desktop draws.
async function penSamples(c) {
  const points = Array.from({ length: 301 }, (_, i) => [40 + Math.floor(i * 1.7), 60 + Math.floor(i * 0.9)]);
  const { frame } = reference('pen-samples', [`move ${points[0].join(' ')}`, 'down',
    ...points.slice(1).map((p) => `move ${p.join(' ')}`), 'up']);
  await c.open();
  await c.mouse('down', points[0]);
  await c.engine.pointer(points.slice(1).flatMap((p) => [{ type: 'pause', ms: 1 }, { type: 'move', x: c.at(p)[0], y: c.at(p)[1] }]));
  await c.mouse('up', points[points.length - 1]);
  return [await c.canvasDifference(frame)];
}

// A press the page can no longer follow ends as a release where the pointer was: the pen's cell stays,
// and a later move with no button held draws nothing.
// The page notes when it lost sight of the pointer (hidden, or without the focus), so the test can wait
// for that even where the driver cannot look at the page while another window is in front.
const WATCH_SIGHT = `(() => {
  window.lostSight = false;
  addEventListener('blur', () => { lostSight = true; });
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') lostSight = true; });
})()`;
const LOSSES = {
  'another tab': async (c) => {
    await c.evaluate(WATCH_SIGHT);
    const back = await c.engine.otherTab();
    await back();
    await c.waitFor("lostSight && document.visibilityState === 'visible'", 'the page hidden by another tab and shown again');
    await c.rest('the page shown again');
  },
  'lost pointer capture': async (c) => {
    await c.evaluate("document.querySelector('canvas[data-surface=\"1\"]').releasePointerCapture(lastPointer)");
    await c.rest('the capture lost');
  },
};
async function lostPress(c) {
  const [a, b] = [cell(4, 4), cell(12, 9)];
  const { frame } = reference('lost-press', [...clickLines(a), `move ${b.join(' ')}`]);
  const problems = [];
  for (const [how, lose] of Object.entries(LOSSES)) {
    await c.open();
    await c.mouse('move', a);
    await c.mouse('down', a);
    await lose(c);
    await c.mouse('move', b);   // the button still held, as the hand holds it
    problems.push(...[await c.canvasDifference(frame)].filter(Boolean).map((p) => `${how}: ${p}`));
    await c.engine.pointer([{ type: 'up', button: 'left' }]);   // let go at last, for the next case
  }
  // A touch the browser cancels (it took the gesture over) ends the same way.
  if (!c.engine.can.touchCancel) {
    c.skip('lost-press by a cancelled touch', 'WebDriver has no touch cancel');
    return problems;
  }
  await c.open();
  await c.engine.touch('start', ...c.at(a));
  await c.rest('touch start');
  await c.engine.touch('cancel');
  await c.rest('touch cancel');
  await c.mouse('move', b);
  problems.push(...[await c.canvasDifference(frame)].filter(Boolean).map((p) => `cancelled touch: ${p}`));
  return problems;
}

// The copy tool held for 6 s, longer than the browser's gesture counts: the text still reaches the
// clipboard, and later presses that copy nothing leave it so. Where the browser refuses, the page says so.
async function longCopy(c) {
  const [a, b] = [cell(1, 1), cell(6, 4)];
  const { clip } = reference('long-copy', [...clickLines(TOOLS.copy), `move ${a.join(' ')}`, 'down',
    `move ${b.join(' ')}`, 'up'], { clipboard: true });
  const problems = [];
  await c.open();
  await c.click(TOOLS.copy);
  await c.mouse('down', a);
  await sleep(6000);
  await c.mouse('move', b);
  await c.mouse('up', b);
  await c.evaluate('kivrel.whenIdle()');
  await c.click(TOOLS.pen);   // presses that copy nothing leave the clipboard as it was
  await c.click(b);
  const text = Buffer.from(await c.engine.clipboardText(), 'utf8');
  if (!text.equals(clip)) problems.push(`the clipboard holds ${text.length} bytes, the desktop's ${clip.length}`);

  // A browser that refuses every way of writing (as one may for a page it does not trust).
  await c.open();
  await c.evaluate(`(() => {
    const refuse = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
    Object.assign(navigator.clipboard, { write: refuse, writeText: refuse });
    document.execCommand = () => false;
  })()`);
  await c.click(TOOLS.copy);
  await c.mouse('down', a);
  await c.mouse('move', b);
  await c.mouse('up', b);
  const notes = await c.evaluate(`[...document.querySelectorAll('.kivrel-note')].filter((n) => n.getClientRects().length)
    .map((n) => ({ lang: n.lang, text: n.textContent }))`);
  say(`a refused copy says: ${notes.map((n) => n.text).join(' ') || '(nothing)'}`);
  if (JSON.stringify(notes) !== JSON.stringify([{ lang: 'ja', text: REFUSED_COPY }]))
    problems.push(`a copy the browser refused is said as ${JSON.stringify(notes)}`);
  return problems;
}

// A committed text of 1, 3 and 10 MB into the emptied character box: the box takes its first character,
// and the page comes to rest at once, alive (the bell for the rest is the window layer's to give).
async function longText(c) {
  if (!c.engine.can.commitAtOnce) {
    c.skip('long-text', 'the driver types text key by key, with no input method to commit megabytes at once');
    return [];
  }
  const empty = ['End', 'Backspace', 'Backspace'];
  const { frame } = reference('long-text', [...clickLines(CHARACTER_BOX),
    ...empty.flatMap((key) => [`press ${key}`, `release ${key}`]), 'type ★']);
  const problems = [];
  for (const megabytes of [1, 3, 10]) {
    await c.open();
    await c.click(CHARACTER_BOX);
    for (const key of empty) await c.key(key);
    const text = '★'.repeat(Math.floor(megabytes * 1e6 / 3));
    const start = Date.now();
    await c.engine.insertText(text);
    await c.rest(`${megabytes} MB of text`);
    const seconds = (Date.now() - start) / 1000;
    say(`${megabytes} MB of committed text handled in ${seconds.toFixed(2)} s`);
    if (seconds > 5) problems.push(`${megabytes} MB of text took ${seconds.toFixed(1)} s`);
    if (await c.evaluate('kivrel.status') !== null) problems.push(`${megabytes} MB of text ended the program`);
    problems.push(...[await c.canvasDifference(frame)].filter(Boolean).map((p) => `${megabytes} MB: ${p}`));
  }
  return problems;
}

// The ratio changed after load (browser zoom, another screen): the whole scale is chosen again at once and
// every pixel of the program is an exact block on the screen; the pointer still lands on its cells.
async function rescale(c) {
  if (!c.engine.can.ratioAfterLoad) {
    c.skip('rescale', 'the driver sets the device pixel ratio at launch only (the launch at 2 and 3 is in page_test.js)');
    return [];
  }
  const start = reference('rescale-start', []).frame;
  const { frame } = reference('rescale-click', clickLines(cell(5, 5)));
  const problems = [];
  await c.open();
  for (const ratio of [1.25, 2, 1.5, 3, 1]) {
    await c.viewport(WIDTH, HEIGHT, ratio);
    await c.rest(`ratio ${ratio}`);
    const problem = await c.screenDifference(start, Math.floor(ratio));
    say(`${problem ? 'DIFFERENT' : 'same'} at device pixel ratio ${ratio} after load`);
    if (problem) problems.push(`ratio ${ratio}: ${problem}`);
  }
  await c.viewport(WIDTH, HEIGHT, 1.25);
  await c.rest('ratio 1.25');
  await c.geometry();
  await c.click(cell(5, 5));
  problems.push(...[await c.canvasDifference(frame)].filter(Boolean).map((p) => `a click at ratio 1.25: ${p}`));
  return problems;
}

// Every shown window's frame, caption included, in CSS pixels of the document (scrolled or not).
const WINDOW_BOXES = `[...document.querySelectorAll('.kivrel-window')].filter((w) => w.offsetParent).map((w) => {
  const r = w.getBoundingClientRect(), cap = w.querySelector('.kivrel-caption').getBoundingClientRect();
  return { left: Math.min(r.left, cap.left) + scrollX, top: Math.min(r.top, cap.top) + scrollY,
           right: Math.max(r.right, cap.right) + scrollX, bottom: Math.max(r.bottom, cap.bottom) + scrollY };
})`;

// A 500 x 400 viewport: the page scrolls to every part of every window, a window moves by its caption,
// and once the viewport grows again every window lies inside it.
async function smallViewport(c) {
  const problems = [];
  const corner = cell(39, 24);
  const { frame } = reference('small-corner', clickLines(corner));
  await c.open(500, 400);
  const reach = await c.evaluate(`(() => {
    scrollTo(1e6, 1e6);
    const boxes = ${WINDOW_BOXES};
    return { width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight,
             right: Math.max(...boxes.map((b) => b.right)), bottom: Math.max(...boxes.map((b) => b.bottom)),
             left: Math.min(...boxes.map((b) => b.left)), top: Math.min(...boxes.map((b) => b.top)) };
  })()`);
  if (reach.right > reach.width || reach.bottom > reach.height || reach.left < 0 || reach.top < 0)
    problems.push(`the windows span ${reach.left}..${reach.right} x ${reach.top}..${reach.bottom}, ` +
                  `the page scrolls over 0..${reach.width} x 0..${reach.height}`);
  await c.geometry();
  await c.click(corner);   // the bottom right cell, scrolled into view
  problems.push(...[await c.canvasDifference(frame)].filter(Boolean).map((p) => `the last cell, scrolled to: ${p}`));

  // The caption dragged up and left by (20, 30) CSS pixels: the window follows, and its cells still take
  // the pointer where they are shown.
  await c.evaluate('scrollTo(0, 0)');
  await c.geometry();
  const before = { x: c.main.x, y: c.main.y };
  const grip = [c.main.x + 40, c.main.y - 10];
  await c.pointerAt('down', grip);
  await c.pointerAt('move', [grip[0] - 10, grip[1] - 15]);
  await c.pointerAt('move', [grip[0] - 20, grip[1] - 30]);
  await c.pointerAt('up', [grip[0] - 20, grip[1] - 30]);
  await c.geometry();
  const moved = [before.x - c.main.x, before.y - c.main.y];
  if (moved[0] !== Math.min(20, before.x - 1) || moved[1] !== Math.min(30, before.y - 21))
    problems.push(`the caption drag moved the window by ${moved.join(', ')}`);
  const { frame: both } = reference('small-moved', [...clickLines(corner), ...clickLines(cell(2, 3))]);
  await c.click(cell(2, 3));
  problems.push(...[await c.canvasDifference(both)].filter(Boolean).map((p) => `a click after the move: ${p}`));

  // The about box opened at this size is reachable too; then the viewport grows and nothing is left out.
  await c.click(ABOUT);
  for (const [width, height] of [[500, 400], [1024, 768]]) {
    await c.viewport(width, height, 1);
    await c.rest(`the viewport at ${width} x ${height}`);
    const fit = await c.evaluate(`(() => {
      const boxes = ${WINDOW_BOXES}, d = document.documentElement;
      return { boxes, width: Math.max(d.scrollWidth, innerWidth), height: Math.max(d.scrollHeight, innerHeight) };
    })()`);
    if (fit.boxes.length < 2) problems.push(`at ${width} x ${height}, ${fit.boxes.length} windows are shown`);
    for (const b of fit.boxes)
      if (b.left < 0 || b.top < 0 || b.right > fit.width || b.bottom > fit.height ||
          (width === 1024 && (b.right > width || b.bottom > height)))
        problems.push(`at ${width} x ${height}, a window spans ${b.left}..${b.right} x ${b.top}..${b.bottom}`);
  }
  return problems;
}

const CASES = { 'pen-samples': penSamples, 'lost-press': lostPress, 'long-copy': longCopy, 'long-text': longText,
                rescale, 'small-viewport': smallViewport };

async function main() {
  fs.rmSync(outDir, { recursive: true, force: true });
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const engine = await launchEngine(engineName, { width: WIDTH, height: HEIGHT, characters: '★' });
  const failures = [], skipped = [];
  try {
    for (const [name, run] of Object.entries(CASES)) {
      if (only.length && !only.includes(name)) continue;
      const started = Date.now();
      const c = new TCase(engine, url);
      let problems;
      try {
        problems = (await run(c)).filter(Boolean);
      } catch (error) {
        problems = [`${error.message}; the page said: ${engine.messages.slice(-5).join(' | ')}`];
      }
      skipped.push(...c.skipped);
      say(`${problems.length ? 'FAILED' : c.skipped.includes(name) ? 'skipped' : 'passed'} ${name} ` +
          `(${((Date.now() - started) / 1000).toFixed(1)} s)`);
      failures.push(...problems.map((p) => `${name}: ${p}`));
    }
  } finally {
    await engine.close();
    server.close();
  }
  const said = engine.messages.filter((m) => /exception|Aborted|crashed/i.test(m));
  if (said.length) failures.push(`the page said: ${said.join(' | ')}`);
  for (const f of failures) console.error(`page_cases [${engineName}]: FAILED ${f}`);
  if (skipped.length) say(`skipped: ${skipped.join(', ')}`);
  say(failures.length ? `${failures.length} failures` : 'all passed');
  process.exit(failures.length ? 1 : 0);
}

main().catch((error) => {
  console.error(`page_cases [${engineName}]: ${error.stack || error}`);
  process.exit(1);
});
