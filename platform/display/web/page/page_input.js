// SPDX-License-Identifier: MIT
// The browser's input turned into the program's events: the pointer (with pointer capture, so a drag
// that leaves the canvas goes on), the keyboard as virtual keys, the focus of the page, and text and
// composition from the input method through a hidden text field over the focused control.
//   In one bundle with the page's other scripts (page.cmake).

const DOM_BUTTONS = [0, 2, 1];                 // DOM button numbers: left, right, middle
const MASK_OF_DOM = { 0: 1, 2: 2, 1: 4 };     // DOM button number: bit in PointerEvent.buttons
const BUTTON_NAME_OF_DOM = { 0: 'Left', 2: 'Right', 1: 'Middle' };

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
const COMMITTING_INPUT = new Set(['insertText', 'insertReplacementText', 'insertFromComposition']);

// The most of one committed or composed text that reaches the program: more than any of its fields takes
// (the character box takes one character), and few enough that the messages it becomes are handled at
// once; a text pasted or committed by the megabyte is cut here, at a whole character, before it is queued.
const TEXT_LIMIT = 256;

function cutText(text) {
  if (text.length <= TEXT_LIMIT) return text;
  const end = TEXT_LIMIT - (/[\uD800-\uDBFF]/.test(text[TEXT_LIMIT - 1]) ? 1 : 0);   // not half a pair
  return text.slice(0, end);
}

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

class TInputTranslation {
  constructor(frames, queue, clipboard) {
    this.frames = frames;
    this.queue = queue;
    this.clipboard = clipboard;
    this.captured = 0;          // SetCapture
    this.pressed = 0;           // the surface a held button went down on
    this.held = 0;              // PointerEvent.buttons bits the program was told are down
    this.textFor = 0;           // the surface whose text input is on
    this.justComposed = null;   // text committed at compositionend (an input event may repeat it)
    this.highHalf = '';         // the first half of a surrogate pair typed as two input events
    this.keysDown = new Map();  // virtual key -> { down, last }: when it went down and last repeated
    this.repeatSeen = [0, 0];   // the browser's own repeats: their delay and interval, in ms
    this.last = { pageX: 0, pageY: 0 };   // where the pointer was last seen
    this.capturedBy = null;     // the canvas holding the pointer capture of a held press
    this.field = null;
  }

  get EV() { return this.queue.k.EV; }

  attach(desktop) {
    this.frames.onRescale = () => { if (this.textFor) this.textInput(this.textFor, true, ...this.textArea); };
    this.field = document.createElement('textarea');
    this.field.className = 'kivrel-text-field';
    this.field.setAttribute('autocomplete', 'off');
    this.field.setAttribute('spellcheck', 'false');
    this.field.setAttribute('aria-hidden', 'true');
    desktop.appendChild(this.field);
    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'])
      window.addEventListener(type, (e) => this.onPointer(e), true);
    window.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('keydown', (e) => this.onKey(e, 'KeyDown'));
    window.addEventListener('keyup', (e) => this.onKey(e, 'KeyUp'));
    window.addEventListener('lostpointercapture', (e) => {
      if (this.capturedBy && e.pointerId === this.capturedBy.pointerId) this.endPress();
    }, true);
    document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') this.endPress(); });
    window.addEventListener('blur', () => {
      this.endPress();
      this.onPageFocus(false);
    });
    window.addEventListener('focus', () => this.onPageFocus(true));
    this.field.addEventListener('compositionstart', (e) => this.onComposition(e.data || ''));
    this.field.addEventListener('compositionupdate', (e) => this.onComposition(e.data || ''));
    this.field.addEventListener('compositionend', (e) => this.onCompositionEnd(e.data || ''));
    this.field.addEventListener('beforeinput', (e) => this.onBeforeInput(e));
    this.field.addEventListener('input', (e) => this.onInput(e));
  }

  // ---- Calls from the program ----

  capture(id) { this.captured = id; }

  // The hidden field lies over the focused control, so the input method's window opens beside it.
  textInput(id, on, left, top, right, bottom) {
    const w = this.frames.windows.get(id);
    if (!on || !w) {
      if (this.textFor && (!id || this.textFor === id)) {
        this.textFor = 0;
        this.field.blur();
        this.field.style.display = 'none';
      }
      return;
    }
    const unit = this.frames.unit;
    this.textFor = id;
    this.textArea = [left, top, right, bottom];   // placed again when the scale changes
    const f = this.field;
    w.frame.appendChild(f);
    f.style.display = 'block';
    f.style.left = `${left * unit}px`;
    f.style.top = `${top * unit}px`;   // the canvas lies at the frame's top left
    f.style.width = `${Math.max(1, right - left) * unit}px`;
    f.style.height = `${Math.max(1, bottom - top) * unit}px`;
    f.value = '';
    f.focus({ preventScroll: true });
  }

