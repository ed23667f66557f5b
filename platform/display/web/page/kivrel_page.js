// SPDX-License-Identifier: MIT
// The page side of Kivrel's web display (platform/display/web): the object the program calls through
// Module.kivrelPage (web_page_calls.cpp), made of the window frames (page_frames.js), the input
// translation (page_input.js), the event queue the program waits on (page_queue.js) and the clipboard
// (page_clipboard.js); the bell; the notes the page shows when the program ends or stops (kivrel_notes.js).
// Not a window manager: the user moves windows by their captions but cannot resize them.
//   Last in one bundle with the page's other scripts (page.cmake).

class TPage {
  constructor(desktop) {
    this.desktop = desktop;
    this.queue = new TEventQueue();
    this.frames = new TWindowFrames(desktop, this.queue);
    this.queue.framesPending = () => this.frames.frameAsked !== 0;
    this.frames.onFramesPut = () => this.queue.wakeIdle();
    this.clipboardWriter = new TClipboardWriter(this.queue, (text) => this.note('kivrel-note', text));
    this.input = new TInputTranslation(this.frames, this.queue, this.clipboardWriter);
    this.beeps = 0;
    this.input.attach(desktop);
  }

  // ---- Calls from the program ----

  constants(text) { this.queue.constants(text); }
  scale() { return this.frames.scale(); }
  screenSize() { return this.frames.screenSize(); }
  create(id, x, y, width, height, dialog, owner) { this.frames.create(id, x, y, width, height, dialog, owner); }

  destroy(id) {
    this.input.forget(id);
    this.frames.destroy(id);
  }

  show(id, visible) { this.frames.show(id, visible); }
  move(id, x, y, width, height) { this.frames.move(id, x, y, width, height); }
  title(id, text, rgba, width, height) { this.frames.title(id, text, rgba, width, height); }
  raise(id) { this.frames.raise(id); }
  present(id, left, top, right, bottom, pixels, width, height) {
    this.frames.present(id, left, top, right, bottom, pixels, width, height);
  }
  cursor(rgba, width, height, hotX, hotY) { this.frames.cursor(rgba, width, height, hotX, hotY); }
  capture(id) { this.input.capture(id); }
  textInput(id, on, left, top, right, bottom) { this.input.textInput(id, on, left, top, right, bottom); }
  clipboard(text) { this.clipboardWriter.write(text); }
  takeEvent() { return this.queue.take(); }
  takenText() { return this.queue.takenText(); }
  nextEvent(timeoutMs) { return this.queue.next(timeoutMs); }
  keyRepeat() { return this.input.keyRepeat(); }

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

  // The notes are kivrel_notes.js's, in the program's language; it is loaded before the program is.
  ended(status) {
    this.frames.putFrames();
    this.input.textInput(this.input.textFor, false);
    window.kivrelNotes.ended();
    this.queue.ended(status);
  }

  // Before the first frame this is most often a file that could not be loaded: the note tells which.
  failed(what) {
    window.kivrelNotes.failed(what, this.frames.firstFrameMs !== null);
    this.queue.ended(-1);
  }

  note(className, text) {
    const note = document.createElement('div');
    note.className = className;
    note.lang = 'ja';
    note.textContent = text;
    this.desktop.appendChild(note);
    return note;
  }
}

const page = new TPage(document.getElementById('desktop'));   // this script comes after the desktop element
// The program's code, compiled while the page loaded (index.html), or fetched now; a server that does not
// call it application/wasm gets it compiled from its bytes.
function compileProgram() {
  const bytes = () => fetch('kivrel.wasm', { credentials: 'same-origin' }).then((response) => {
    if (!response.ok) throw new Error(`kivrel.wasm: ${response.status} ${response.statusText}`);
    return response.arrayBuffer();
  }).then((code) => WebAssembly.compile(code));
  return (window.kivrelCode || Promise.reject(new Error('not compiled yet'))).catch(bytes);
}

window.Module = {
  kivrelPage: page,
  instantiateWasm(imports, received) {
    compileProgram()
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => received(instance, module)))
      .catch((error) => page.failed(`the program's code could not be loaded (${error.message || error})`));
    return {};
  },
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (what) => page.failed(what),
};
// For people and tests looking at the page: the program's state as the page sees it.
window.kivrel = {
  whenIdle: () => page.queue.whenIdle(),
  get firstFrameMs() { return page.frames.firstFrameMs; },
  get beeps() { return page.beeps; },
  get status() { return page.queue.status; },
  get cursor() { return page.frames.cursorShape || null; },   // null: the browser's arrow
};
