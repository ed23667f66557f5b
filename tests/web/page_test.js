// SPDX-License-Identifier: MIT
// The page in a real browser: serves build/web/page on 127.0.0.1, opens it in headless Chromium (through
// cdp_pipe.js) and plays page_scenario.txt as a user would (the pointer, keys, text as an input method
// commits it), comparing after each `check` the front window's pixels and the bell count with what the
// desktop program showed after the same input (kivrel_page_reference, the headless display), and at each
// `clipboard` the text read back from the browser's clipboard with the desktop's bytes. Then it checks
// that an idle page runs no script, and prints the page's size and its first frame's time.
//   node page_test.js PAGE_DIR REFERENCE_BIN SCENARIO OUT_DIR [--screenshot CHECK FILE.png]
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { TBrowser } = require('./cdp_pipe');
const { readPng } = require('./png_read');
const { serve, openPage, atRest } = require('./page_server');

const [pageDir, referenceBin, scenarioPath, outDir, ...options] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node page_test.js PAGE_DIR REFERENCE_BIN SCENARIO OUT_DIR [--screenshot CHECK FILE.png]');
  process.exit(2);
}
const screenshot = options[0] === '--screenshot' ? { check: options[1], file: options[2] } : null;
const WIDTH = 1024, HEIGHT = 768;   // the viewport; the reference's headless screen has the same size

// The keys of the scenarios (as kivrel_page_reference knows them), as the browser reports them.
const KEYS = {
  Shift: { key: 'Shift', code: 'ShiftLeft', vk: 16, modifier: 8 },
  Control: { key: 'Control', code: 'ControlLeft', vk: 17, modifier: 2 },
  Alt: { key: 'Alt', code: 'AltLeft', vk: 18, modifier: 1 },
  Return: { key: 'Enter', code: 'Enter', vk: 13 },
  Escape: { key: 'Escape', code: 'Escape', vk: 27 },
  Tab: { key: 'Tab', code: 'Tab', vk: 9 },
  Up: { key: 'ArrowUp', code: 'ArrowUp', vk: 38 },
  Down: { key: 'ArrowDown', code: 'ArrowDown', vk: 40 },
  F4: { key: 'F4', code: 'F4', vk: 115 },
  Backspace: { key: 'Backspace', code: 'Backspace', vk: 8 },
  End: { key: 'End', code: 'End', vk: 35 },
};

function readScenario(file) {
  return fs.readFileSync(file, 'utf8').split('\n').filter((l) => l && !l.startsWith('#')).map((line) => {
    const [verb, ...words] = line.split(' ');
    return { verb, words, text: line.slice(verb.length + 1) };
  });
}

// The front window's canvas as base64 RGBA, read back from the page as the user sees it.
const FRONT_PIXELS = `(() => {
  const shown = [...document.querySelectorAll('.kivrel-window')].filter((w) => w.style.display !== 'none');
  shown.sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex));
  const canvas = shown[0].querySelector('canvas[data-surface]');
  const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  const r = canvas.getBoundingClientRect();
  return { width: canvas.width, height: canvas.height, rgba: btoa(text), png: canvas.toDataURL('image/png'),
           rect: { x: r.left, y: r.top, width: r.width, height: r.height } };
})()`;

// The area of the page the shown windows cover with their captions, and a margin, for a screenshot.
const WINDOWS_AREA = `(() => {
  const boxes = [...document.querySelectorAll('.kivrel-window, .kivrel-caption')]
    .filter((e) => e.offsetParent !== null).map((e) => e.getBoundingClientRect());
  const left = Math.min(...boxes.map((b) => b.left)) - 8, top = Math.min(...boxes.map((b) => b.top)) - 8;
  const right = Math.max(...boxes.map((b) => b.right)) + 8, bottom = Math.max(...boxes.map((b) => b.bottom)) + 8;
  return { x: Math.max(0, left), y: Math.max(0, top), width: right - Math.max(0, left), height: bottom - Math.max(0, top) };
})()`;

// A desktop frame file of kivrel_page_reference: { width, height, beeps, at(x, y) as 0x00RRGGBB }.
function readFrame(file) {
  const b = fs.readFileSync(file);
  const [width, height, beeps] = [0, 4, 8].map((at) => b.readUInt32LE(at));
  return { width, height, beeps, at: (x, y) => b.readUInt32LE(12 + 4 * (y * width + x)) };
}