  // A window gone: nothing is aimed at it any more.
  forget(id) {
    if (this.textFor === id) this.textInput(id, false);
    if (this.captured === id) this.captured = 0;
    if (this.pressed === id) this.pressed = 0;
  }

  // ---- Input from the browser ----

  focus(id) {
    const frames = this.frames;
    if (frames.focused === id) return;
    if (frames.focused) this.queue.push(this.EV.FocusLost, { surface: frames.focused });
    frames.focused = id;
    if (id) this.queue.push(this.EV.FocusGained, { surface: id });
  }

  // The page's screen is the desktop element at the document's top left: pointer places are taken in the
  // document's coordinates (pageX), so they hold when the page is scrolled.
  pointerFields(e, surface) {
    const unit = this.frames.unit;
    const screenX = Math.floor(e.pageX / unit), screenY = Math.floor(e.pageY / unit);
    const w = this.frames.windows.get(surface);
    return { surface, screenX, screenY, x: w ? screenX - w.x : 0, y: w ? screenY - w.y : 0,
             shift: e.shiftKey, control: e.ctrlKey, alt: e.altKey };
  }

  // Every pointer event is compared with the buttons the program knows are held: releases are reported
  // first, where the pointer was last seen (a release the page missed did not happen at this event's
  // place), then the moves, every sample the browser coalesced into this event, then the presses (a second
  // button pressed during a drag comes as a pointermove; a button pressed outside every window is not
  // the program's).
  onPointer(e) {
    if (!this.queue.accepting() || this.frames.moving) return;   // a caption drag is the page's own
    if (e.pointerType === 'touch' && !e.isPrimary) return;
    const windows = this.frames.windows, EV = this.EV;
    // A capture taken away is known at once, though the browser may tell it (lostpointercapture) only
    // after this event: the press ends before the event is read, as it would at that news.
    const holder = this.capturedBy;
    if (holder && this.held && e.pointerId === holder.pointerId && !holder.element.hasPointerCapture(holder.pointerId))
      this.endPress();
    const onCanvas = e.target instanceof HTMLCanvasElement && e.target.dataset.surface;
    if (e.type === 'pointerdown' && !onCanvas && !this.held) return;   // outside every window
    const buttons = e.type === 'pointercancel' ? 0 : e.buttons;
    if (onCanvas || this.held || this.captured) e.preventDefault();
    const pressing = e.type === 'pointerdown' || (e.type === 'pointermove' && this.held);
    for (const dom of DOM_BUTTONS) {
      const bit = MASK_OF_DOM[dom];
      if ((this.held & bit) && !(buttons & bit)) this.release(dom, e.type === 'pointerup' ? e : this.last);
    }
    if (e.type === 'pointermove') {
      const samples = (e.getCoalescedEvents && e.getCoalescedEvents()) || [];
      for (const sample of samples.length ? samples : [e]) {
        const target = this.targetOf(sample);
        if (target) this.queue.push(EV.MouseMove, this.pointerFields(sample, target));
      }
    }
    for (const dom of DOM_BUTTONS) {
      const bit = MASK_OF_DOM[dom];
      if (pressing && (buttons & bit) && !(this.held & bit)) this.press(dom, e, onCanvas);
    }
    this.last = this.pointAt(e);
  }

  // The surface a pointer event goes to: the captured one, the one a held button went down on, or the
  // one under the pointer.
  targetOf(e) {
    const windows = this.frames.windows;
    return (windows.has(this.captured) && this.captured) ||
           (this.held && windows.has(this.pressed) && this.pressed) || this.under(e);
  }

  under(e) {
    const unit = this.frames.unit;
    return this.frames.surfaceAt(Math.floor(e.pageX / unit), Math.floor(e.pageY / unit));
  }

  // A pointer event's place and modifiers, kept as the last place the pointer was seen.
  pointAt(e) {
    return { pageX: e.pageX, pageY: e.pageY, shiftKey: e.shiftKey, ctrlKey: e.ctrlKey, altKey: e.altKey };
  }

  press(dom, e, onCanvas) {
    if (!this.held) {
      this.pressed = this.under(e);
      if (this.pressed) this.focus(this.pressed);
      if (onCanvas) {
        e.target.setPointerCapture(e.pointerId);
        if (e.target.hasPointerCapture(e.pointerId)) this.capturedBy = { element: e.target, pointerId: e.pointerId };
      }
    }
    if (dom === 0 && this.pressed) this.clipboard.pressed();   // a copy drag may end in a write
    this.held |= MASK_OF_DOM[dom];
    const windows = this.frames.windows;
    const to = (windows.has(this.captured) && this.captured) || this.pressed;
    if (to) this.queue.push(this.EV.ButtonDown, { ...this.pointerFields(e, to), button: this.buttonOf(dom) });
  }

