// SPDX-License-Identifier: MIT
// The copy tool's text onto the browser's clipboard: the clipboard API, and where it is refused the
// older copy command on a selected scratch field.
//   In one bundle with the page's other scripts (page.cmake).

class TClipboardWriter {
  constructor(queue) {
    this.queue = queue;
  }

  write(text) {
    const write = navigator.clipboard && navigator.clipboard.writeText
      ? navigator.clipboard.writeText(text).catch(() => this.copyBySelection(text))
      : Promise.resolve(this.copyBySelection(text));
    this.queue.clipboardWrites = this.queue.clipboardWrites.then(() => write);
  }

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
}