// Compares pixels (channels bytes each, the desktop's pixels scaled by a whole factor) with a desktop
// frame; answers a sentence on what differs, or '' when nothing does.
function difference(pixels, channels, width, height, frame, scale) {
  if (width !== frame.width * scale || height !== frame.height * scale)
    return `${width} x ${height} device pixels where the desktop has ${frame.width} x ${frame.height} at scale ${scale}`;
  let differing = 0, first = null;
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const p = frame.at(Math.floor(x / scale), Math.floor(y / scale)), i = (y * width + x) * channels;
      if (pixels[i] !== (p >> 16 & 0xFF) || pixels[i + 1] !== (p >> 8 & 0xFF) || pixels[i + 2] !== (p & 0xFF) ||
          (channels === 4 && pixels[i + 3] !== 0xFF)) {
        if (!first) first = `${x}, ${y}`;
        ++differing;
      }
    }
  return differing ? `${differing} pixels differ (the first at ${first})` : '';
}

// The window's canvas as the browser composited it on the screen, in device pixels.
async function screenPixels(browser, rect) {
  const shot = await browser.send('Page.captureScreenshot', { format: 'png', clip: { ...rect, scale: 1 } });
  return readPng(Buffer.from(shot.data, 'base64'));
}

class TPlayer {
  constructor(browser, origin) {
    this.browser = browser;
    this.origin = origin;    // the main canvas's top left in the viewport
    this.x = origin.x;
    this.y = origin.y;
    this.buttons = 0;
    this.modifiers = 0;
    this.failures = [];
  }

  mouse(type, button) {
    const names = { 1: 'left', 2: 'right' };
    return this.browser.send('Input.dispatchMouseEvent', {
      type, x: this.x, y: this.y, modifiers: this.modifiers, buttons: this.buttons, clickCount: 1,
      button: button || names[this.buttons & 1 ? 1 : this.buttons & 2 ? 2 : 0] || 'none' });
  }

  key(type, name) {
    const k = KEYS[name];
    if (k.modifier) this.modifiers = type === 'keyUp' ? this.modifiers & ~k.modifier : this.modifiers | k.modifier;
    return this.browser.send('Input.dispatchKeyEvent', {
      type, key: k.key, code: k.code, windowsVirtualKeyCode: k.vk, nativeVirtualKeyCode: k.vk, modifiers: this.modifiers });
  }

  async play(action) {
    const { verb, words, text } = action;
    const button = words[0] === 'right' ? 'right' : 'left', bit = button === 'right' ? 2 : 1;
    if (verb === 'move') {
      this.x = this.origin.x + Number(words[0]);
      this.y = this.origin.y + Number(words[1]);
      await this.mouse('mouseMoved');
    } else if (verb === 'down') {
      this.buttons |= bit;
      await this.mouse('mousePressed', button);
    } else if (verb === 'up') {
      this.buttons &= ~bit;
      await this.mouse('mouseReleased', button);
    } else if (verb === 'press') {
      await this.key('rawKeyDown', words[0]);
    } else if (verb === 'release') {
      await this.key('keyUp', words[0]);
    } else if (verb === 'type' || verb === 'commit') {
      await this.browser.send('Input.insertText', { text });   // commits the composition, if any
    } else if (verb === 'compose') {
      await this.browser.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    } else if (verb === 'check') {
      await this.check(words[0]);
    } else if (verb === 'clipboard') {
      await this.checkClipboard(words[0]);
    } else {
      throw new Error(`unknown scenario verb ${verb}`);
    }
    await atRest(this.browser, `${verb} ${words.join(' ')}`);
  }