  release(dom, at) {
    this.held &= ~MASK_OF_DOM[dom];
    const windows = this.frames.windows;
    const to = (windows.has(this.captured) && this.captured) || (windows.has(this.pressed) && this.pressed) ||
               this.under(at) || this.frames.focused;
    this.queue.push(this.EV.ButtonUp, { ...this.pointerFields(at, to), button: this.buttonOf(dom) });
    if (dom === 0) this.clipboard.released();
    if (!this.held) {
      this.pressed = 0;
      const holder = this.capturedBy;
      this.capturedBy = null;
      if (holder && holder.element.hasPointerCapture(holder.pointerId)) holder.element.releasePointerCapture(holder.pointerId);
    }
  }

  buttonOf(dom) { return this.queue.k.BUTTON[BUTTON_NAME_OF_DOM[dom]]; }

  // The page can no longer see the buttons (it lost the focus, was hidden, lost the pointer capture): a
  // held press ends as a release would, where the pointer was last seen.
  endPress() {
    if (!this.queue.accepting()) return;
    for (const dom of DOM_BUTTONS) if (this.held & MASK_OF_DOM[dom]) this.release(dom, this.last);
  }

  onKey(e, kindName) {
    if (!this.queue.accepting() || e.isComposing || e.keyCode === 229) return;
    const kind = this.EV[kindName];
    if (BROWSER_KEYS.has(e.key) || e.metaKey) return;
    const key = virtualKey(e);
    if (!key) return;
    // A character typed into the text field comes as its input event; everything else is the program's.
    const typing = e.target === this.field && e.key.length === 1 && !e.ctrlKey && !e.altKey;
    if (!typing) e.preventDefault();
    this.noteKey(key, kind, e.repeat);
    this.queue.push(kind, { surface: this.frames.focused, key, repeat: e.repeat, alt: e.altKey, shift: e.shiftKey,
                            control: e.ctrlKey });
  }

  // Which keys are down, and the pace of the browser's own repeats (the desktop's): the first one
  // comes after the delay, the next ones at the interval.
  noteKey(key, kind, repeat) {
    const now = performance.now();
    const held = this.keysDown.get(key);
    if (kind === this.EV.KeyUp) {
      this.keysDown.delete(key);
    } else if (!held || !repeat) {
      this.keysDown.set(key, { down: repeat ? 0 : now, last: repeat ? now : 0 });
    } else {
      const gap = Math.round(now - (held.last || held.down));
      if (!held.last && held.down && gap >= 100 && gap <= 2000) this.repeatSeen[0] = gap;
      if (held.last && gap >= 10 && gap <= 500) this.repeatSeen[1] = gap;
      held.last = now;
    }
  }

  keyRepeat() { return this.repeatSeen[0] > 0 && this.repeatSeen[1] > 0 ? this.repeatSeen : [0, 0]; }

  // While the page has no focus the browser tells nothing of the keys: those down are let up, as a
  // desktop does when a window loses the keyboard.
  onPageFocus(gained) {
    if (!this.frames.focused || !this.queue.accepting()) return;
    if (!gained) {
      for (const key of this.keysDown.keys()) this.queue.push(this.EV.KeyUp, { surface: this.frames.focused, key });
      this.keysDown.clear();
    }
    this.queue.push(gained ? this.EV.FocusGained : this.EV.FocusLost, { surface: this.frames.focused });
  }

  onComposition(text) {
    text = cutText(text);
    this.justComposed = null;
    this.queue.push(this.EV.TextComposition, { surface: this.frames.focused, text, cursor: utf8Length(text) });
  }

  onCompositionEnd(text) {
    text = cutText(text);
    this.queue.push(this.EV.TextComposition, { surface: this.frames.focused, text: '' });
    if (text) this.queue.push(this.EV.TextCommit, { surface: this.frames.focused, text });
    this.justComposed = text;
    this.field.value = '';
  }

  // A text too long for the program is kept out of the field too: laid out there by the megabyte, it
  // would hold the browser up for seconds before the page could cut it.
  onBeforeInput(e) {
    if (e.isComposing || !e.cancelable || !e.data || e.data.length <= TEXT_LIMIT) return;
    e.preventDefault();
    this.onInput(e);
  }

  // Committed text: typed, replaced, or (WebKitGTK) an input method's commit that came with no
  // composition events. Firefox types a character beyond the BMP from a key as two input events, one per
  // UTF-16 half: the halves are joined into the one character they are.
  onInput(e) {
    if (e.isComposing) return;
    let text = cutText(e.data || '');
    const repeated = this.justComposed !== null && text === this.justComposed;
    this.justComposed = null;
    if (text && !repeated && COMMITTING_INPUT.has(e.inputType)) {
      text = this.highHalf + text;
      this.highHalf = /[\uD800-\uDBFF]$/.test(text) ? text.slice(-1) : '';
      if (this.highHalf) text = text.slice(0, -1);
      if (text) this.queue.push(this.EV.TextCommit, { surface: this.frames.focused, text });
    }
    this.field.value = '';
  }
}
