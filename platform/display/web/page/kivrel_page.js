// SPDX-License-Identifier: MIT
// The page side of Kivrel's web display (platform/display/web): windows with a canvas each, the
// browser's pointer, keyboard, composition and clipboard turned into the display's events, and the
// queue the program waits on. The program calls in through Module.kivrelPage (web_page_calls.cpp).
// Not a window manager: windows stay where the program puts them; the user cannot move or resize them.
'use strict';

(function () {
  // display::TEventKind and display::TMouseButton, in their order.
  const EV = { MouseMove: 0, ButtonDown: 1, ButtonUp: 2, KeyDown: 3, KeyUp: 4, TextCommit: 5,
               TextComposition: 6, CloseRequest: 7, FocusGained: 8, FocusLost: 9 };
  const BUTTON_OF_DOM = { 0: 0, 2: 1, 1: 2 };   // DOM button number: Left 0, Right 1, Middle 2
  const MASK_OF_DOM = { 0: 1, 2: 2, 1: 4 };     // DOM button number: bit in PointerEvent.buttons
  const FIELD_COUNT = 16;                       // webpage::EF_COUNT

  // Virtual key codes by KeyboardEvent.code (the key's place, as the desktop's key symbols are
  // unshifted), then by KeyboardEvent.key for keys whose place varies.
  const VK_OF_CODE = {
    Backspace: 0x08, Tab: 0x09, Enter: 0x0D, NumpadEnter: 0x0D, ShiftLeft: 0x10, ShiftRight: 0x10,
    ControlLeft: 0x11, ControlRight: 0x11, AltLeft: 0x12, AltRight: 0x12, Pause: 0x13, CapsLock: 0x14,
    Escape: 0x1B, Space: 0x20, PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25,
    ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, Insert: 0x2D, Delete: 0x2E, NumpadMultiply: 0x6A,
    NumpadAdd: 0x6B, NumpadSubtract: 0x6D, NumpadDecimal: 0x6E, NumpadDivide: 0x6F, NumLock: 0x90,
    ScrollLock: 0x91, Semicolon: 0xBA, Equal: 0xBB, Comma: 0xBC, Minus: 0xBD, Period: 0xBE, Slash: 0xBF,
    Backquote: 0xC0, BracketLeft: 0xDB, Backslash: 0xDC, BracketRight: 0xDD, Quote: 0xDE,
  };
  const VK_OF_KEY = { Shift: 0x10, Control: 0x11, Alt: 0x12, Enter: 0x0D, Backspace: 0x08, Tab: 0x09,
                      Escape: 0x1B, ' ': 0x20 };
  const BROWSER_KEYS = new Set(['F5', 'F11', 'F12']);   // left to the browser

  function virtualKey(e) {
    let m;
    if ((m = /^Key([A-Z])$/.exec(e.code))) return m[1].charCodeAt(0);
    if ((m = /^Digit([0-9])$/.exec(e.code))) return 0x30 + Number(m[1]);
    if ((m = /^Numpad([0-9])$/.exec(e.code))) return 0x60 + Number(m[1]);
    if ((m = /^F([0-9]{1,2})$/.exec(e.key)) && m[1] >= 1 && m[1] <= 12) return 0x6F + Number(m[1]);
    if (VK_OF_CODE[e.code]) return VK_OF_CODE[e.code];
    if (VK_OF_KEY[e.key]) return VK_OF_KEY[e.key];
    if (e.key.length === 1 && /[a-z]/i.test(e.key)) return e.key.toUpperCase().charCodeAt(0);
    return 0;
  }

  const utf8Length = (text) => new TextEncoder().encode(text).length;

  // A cursor picture as text, a letter a pixel: '.' transparent, 'W' white, 'B' black.
  function cursorPicture(rgba) {
    let picture = '';
    for (let i = 0; i < rgba.length; i += 4) picture += rgba[i + 3] === 0 ? '.' : rgba[i] === 255 ? 'W' : 'B';
    return picture;
  }

  class TPage {
    constructor() {
      this.windows = new Map();   // id -> { id, x, y, width, height, dialog, frame, canvas, context }
      this.order = [];            // ids, front first
      this.queue = [];            // events waiting for the program
      this.waiting = null;        // resolves the program's wait
      this.idleWaiters = [];
      this.focused = 0;
      this.captured = 0;          // SetCapture
      this.pressed = 0;           // the surface a held button went down on
      this.held = 0;              // PointerEvent.buttons bits the program was told are down
      this.textFor = 0;           // the surface whose text input is on
      this.justComposed = null;   // text committed at compositionend (an input event may repeat it)
      this.highHalf = '';         // the first half of a surrogate pair typed as two input events
      this.cursors = new Map();
      this.cursorCss = 'default';
      this.cursorShape = null;
      this.clipboardWrites = Promise.resolve();
      this.beeps = 0;
      this.firstFrameMs = null;
      this.frameAsked = 0;        // the animation frame that puts what changed on the canvases
      this.status = null;         // the program's exit status once it has ended
      this.dpr = window.devicePixelRatio || 1;
      this.unit = Math.max(1, Math.floor(this.dpr)) / this.dpr;   // CSS pixels per surface pixel
      this.desktop = null;
      this.field = null;
    }

    // ---- Set-up ----

    attach(desktop) {
      this.desktop = desktop;
      desktop.style.setProperty('--kivrel-cursor', this.cursorCss);
      this.field = document.createElement('textarea');
      this.field.className = 'kivrel-text-field';
      this.field.setAttribute('autocomplete', 'off');
      this.field.setAttribute('spellcheck', 'false');
      this.field.setAttribute('aria-hidden', 'true');
      desktop.appendChild(this.field);
      window.addEventListener('pointerdown', (e) => this.onPointer(e), true);
      window.addEventListener('pointermove', (e) => this.onPointer(e), true);
      window.addEventListener('pointerup', (e) => this.onPointer(e), true);
      window.addEventListener('pointercancel', (e) => this.onPointer(e), true);
      window.addEventListener('contextmenu', (e) => e.preventDefault());
      window.addEventListener('keydown', (e) => this.onKey(e, EV.KeyDown));
      window.addEventListener('keyup', (e) => this.onKey(e, EV.KeyUp));
      window.addEventListener('blur', () => this.onPageFocus(false));
      window.addEventListener('focus', () => this.onPageFocus(true));
      this.field.addEventListener('compositionstart', (e) => this.onComposition(e.data || ''));
      this.field.addEventListener('compositionupdate', (e) => this.onComposition(e.data || ''));
      this.field.addEventListener('compositionend', (e) => this.onCompositionEnd(e.data || ''));
      this.field.addEventListener('input', (e) => this.onInput(e));
    }

    // ---- Calls from the program ----

    scale() { return Math.max(1, Math.floor(this.dpr)); }

    screenSize() {
      return [Math.floor(window.innerWidth * this.dpr), Math.floor(window.innerHeight * this.dpr)];
    }

    create(id, x, y, width, height, dialog, owner) {
      const frame = document.createElement('div');
      frame.className = dialog ? 'kivrel-window kivrel-dialog' : 'kivrel-window';
      frame.style.display = 'none';
      const caption = document.createElement('div');
      caption.className = 'kivrel-caption';
      const label = document.createElement('span');
      const drawn = document.createElement('canvas');   // the title in the program's font
      label.appendChild(drawn);
      caption.appendChild(label);
      if (!dialog) {
        const close = document.createElement('button');
        close.className = 'kivrel-close';
        close.textContent = '\u00D7';
        close.title = 'Close';
        close.addEventListener('click', () => this.push(EV.CloseRequest, { surface: id }));
        caption.appendChild(close);
      }
      const canvas = document.createElement('canvas');
      canvas.dataset.surface = String(id);
      frame.appendChild(caption);
      frame.appendChild(canvas);
      this.desktop.appendChild(frame);
      const w = { id, x, y, width: 0, height: 0, dialog, owner, frame, caption, label, drawn, canvas, context: null };
      this.windows.set(id, w);
      this.order.unshift(id);
      this.move(id, x, y, width, height);
      this.stack();
    }

    destroy(id) {
      const w = this.windows.get(id);
      if (!w) return;
      w.frame.remove();
      this.windows.delete(id);
      this.order = this.order.filter((other) => other !== id);
      if (this.textFor === id) this.textInput(id, false);
      if (this.captured === id) this.captured = 0;
      if (this.pressed === id) this.pressed = 0;
      if (this.focused === id) this.focused = 0;
    }

    show(id, visible) {
      const w = this.windows.get(id);
      if (w) w.frame.style.display = visible ? '' : 'none';
    }

    // The canvas keeps its pixels unless its size changes (then the program presents it whole again).
    move(id, x, y, width, height) {
      const w = this.windows.get(id);
      if (!w) return;
      const scale = this.scale();
      Object.assign(w, { x, y });
      w.frame.style.left = `${x * this.unit}px`;
      w.frame.style.top = `${y * this.unit}px`;
      if (w.width !== width || w.height !== height) {
        w.width = width;
        w.height = height;
        w.canvas.width = width * scale;
        w.canvas.height = height * scale;
        w.canvas.style.width = `${width * this.unit}px`;
        w.canvas.style.height = `${height * this.unit}px`;
        w.context = w.canvas.getContext('2d', { alpha: false });
        w.context.imageSmoothingEnabled = false;
        w.pixels = new Uint8ClampedArray(w.canvas.width * w.canvas.height * 4);   // the program presents it whole again
        w.dirty = null;
      }
    }

    // The drawn title is shown at the page's whole-pixel scale; without one, the text itself.
    title(id, text, rgba, width, height) {
      const w = this.windows.get(id);
      if (!w) return;
      w.label.title = text;
      w.label.setAttribute('aria-label', text);
      w.drawn.hidden = !rgba;
      if (rgba) {
        while (w.drawn.nextSibling) w.drawn.nextSibling.remove();
        w.drawn.width = width;
        w.drawn.height = height;
        w.drawn.style.width = `${width * this.unit}px`;
        w.drawn.style.height = `${height * this.unit}px`;
        w.drawn.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      } else {
        w.label.replaceChildren(w.drawn, document.createTextNode(text));
      }
      if (!w.dialog) document.title = text;
    }

    raise(id) {
      if (!this.windows.has(id)) return;
      this.order = [id, ...this.order.filter((other) => other !== id)];
      this.stack();
      this.focused = id;
    }

    stack() {
      this.order.forEach((id, k) => { this.windows.get(id).frame.style.zIndex = String(1000 - k); });
    }

    // The rectangle goes into the window's copy of its pixels, and the box around what changed is put on
    // the canvas once a frame, in one call (the first frame at once). WebKitGTK's web process died under
    // sustained drawing with a call for every rectangle of every event (dozens a move); it has not since.
    present(id, x, y, width, height, rgba) {
      const w = this.windows.get(id);
      if (!w) return;
      const stride = w.canvas.width * 4, row = width * 4;
      for (let r = 0; r < height; ++r) w.pixels.set(rgba.subarray(r * row, (r + 1) * row), (y + r) * stride + x * 4);
      const d = w.dirty;
      w.dirty = d ? { left: Math.min(d.left, x), top: Math.min(d.top, y), right: Math.max(d.right, x + width),
                      bottom: Math.max(d.bottom, y + height) }
                  : { left: x, top: y, right: x + width, bottom: y + height };
      if (this.firstFrameMs === null) this.putFrame();
      else if (!this.frameAsked) this.frameAsked = requestAnimationFrame(() => this.putFrame());
    }

    putFrame() {
      if (this.frameAsked) cancelAnimationFrame(this.frameAsked);
      this.frameAsked = 0;
      for (const w of this.windows.values()) {
        const d = w.dirty;
        if (!d) continue;
        w.dirty = null;
        const stride = w.canvas.width * 4, width = d.right - d.left, height = d.bottom - d.top;
        const part = new Uint8ClampedArray(width * height * 4);
        for (let r = 0; r < height; ++r)
          part.set(w.pixels.subarray((d.top + r) * stride + d.left * 4, (d.top + r) * stride + d.right * 4), r * width * 4);
        w.context.putImageData(new ImageData(part, width, height), d.left, d.top);
        if (this.firstFrameMs === null) this.firstFrameMs = performance.now();
      }
      this.wakeIdle();
    }

    cursor(rgba, width, height, hotX, hotY) {
      let css = 'default';
      this.cursorShape = rgba ? { width, height, hotX, hotY, picture: cursorPicture(rgba) } : null;
      if (rgba) {
        const key = `${width},${height},${hotX},${hotY},${rgba.join(',')}`;
        css = this.cursors.get(key);
        if (!css) {
          const canvas = document.createElement('canvas');
          canvas.width = width;
          canvas.height = height;
          canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
          css = `url(${canvas.toDataURL('image/png')}) ${hotX} ${hotY}, default`;
          this.cursors.set(key, css);
        }
      }
      if (css === this.cursorCss) return;
      this.cursorCss = css;
      this.desktop.style.setProperty('--kivrel-cursor', css);   // the windows' canvases show it
    }

    capture(id) { this.captured = id; }

    // The hidden field lies over the focused control, so the input method's window opens beside it.
    textInput(id, on, left, top, right, bottom) {
      const w = this.windows.get(id);
      if (!on || !w) {
        if (this.textFor && (!id || this.textFor === id)) {
          this.textFor = 0;
          this.field.blur();
          this.field.style.display = 'none';
        }
        return;
      }
      this.textFor = id;
      const f = this.field;
      w.frame.appendChild(f);
      f.style.display = 'block';
      f.style.left = `${left * this.unit}px`;
      f.style.top = `${top * this.unit + w.canvas.offsetTop}px`;
      f.style.width = `${Math.max(1, right - left) * this.unit}px`;
      f.style.height = `${Math.max(1, bottom - top) * this.unit}px`;
      f.value = '';
      f.focus({ preventScroll: true });
    }

    clipboard(text) {
      const write = navigator.clipboard && navigator.clipboard.writeText
        ? navigator.clipboard.writeText(text).catch(() => this.copyBySelection(text))
        : Promise.resolve(this.copyBySelection(text));
      this.clipboardWrites = this.clipboardWrites.then(() => write);
    }

    // Where the clipboard API is refused: the older copy command on a selected scratch field.
    copyBySelection(text) {
      const scratch = document.createElement('textarea');
      scratch.value = text;
      scratch.style.position = 'fixed';
      scratch.style.opacity = '0';
      document.body.appendChild(scratch);
      const focused = document.activeElement;
      scratch.select();
      try { document.execCommand('copy'); } finally {
        scratch.remove();
        if (focused && focused.focus) focused.focus({ preventScroll: true });
      }
    }

    beep() {
      this.beeps += 1;
      try {
        this.audio = this.audio || new AudioContext();
        const tone = this.audio.createOscillator();
        const gain = this.audio.createGain();
        gain.gain.value = 0.05;
        tone.type = 'square';
        tone.frequency.value = 880;
        tone.connect(gain).connect(this.audio.destination);
        tone.start();
        tone.stop(this.audio.currentTime + 0.08);
      } catch (e) {
        // No sound to be had (no audio device, or no user gesture yet): the bell stays silent.
      }
    }

    ended(status) {
      this.putFrame();
      this.status = status;
      this.textInput(this.textFor, false);
      const note = document.createElement('div');
      note.className = 'kivrel-ended';
      note.textContent = 'Kivrel has ended. Reload the page to start it again.';
      this.desktop.appendChild(note);
      this.wakeIdle();
    }

    // The note (kivrel_notes.js) says in the user's words what failed: before the first frame most
    // often a file that could not be loaded.
    failed(what) {
      if (window.kivrelNotes) window.kivrelNotes.failed(what, this.firstFrameMs !== null);
      this.status = -1;
      this.wakeIdle();
    }

    takeEvent() {
      const e = this.queue.shift();
      if (!e) return null;
      this.taken = e.text;
      return e;
    }

    takenText() { return this.taken || ''; }

    nextEvent() {
      if (this.queue.length) return Promise.resolve();
      const wait = new Promise((resolve) => { this.waiting = resolve; });
      this.wakeIdle();
      return wait;
    }

    // ---- The queue ----

    push(kind, { surface = 0, x = 0, y = 0, screenX = 0, screenY = 0, button = 0, key = 0, repeat = false,
                 alt = false, shift = false, control = false, text = '', cursor = 0 } = {}) {
      if (this.status !== null) return;
      const fields = new Int32Array(FIELD_COUNT);
      fields.set([kind, surface, x, y, screenX, screenY, button, key, repeat ? 1 : 0, alt ? 1 : 0,
                  shift ? 1 : 0, control ? 1 : 0, cursor, 0, 0, text ? utf8Length(text) : 0]);
      this.queue.push({ fields, text });
      const wake = this.waiting;
      this.waiting = null;
      if (wake) wake();
    }

    // The program waits with nothing queued (or has ended), its last frame is on the canvases, and the
    // clipboard has been written.
    isIdle() { return this.status !== null || (this.waiting !== null && this.queue.length === 0 && !this.frameAsked); }

    whenIdle() {
      return new Promise((resolve) => {
        this.idleWaiters.push(resolve);
        this.wakeIdle();
      }).then(() => this.clipboardWrites);
    }

    wakeIdle() {
      if (!this.isIdle()) return;
      const waiters = this.idleWaiters;
      this.idleWaiters = [];
      waiters.forEach((resolve) => resolve());
    }

    // ---- Input from the browser ----

    surfaceAt(screenX, screenY) {
      for (const id of this.order) {
        const w = this.windows.get(id);
        if (w.frame.style.display === 'none') continue;
        if (screenX >= w.x && screenY >= w.y && screenX < w.x + w.width && screenY < w.y + w.height) return id;
      }
      return 0;
    }

    focus(id) {
      if (this.focused === id) return;
      if (this.focused) this.push(EV.FocusLost, { surface: this.focused });
      this.focused = id;
      if (id) this.push(EV.FocusGained, { surface: id });
    }

    pointerFields(e, surface) {
      const screenX = Math.floor(e.clientX / this.unit), screenY = Math.floor(e.clientY / this.unit);
      const w = this.windows.get(surface);
      return { surface, screenX, screenY, x: w ? screenX - w.x : 0, y: w ? screenY - w.y : 0,
               shift: e.shiftKey, control: e.ctrlKey, alt: e.altKey };
    }

    // Every pointer event is compared with the buttons the program knows are held: presses and releases
    // are reported as they change (a second button pressed during a drag comes as a pointermove).
    onPointer(e) {
      if (e.pointerType === 'touch' && !e.isPrimary) return;
      const onCanvas = e.target instanceof HTMLCanvasElement && e.target.dataset.surface;
      if (e.type === 'pointerdown' && !onCanvas && !this.held) return;   // outside every window
      const buttons = e.type === 'pointercancel' ? 0 : e.buttons;
      const screenX = Math.floor(e.clientX / this.unit), screenY = Math.floor(e.clientY / this.unit);
      const under = this.surfaceAt(screenX, screenY);
      const target = (this.windows.has(this.captured) && this.captured) ||
                     (this.held && this.windows.has(this.pressed) && this.pressed) || under;
      if (onCanvas || this.held || this.captured) e.preventDefault();
      if (e.type === 'pointermove' && target) this.push(EV.MouseMove, this.pointerFields(e, target));
      for (const dom of [0, 2, 1]) {
        const bit = MASK_OF_DOM[dom];
        if ((buttons & bit) === (this.held & bit)) continue;
        if (buttons & bit) {
          if (!this.held) {
            this.pressed = under;
            if (under) this.focus(under);
            if (onCanvas) e.target.setPointerCapture(e.pointerId);
          }
          this.held |= bit;
          const to = (this.windows.has(this.captured) && this.captured) || this.pressed;
          if (to) this.push(EV.ButtonDown, { ...this.pointerFields(e, to), button: BUTTON_OF_DOM[dom] });
        } else {
          this.held &= ~bit;
          const to = (this.windows.has(this.captured) && this.captured) ||
                     (this.windows.has(this.pressed) && this.pressed) || under || this.focused;
          this.push(EV.ButtonUp, { ...this.pointerFields(e, to), button: BUTTON_OF_DOM[dom] });
        }
      }
      if (!this.held) this.pressed = 0;
    }

    onKey(e, kind) {
      if (this.status !== null || e.isComposing || e.keyCode === 229) return;
      if (BROWSER_KEYS.has(e.key) || e.metaKey) return;
      const key = virtualKey(e);
      if (!key) return;
      // A character typed into the text field comes as its input event; everything else is the program's.
      const typing = e.target === this.field && e.key.length === 1 && !e.ctrlKey && !e.altKey;
      if (!typing) e.preventDefault();
      this.push(kind, { surface: this.focused, key, repeat: e.repeat, alt: e.altKey, shift: e.shiftKey,
                        control: e.ctrlKey });
    }

    onPageFocus(gained) {
      if (!this.focused || this.status !== null) return;
      this.push(gained ? EV.FocusGained : EV.FocusLost, { surface: this.focused });
    }

    onComposition(text) {
      this.justComposed = null;
      this.push(EV.TextComposition, { surface: this.focused, text, cursor: utf8Length(text) });
    }

    onCompositionEnd(text) {
      this.push(EV.TextComposition, { surface: this.focused, text: '' });
      if (text) this.push(EV.TextCommit, { surface: this.focused, text });
      this.justComposed = text;
      this.field.value = '';
    }

    // Committed text: typed, replaced, or (WebKitGTK) an input method's commit that came with no
    // composition events. Firefox types a character beyond the BMP from a key as two input events, one
    // per UTF-16 half: the halves are joined into the one character they are.
    onInput(e) {
      if (e.isComposing) return;
      let text = e.data || '';
      const repeated = this.justComposed !== null && text === this.justComposed;
      this.justComposed = null;
      const committed = ['insertText', 'insertReplacementText', 'insertFromComposition'].includes(e.inputType);
      if (text && !repeated && committed) {
        text = this.highHalf + text;
        this.highHalf = /[\uD800-\uDBFF]$/.test(text) ? text.slice(-1) : '';
        if (this.highHalf) text = text.slice(0, -1);
        if (text) this.push(EV.TextCommit, { surface: this.focused, text });
      }
      this.field.value = '';
    }
  }

  const page = new TPage();
  window.Module = {
    kivrelPage: page,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => page.failed(what),
  };
  // For people and tests looking at the page: the program's state as the page sees it.
  window.kivrel = {
    whenIdle: () => page.whenIdle(),
    get firstFrameMs() { return page.firstFrameMs; },
    get beeps() { return page.beeps; },
    get status() { return page.status; },
    get cursor() { return page.cursorShape || null; },   // null: the browser's arrow
  };
  page.attach(document.getElementById('desktop'));   // this script comes after the desktop element
})();