  async check(name) {
    const frame = readFrame(path.join(outDir, 'desktop', `${name}.frame`));
    const page = await this.browser.evaluate(FRONT_PIXELS);
    const shown = await screenPixels(this.browser, page.rect);
    const pageBeeps = await this.browser.evaluate('kivrel.beeps');
    const cursorProblem = await this.checkCursor(name);
    const problems = [
      ['the cursor', cursorProblem],
      ['the canvas', difference(Buffer.from(page.rgba, 'base64'), 4, page.width, page.height, frame, 1)],
      ['the screen', difference(shown.pixels, shown.channels, shown.width, shown.height, frame, 1)],
      ['the bell', pageBeeps === frame.beeps ? '' : `rang ${pageBeeps} times, on the desktop ${frame.beeps}`],
    ].filter(([, problem]) => problem);
    if (problems.length) {
      fs.mkdirSync(path.join(outDir, 'page'), { recursive: true });
      const png = path.join(outDir, 'page', `${name}.png`);
      fs.writeFileSync(png, Buffer.from(page.png.split(',')[1], 'base64'));
      this.failures.push(`${name}: ${problems.map(([what, problem]) => `${what}: ${problem}`).join('; ')}; ` +
                         `see ${png} and ${path.join(outDir, 'desktop', name)}.png`);
    }
    console.log(`page_test: ${problems.length ? 'DIFFERENT' : 'same'} ${name} (${frame.width} x ${frame.height}, ` +
                `${frame.beeps} bells)`);
    if (screenshot && screenshot.check === name) {
      const clip = await this.browser.evaluate(WINDOWS_AREA);
      const shot = await this.browser.send('Page.captureScreenshot', { format: 'png', clip: { ...clip, scale: 1 } });
      fs.writeFileSync(screenshot.file, Buffer.from(shot.data, 'base64'));
    }
  }

  // The cursor the page shows is the desktop's picture (inverting pixels black, as on X11), and the
  // windows' canvases use it.
  async checkCursor(name) {
    const lines = fs.readFileSync(path.join(outDir, 'desktop', `${name}.cursor`), 'utf8').split('\n');
    const page = await this.browser.evaluate(
      "({ shape: kivrel.cursor, css: getComputedStyle(document.querySelector('canvas[data-surface]')).cursor })");
    if (lines[0] === 'arrow') return page.shape === null && page.css === 'default' ? '' : `not the arrow (${page.css.slice(0, 40)})`;
    const [width, height, hotX, hotY] = lines[0].split(' ').map(Number);
    const and = lines[1], xor = lines[2];
    let picture = '';
    for (let i = 0; i < width * height; ++i) picture += and[i] === '1' ? (xor[i] === '1' ? 'B' : '.') : (xor[i] === '1' ? 'W' : 'B');
    const s = page.shape;
    if (!s) return `the arrow, where the desktop shows a ${width} x ${height} cursor`;
    if (s.width !== width || s.height !== height || s.hotX !== hotX || s.hotY !== hotY || s.picture !== picture)
      return `a ${s.width} x ${s.height} cursor with hot spot ${s.hotX}, ${s.hotY} that is not the desktop's`;
    return page.css.startsWith('url(') && page.css.includes(` ${hotX} ${hotY}`) ? '' : `style ${page.css.slice(0, 40)}`;
  }

  async checkClipboard(name) {
    const desktop = fs.readFileSync(path.join(outDir, 'desktop', `${name}.clip`));
    const text = await this.browser.evaluate('navigator.clipboard.readText()');
    const page = Buffer.from(text, 'utf8');
    const same = page.equals(desktop) && desktop.length > 0;
    if (!same) {
      fs.mkdirSync(path.join(outDir, 'page'), { recursive: true });
      fs.writeFileSync(path.join(outDir, 'page', `${name}.clip`), page);
      this.failures.push(`${name}: the page's clipboard holds ${page.length} bytes, the desktop's ${desktop.length}`);
    }
    console.log(`page_test: ${same ? 'same' : 'DIFFERENT'} clipboard ${name} (${desktop.length} bytes)`);
  }
}

// Script time the page spends while nobody touches it: the program's wait must not poll.
async function idleScriptSeconds(browser, seconds) {
  const metric = async () => (await browser.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'ScriptDuration').value;
  const before = await metric();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  return (await metric()) - before;
}

