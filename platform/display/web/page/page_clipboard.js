// SPDX-License-Identifier: MIT
// The copy tool's text onto the browser's clipboard. Browsers allow a write only shortly after a user
// gesture, and a copy drag may be held far longer; so every left press on a window begins a write there
// and then whose text is a promise: the program's text fulfils it when the release publishes some, and a
// press that published nothing withdraws it (the clipboard keeps what it held). Where that cannot be had,
// the text is written when it comes, by the clipboard API or the older copy command; a write the browser
// refuses all the same is said in one line in the page, with what the user can do.
//   In one bundle with the page's other scripts (page.cmake).

// The line saying so, in the program's language (escaped, the readable text beside it):
// クリップボードにコピーできませんでした（ブラウザが許しませんでした）。もう一度、短めのドラッグでコピーするか、
// このページにクリップボードを使うことを許してください。
const REFUSED_COPY = '\u30AF\u30EA\u30C3\u30D7\u30DC\u30FC\u30C9\u306B\u30B3\u30D4\u30FC\u3067\u304D\u307E' +
                     '\u305B\u3093\u3067\u3057\u305F\uFF08\u30D6\u30E9\u30A6\u30B6\u304C\u8A31\u3057\u307E' +
                     '\u305B\u3093\u3067\u3057\u305F\uFF09\u3002\u3082\u3046\u4E00\u5EA6\u3001\u77ED\u3081' +
                     '\u306E\u30C9\u30E9\u30C3\u30B0\u3067\u30B3\u30D4\u30FC\u3059\u308B\u304B\u3001\u3053' +
                     '\u306E\u30DA\u30FC\u30B8\u306B\u30AF\u30EA\u30C3\u30D7\u30DC\u30FC\u30C9\u3092\u4F7F' +
                     '\u3046\u3053\u3068\u3092\u8A31\u3057\u3066\u304F\u3060\u3055\u3044\u3002';

class TClipboardWriter {
  constructor(queue, note) {
    this.queue = queue;
    this.note = note;       // shows a line in the page: note(text) answers its element
    this.pending = null;    // the write begun at the press: { supply(text), withdraw() }
    this.refusal = null;    // the line saying a copy was refused, while shown
  }

  // A left press on a window: the user's gesture, when a write may begin.
  pressed() {
    this.withdraw();
    if (!window.ClipboardItem || !navigator.clipboard || !navigator.clipboard.write) return;
    let supply, withdraw;
    const text = new Promise((resolve, reject) => { supply = resolve; withdraw = reject; });
    const blob = text.then((t) => new Blob([t], { type: 'text/plain' }));
    text.catch(() => {});   // a withdrawn write is no fault
    blob.catch(() => {});
    let written;
    try {
      written = navigator.clipboard.write([new ClipboardItem({ 'text/plain': blob })]);
    } catch (e) {
      return;   // the browser takes no promised item: the text is written when it comes
    }
    const pending = { supply, withdraw, written, used: false };
    written.catch(() => {});
    this.pending = pending;
  }

  // The press has ended: once the program has handled its release, a write it did not use is withdrawn.
  released() {
    const pending = this.pending;
    if (pending) this.queue.afterWork().then(() => { if (this.pending === pending) this.withdraw(); });
  }

  withdraw() {
    const pending = this.pending;
    this.pending = null;
    if (pending && !pending.used) pending.withdraw(new Error('nothing was copied'));
  }

  // The program publishes text: through the write begun at the press if there is one, else now.
  write(text) {
    const pending = this.pending;
    let done;
    if (pending && !pending.used) {
      pending.used = true;
      pending.supply(text);
      done = pending.written.then(() => true, () => this.writeNow(text));
    } else {
      done = this.writeNow(text);
    }
    done = done.then((ok) => this.said(ok));
    this.queue.clipboardWrites = this.queue.clipboardWrites.then(() => done);
  }

  // Answers whether the text reached the clipboard.
  writeNow(text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return Promise.resolve(this.copyBySelection(text));
    return navigator.clipboard.writeText(text).then(() => true, () => this.copyBySelection(text));
  }

  // The older copy command on a selected scratch field; answers whether the browser let it copy.
  copyBySelection(text) {
    const scratch = document.createElement('textarea');
    scratch.value = text;
    scratch.style.position = 'fixed';
    scratch.style.opacity = '0';
    document.body.appendChild(scratch);
    const focused = document.activeElement;
    scratch.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (e) {
      copied = false;
    } finally {
      scratch.remove();
      if (focused && focused.focus) focused.focus({ preventScroll: true });
    }
    return copied;
  }

  said(ok) {
    if (this.refusal) this.refusal.remove();
    this.refusal = ok ? null : this.note(REFUSED_COPY);
  }
}
