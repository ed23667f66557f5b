// SPDX-License-Identifier: MIT
// The engine interface (engine.js) for WebKitGTK: WebKitWebDriver (W3C WebDriver over HTTP, on a free
// port) starts MiniBrowser --automation on an Xvfb of its own, GDK_SCALE giving the device pixel ratio,
// with a fresh home, cache and data folder for each launch. The clipboard is read from that X server
// with xclip, as another program on the desktop would read it. Every process is ended by its pid.
'use strict';

const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const { readPng } = require('../png_read');
const { findOnPath } = require('../cdp_pipe');
const { KEYS, BUTTONS, within, ownProcesses } = require('./engine');

// MiniBrowser lies in the multiarch library folder of webkit2gtk-4.1 (package libwebkit2gtk-4.1-0).
function miniBrowser() {
  for (const lib of ['/usr/lib', '/usr/libexec']) {
    let entries = [];
    try { entries = fs.readdirSync(lib); } catch (e) { continue; }
    for (const dir of ['', ...entries]) {
      const file = path.join(lib, dir, 'webkit2gtk-4.1', 'MiniBrowser');
      if (fs.existsSync(file)) return file;
    }
  }
  return null;
}

// X's key symbols that stand for a Unicode character by a number of their own, from X's key symbol
// definitions (x11proto-dev): code point -> symbol as a hexadecimal number.
let olderSymbols = null;
function olderKeySymbols() {
  if (olderSymbols) return olderSymbols;
  olderSymbols = new Map();
  let text = '';
  try { text = fs.readFileSync('/usr/include/X11/keysymdef.h', 'latin1'); } catch (e) { /* none: Uxxxx symbols only */ }
  for (const m of text.matchAll(/^#define XK_\w+\s+(0x[0-9a-f]+)\s*\/\*[ (]U\+([0-9A-F]{4,6})/gm)) {
    const code = parseInt(m[2], 16);
    if (!olderSymbols.has(code) && parseInt(m[1], 16) < 0x1000000) olderSymbols.set(code, m[1]);
  }
  return olderSymbols;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// A private Xvfb on a free display number; answers { pid, display, stop() }.
function startXvfb(width, height) {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-noreset'],
                      { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let err = '';
  child.stderr.on('data', (d) => { err = (err + d).slice(-4000); });
  return within(30000, new Promise((resolve, reject) => {
    let number = '';
    child.stdio[3].on('data', (d) => {
      number += d;
      if (number.includes('\n')) resolve({ pid: child.pid, display: `:${number.trim()}`, child });
    });
    child.on('exit', () => reject(new Error(`Xvfb exited: ${err}`)));
  }), 'Xvfb');
}

// The pids of every living process descending from `pid` (read from /proc).
function descendants(pid) {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) { /* gone */ }
  }
  const found = [];
  const walk = (p) => { for (const [child, parent] of parents) if (parent === p) { found.push(child); walk(child); } };
  walk(pid);
  return found;
}

class TWebKit {
  static async launch({ width, height, scale, characters }) {
    const browser = miniBrowser();
    const driverBinary = findOnPath('WebKitWebDriver');
    if (!browser || !driverBinary) throw new Error('WebKitWebDriver or MiniBrowser is missing (tools/deps.sh test installs webkit2gtk-driver)');
    const home = fs.mkdtempSync(path.join(os.tmpdir(), 'kivrel-webkit-'));
    fs.mkdirSync(path.join(home, 'run'), { mode: 0o700 });
    const xvfb = await startXvfb((width + 64) * scale, (height + 160) * scale);
    const engine = new TWebKit({ width, height, scale, home, xvfb });
    engine.disown = ownProcesses(() => engine.pids());
    try {
      engine.bindKeys(characters);
      engine.port = await freePort();
      const env = { ...process.env, DISPLAY: xvfb.display, GDK_SCALE: String(scale), GDK_BACKEND: 'x11', HOME: home,
                    XDG_RUNTIME_DIR: path.join(home, 'run'), XDG_CACHE_HOME: path.join(home, 'cache'),
                    XDG_DATA_HOME: path.join(home, 'data'), XDG_CONFIG_HOME: path.join(home, 'config'), NO_AT_BRIDGE: '1' };
      delete env.WAYLAND_DISPLAY;
      delete env.DBUS_SESSION_BUS_ADDRESS;
      engine.driver = spawn(driverBinary, [`--port=${engine.port}`, '--host=127.0.0.1'], { env, stdio: ['ignore', 'pipe', 'pipe'] });
      engine.driver.stdout.on('data', (d) => engine.console(d));
      engine.driver.stderr.on('data', (d) => { engine.stderr = (engine.stderr + d).slice(-20000); });
      for (let tries = 0; ; ++tries) {
        const status = await engine.request('GET', '/status').catch(() => null);
        if (status && status.ready) break;
        if (tries > 300) throw new Error(`WebKitWebDriver did not answer on port ${engine.port}: ${engine.stderr}`);
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      const session = await engine.request('POST', '/session', { capabilities: { alwaysMatch: {
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: browser, args: ['--automation', '--enable-write-console-messages-to-stdout=true'] },
      } } });
      engine.session = session.sessionId;
      await engine.fitViewport();
    } catch (error) {
      await engine.close();
      throw error;
    }
    return engine;
  }

  constructor({ width, height, scale, home, xvfb }) {
    this.name = 'webkit';
    this.width = width;
    this.height = height;
    this.scale = scale;
    this.home = home;
    this.xvfb = xvfb;
    this.can = { compose: false, pen: false, offViewport: false, scriptTime: false, desktopPointer: true,
                 ratioAfterLoad: false, touchCancel: false, commitAtOnce: false, pointerModifiers: false, otherTab: true };
    this.messages = [];
    this.stderr = '';
    this.stdout = '';
    this.mapped = new Map();   // character -> the keycode bindKeys gave it
  }

  // MiniBrowser writes the page's console on its standard output: errors are kept.
  console(data) {
    this.stdout += data;
    const lines = this.stdout.split('\n');
    this.stdout = lines.pop();
    for (const line of lines) if (/^CONSOLE .*ERROR/.test(line)) this.messages.push(line);
  }

  request(method, route, body) {
    const data = body === undefined ? undefined : JSON.stringify(body);
    return new Promise((resolve, reject) => {
      const r = http.request({ host: '127.0.0.1', port: this.port, method, path: route,
        headers: data ? { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) } : {} }, (response) => {
        let text = '';
        response.setEncoding('utf8');
        response.on('data', (d) => { text += d; });
        response.on('end', () => {
          let answer;
          try { answer = JSON.parse(text); } catch (e) { reject(new Error(`webkit: ${method} ${route}: ${text.slice(0, 200)}`)); return; }
          const value = answer.value;
          if (value && value.error) reject(new Error(`webkit: ${method} ${route}: ${value.error}: ${value.message}`));
          else resolve(value);
        });
      });
      r.on('error', reject);
      if (data) r.write(data);
      r.end();
    });
  }

  command(method, route, body, ms = 60000) {
    return within(ms, this.request(method, `/session/${this.session}${route}`, body), `webkit: ${method} ${route}`);
  }

  // The window is made as large as it must be for the viewport to have the size asked for. The driver
  // answers before the page has seen its new size, so each size is waited for.
  async fitViewport() {
    const viewport = async (width, height, settled) => {
      await this.command('POST', '/window/rect', { width, height });
      let inner = null;
      for (let tries = 0; tries < 100; ++tries) {
        inner = await this.evaluate('[innerWidth, innerHeight]');
        if (settled(inner)) break;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      return inner;
    };
    const first = await viewport(this.width, this.height, (inner) => inner[0] === this.width && inner[1] < this.height);
    const fitted = await viewport(2 * this.width - first[0], 2 * this.height - first[1],
                                  (inner) => inner[0] === this.width && inner[1] === this.height);
    if (fitted[0] !== this.width || fitted[1] !== this.height)
      throw new Error(`webkit: the viewport is ${fitted.join(' x ')}, not ${this.width} x ${this.height}`);
  }

  // The viewport's size; its device pixel ratio is GDK_SCALE's, fixed at launch.
  async setViewport(width, height, ratio) {
    if (ratio !== this.scale) throw new Error(`webkit: the device pixel ratio is fixed at launch (${this.scale}), not ${ratio}`);
    if (width === this.width && height === this.height) return;
    Object.assign(this, { width, height });
    this.viewportOnScreen = null;
    await this.fitViewport();
  }

  // Another window in front (the driver's new tab is a window of its own): the page loses the focus.
  // Answers a function that closes it and brings the page back.
  async otherTab() {
    const original = await this.command('GET', '/window');
    const { handle } = await this.command('POST', '/window/new', { type: 'tab' });
    await this.command('POST', '/window', { handle });
    return async () => {
      await this.command('DELETE', '/window');
      await this.command('POST', '/window', { handle: original });
    };
  }

  navigate(url) { return this.command('POST', '/url', { url }); }

  reload() { return this.command('POST', '/refresh', {}); }

  async evaluate(expression) {
    const script = 'const done = arguments[arguments.length - 1];' +
      `Promise.resolve().then(() => (${expression})).then((v) => done({ json: JSON.stringify(v === undefined ? null : v) }),` +
      ' (e) => done({ thrown: String(e) }));';
    const r = await this.command('POST', '/execute/async', { script, args: [] });
    if (r.thrown !== undefined) throw new Error(`in the page: ${r.thrown}`);
    return JSON.parse(r.json);
  }

  clamp(x, y) {
    return { x: Math.min(Math.max(Math.round(x), 0), this.width - 1), y: Math.min(Math.max(Math.round(y), 0), this.height - 1) };
  }

  // WebDriver moves only within the viewport: positions beyond it are held at its edge.
  pointer(actions, { pointerType = 'mouse' } = {}) {
    if (pointerType !== 'mouse') throw new Error(`webkit: WebKitWebDriver has no ${pointerType} input`);
    const steps = actions.map((a) => a.type === 'move' ? { type: 'pointerMove', duration: 0, ...this.clamp(a.x, a.y) }
      : a.type === 'pause' ? { type: 'pause', duration: a.ms }
      : { type: a.type === 'down' ? 'pointerDown' : 'pointerUp', button: BUTTONS[a.button] });
    return this.command('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType }, actions: steps }] });
  }

  // The same actions as a real mouse on the X server (xdotool), sent at once without waiting for the
  // browser to handle each: input as fast as a hand or a pen can give it.
  async desktopPointer(actions) {
    if (!this.viewportOnScreen) {
      const [x, y, outerHeight, innerHeight] = await this.evaluate('[screenX, screenY, outerHeight, innerHeight]');
      this.viewportOnScreen = { x, y: y + outerHeight - innerHeight };
    }
    const at = this.viewportOnScreen, s = this.scale, args = [];
    for (const a of actions) {
      if (a.type === 'move') {
        const p = this.clamp(a.x, a.y);
        args.push('mousemove', String((at.x + p.x) * s), String((at.y + p.y) * s));
      } else {
        args.push(a.type === 'down' ? 'mousedown' : 'mouseup', String(BUTTONS[a.button] + 1));
      }
    }
    execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: this.xvfb.display }, timeout: 60000 });
  }

  keys(actions) {
    return this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard',
      actions: actions.map(({ type, key }) => ({ type: type === 'up' ? 'keyUp' : 'keyDown', value: KEYS[key].webdriver })) }] });
  }

  // A character on no key of the keymap goes through WebKitGTK's input-method path, which stops
  // producing anything once the driver has pressed the right button (seen with a plain textarea too),
  // and a key bound after the browser first looked at the keymap is not seen then either. So the
  // characters a test will type are given keys of their own before the browser starts (the last
  // keycodes, as a user's layout could have them), and others when first typed. A character beyond the
  // BMP on a key is still delivered as an input method's commit (an input event, no key press).
  // GTK looks a character up by X's older key symbol where X has one (☆ is openstar, not U2606), so
  // that is the one bound.
  bindKeys(text) {
    const bind = [];
    for (const ch of text) {
      const code = ch.codePointAt(0);
      if (code < 0x80 || this.mapped.has(ch)) continue;
      const keycode = 255 - this.mapped.size;
      this.mapped.set(ch, keycode);
      bind.push('-e', `keycode ${keycode} = ${olderKeySymbols().get(code) || `U${code.toString(16).toUpperCase().padStart(4, '0')}`}`);
    }
    if (bind.length) execFileSync('xmodmap', bind, { env: { ...process.env, DISPLAY: this.xvfb.display }, timeout: 10000 });
  }

  insertText(text) {
    this.bindKeys(text);
    const steps = [];
    for (const ch of text) steps.push({ type: 'keyDown', value: ch }, { type: 'keyUp', value: ch });
    return this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions: steps }] });
  }

  compose() { throw new Error('webkit: WebKitWebDriver has no input method composition'); }

  // WebDriver takes the whole viewport, in device pixels; the rectangle is cut out of it.
  async screenshot(rect) {
    const whole = readPng(Buffer.from(await this.command('GET', '/screenshot'), 'base64'));
    const s = this.scale, c = whole.channels;
    const left = Math.round(rect.x * s), top = Math.round(rect.y * s);
    const width = Math.min(Math.round(rect.width * s), whole.width - left);
    const height = Math.min(Math.round(rect.height * s), whole.height - top);
    const pixels = Buffer.alloc(width * height * c);
    for (let y = 0; y < height; ++y)
      whole.pixels.copy(pixels, y * width * c, ((top + y) * whole.width + left) * c, ((top + y) * whole.width + left + width) * c);
    return { width, height, channels: c, pixels };
  }

  clipboardText() {
    try {
      return Promise.resolve(execFileSync('xclip', ['-o', '-selection', 'clipboard'],
        { env: { ...process.env, DISPLAY: this.xvfb.display }, timeout: 10000, stdio: ['ignore', 'pipe', 'ignore'] }).toString('utf8'));
    } catch (e) {
      return Promise.resolve('');   // nobody holds the clipboard
    }
  }

  // The driver, the browser it started with the browser's own processes, and the X server.
  pids() {
    return [...(this.driver ? [...descendants(this.driver.pid), this.driver.pid] : []), this.xvfb.pid];
  }

  async close() {
    if (this.session) await within(10000, this.request('DELETE', `/session/${this.session}`), 'webkit: ending the session').catch(() => {});
    this.session = null;
    const pids = this.driver ? [...descendants(this.driver.pid), this.driver.pid] : [];
    for (const pid of pids) { try { process.kill(pid, 'SIGTERM'); } catch (e) { /* gone */ } }
    if (this.driver && this.driver.exitCode === null && this.driver.signalCode === null)
      await within(10000, new Promise((resolve) => this.driver.on('exit', resolve)), 'WebKitWebDriver exiting').catch(() => {
        for (const pid of pids) { try { process.kill(pid, 'SIGKILL'); } catch (e) { /* gone */ } }
      });
    try { process.kill(this.xvfb.pid, 'SIGTERM'); } catch (e) { /* gone */ }
    this.disown();
    fs.rmSync(this.home, { recursive: true, force: true });
  }
}

module.exports = { launch: (options) => TWebKit.launch(options) };
