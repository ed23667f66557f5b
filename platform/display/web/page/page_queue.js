// SPDX-License-Identifier: MIT
// The page's queue of events for the program and the program's wait on it. The event kinds, mouse
// buttons and the fields of a queued event are the C++ display's (display.h, web_page_calls.h): the
// program hands them over at start (kivrel_page_constants) and the queue checks that every one it needs
// came, so nothing here is a copy of a C++ number.
//   In one bundle with the page's other scripts (page.cmake).

// The names the page uses; each must come from the program.
const PAGE_CONSTANT_NAMES = {
  EV: ['MouseMove', 'ButtonDown', 'ButtonUp', 'KeyDown', 'KeyUp', 'TextCommit', 'TextComposition',
       'CloseRequest', 'FocusGained', 'FocusLost', 'Moved', 'Exposed'],
  BUTTON: ['Left', 'Right', 'Middle'],
  EF: ['KIND', 'SURFACE', 'X', 'Y', 'SCREEN_X', 'SCREEN_Y', 'BUTTON', 'KEY', 'REPEAT', 'ALT', 'SHIFT', 'CONTROL',
       'CURSOR', 'WIDTH', 'HEIGHT', 'TEXT_BYTES', 'COUNT'],
};

// "GROUP.Name=value" words, as the program sends them, into { GROUP: { Name: value } }; throws when one
// the page needs is missing.
function readPageConstants(text) {
  const table = { EV: {}, BUTTON: {}, EF: {} };
  for (const word of text.split(/\s+/).filter(Boolean)) {
    const m = /^([A-Z]+)\.(\w+)=(-?\d+)$/.exec(word);
    if (!m || !table[m[1]]) throw new Error(`the program sent a constant the page cannot read: ${word}`);
    table[m[1]][m[2]] = Number(m[3]);
  }
  for (const [group, names] of Object.entries(PAGE_CONSTANT_NAMES))
    for (const name of names)
      if (!(name in table[group])) throw new Error(`the program did not send ${group}.${name}`);
  return table;
}

const utf8Length = (text) => new TextEncoder().encode(text).length;

class TEventQueue {
  constructor() {
    this.k = null;              // the program's constants, once it has started
    this.events = [];           // waiting for the program
    this.waiting = null;        // resolves the program's wait
    this.waitTimer = null;      // ends a wait with a time limit (a held key's next repeat)
    this.idleWaiters = [];
    this.workWaiters = [];
    this.clipboardWrites = Promise.resolve();   // awaited by whenIdle too
    this.status = null;         // the program's exit status once it has ended
    this.taken = '';
    this.framesPending = () => false;   // what the program presented is not on the canvases yet
  }

  constants(text) { this.k = readPageConstants(text); }

  // Input only means something once the program runs, and none is taken after it ended.
  accepting() { return this.k !== null && this.status === null; }

  push(kind, { surface = 0, x = 0, y = 0, screenX = 0, screenY = 0, button = 0, key = 0, repeat = false,
               alt = false, shift = false, control = false, text = '', cursor = 0, width = 0, height = 0 } = {}) {
    if (!this.accepting()) return;
    const f = this.k.EF, fields = new Int32Array(f.COUNT);
    fields[f.KIND] = kind;
    fields[f.SURFACE] = surface;
    fields[f.X] = x;
    fields[f.Y] = y;
    fields[f.SCREEN_X] = screenX;
    fields[f.SCREEN_Y] = screenY;
    fields[f.BUTTON] = button;
    fields[f.KEY] = key;
    fields[f.REPEAT] = repeat ? 1 : 0;
    fields[f.ALT] = alt ? 1 : 0;
    fields[f.SHIFT] = shift ? 1 : 0;
    fields[f.CONTROL] = control ? 1 : 0;
    fields[f.CURSOR] = cursor;
    fields[f.WIDTH] = width;
    fields[f.HEIGHT] = height;
    fields[f.TEXT_BYTES] = text ? utf8Length(text) : 0;
    this.events.push({ fields, text });
    this.wake();
  }

  wake() {
    const wake = this.waiting;
    this.waiting = null;
    clearTimeout(this.waitTimer);
    this.waitTimer = null;
    if (wake) wake();
  }

  take() {
    const e = this.events.shift();
    if (!e) return null;
    this.taken = e.text;
    return e;
  }

  takenText() { return this.taken || ''; }

  // The program's wait: it resumes once an event is queued (a promise, so every event queued by the same
  // browser task reaches it in one resume), or after timeoutMs (a negative one waits for an event only).
  next(timeoutMs) {
    if (this.events.length) return Promise.resolve();
    const wait = new Promise((resolve) => {
      this.waiting = resolve;
      if (timeoutMs >= 0) this.waitTimer = setTimeout(() => this.wake(), timeoutMs);
    });
    this.wakeIdle();
    return wait;
  }

  ended(status) {
    this.status = status;
    this.wakeIdle();
  }

  // The program waits with nothing queued (or has ended), and what it presented is on the canvases.
  isIdle() {
    return this.status !== null || (this.waiting !== null && this.events.length === 0 && !this.framesPending());
  }

  // Resolves once the program is idle and the clipboard writes begun so far are done.
  whenIdle() {
    return new Promise((resolve) => {
      this.idleWaiters.push(resolve);
      this.wakeIdle();
    }).then(() => this.clipboardWrites);
  }

  // Resolves once the program has handled what is queued now and waits again (or has ended).
  afterWork() {
    return new Promise((resolve) => {
      this.workWaiters.push(resolve);
      this.wakeIdle();
    });
  }

  wakeIdle() {
    if (!this.isIdle()) return;
    const waiters = [...this.workWaiters, ...this.idleWaiters];
    this.idleWaiters = [];
    this.workWaiters = [];
    waiters.forEach((resolve) => resolve());
  }
}