async function main() {
  fs.rmSync(outDir, { recursive: true, force: true });
  fs.mkdirSync(path.join(outDir, 'desktop'), { recursive: true });
  console.log('page_test: the desktop program plays the scenario on the headless display');
  execFileSync(referenceBin, [scenarioPath, path.join(outDir, 'desktop')], { stdio: 'inherit' });

  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await TBrowser.launch({ width: WIDTH, height: HEIGHT });
  const messages = [];
  browser.on('Runtime.consoleAPICalled', (p) => messages.push(p.args.map((a) => a.value).join(' ')));
  browser.on('Runtime.exceptionThrown', (p) => messages.push(`exception: ${p.exceptionDetails.text} ` +
    `${(p.exceptionDetails.exception || {}).description || ''}`));
  let failures = [];
  try {
    await browser.send('Runtime.enable');
    await browser.send('Page.enable');
    await browser.send('Performance.enable');
    await browser.send('Emulation.setDeviceMetricsOverride', { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: false });
    await browser.send('Browser.grantPermissions', { origin: url.slice(0, -1),
      permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] }, null);
    console.log(`page_test: opening ${url} in headless Chromium`);
    await openPage(browser, url);
    const firstFrameMs = await browser.evaluate('kivrel.firstFrameMs');
    const origin = await browser.evaluate(`(() => {
      const r = document.querySelector('canvas[data-surface="1"]').getBoundingClientRect();
      return { x: r.left, y: r.top };
    })()`);
    const player = new TPlayer(browser, origin);
    for (const action of readScenario(scenarioPath)) await player.play(action);
    failures = player.failures;

    const idle = await idleScriptSeconds(browser, 2);
    console.log(`page_test: script time while idle for 2 s: ${(idle * 1000).toFixed(1)} ms`);
    if (idle > 0.005) failures.push(`the idle page ran ${(idle * 1000).toFixed(1)} ms of script in 2 s`);
    const running = await browser.evaluate('kivrel.status');
    if (running !== null) failures.push(`the program ended in the page (status ${running})`);

    // 終 ends the program with status 0, and the page says so.
    await player.play({ verb: 'move', words: ['20', '18'] });
    await player.play({ verb: 'down', words: [] });
    await player.play({ verb: 'up', words: [] });
    const ended = await browser.evaluate(
      "({ status: kivrel.status, note: (document.querySelector('.kivrel-ended') || {}).textContent || '' })");
    console.log(`page_test: 終 ended the program with status ${ended.status}`);
    if (ended.status !== 0 || !/ended/.test(ended.note)) failures.push(`終: status ${ended.status}, "${ended.note}"`);

    // On a screen of two device pixels a pixel, each of the desktop's pixels is 2 x 2, as crisp.
    await browser.send('Emulation.setDeviceMetricsOverride', { width: WIDTH, height: HEIGHT, deviceScaleFactor: 2, mobile: false });
    await openPage(browser, url);
    const start = readFrame(path.join(outDir, 'desktop', 'start.frame'));
    const page = await browser.evaluate(FRONT_PIXELS);
    const shown = await screenPixels(browser, page.rect);
    for (const [what, problem] of [
      ['canvas', difference(Buffer.from(page.rgba, 'base64'), 4, page.width, page.height, start, 2)],
      ['screen', difference(shown.pixels, shown.channels, shown.width, shown.height, start, 2)]]) {
      console.log(`page_test: ${problem ? 'DIFFERENT' : 'same'} start at device scale 2 (${what})`);
      if (problem) failures.push(`start at device scale 2, the ${what}: ${problem}`);
    }

    const bytes = fs.readdirSync(pageDir).reduce((sum, f) => sum + fs.statSync(path.join(pageDir, f)).size, 0);
    console.log(`page_test: page size ${bytes} bytes; first frame ${firstFrameMs.toFixed(1)} ms after navigation`);
  } catch (error) {
    failures.push(`${error.message}; the page said: ${messages.join(' | ')}`);
  } finally {
    await browser.close();
    server.close();
  }
  if (messages.some((m) => /exception|Aborted|error/i.test(m))) failures.push(`the page said: ${messages.join(' | ')}`);
  for (const f of failures) console.error(`page_test: FAILED ${f}`);
  console.log(failures.length ? `page_test: ${failures.length} failures` : 'page_test: all passed');
  process.exit(failures.length ? 1 : 0);
}

main().catch((error) => {
  console.error(`page_test: ${error.stack || error}`);
  process.exit(1);
});
