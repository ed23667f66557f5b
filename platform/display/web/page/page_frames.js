// SPDX-License-Identifier: MIT
// The page's windows: a frame per surface of the program with its caption and its canvas, placed and
// stacked as the program says, the pixels it presents, its cursor, and the whole device-pixel scale the
// canvases are drawn at.
//   In one bundle with the page's other scripts (page.cmake).

// A cursor picture as text, a letter a pixel: '.' transparent, 'W' white, 'B' black.
function cursorPicture(rgba) {
  let picture = '';
  for (let i = 0; i < rgba.length; i += 4) picture += rgba[i + 3] === 0 ? '.' : rgba[i] === 255 ? 'W' : 'B';
  return picture;
}

class TWindowFrames {
  constructor(desktop, queue) {
    this.desktop = desktop;
    this.queue = queue;
    this.windows = new Map();   // id -> { id, x, y, width, height, dialog, frame, canvas, context }
    this.order = [];            // ids, front first
    this.focused = 0;
    this.cursors = new Map();
    this.cursorCss = 'default';
    this.cursorShape = null;
    this.firstFrameMs = null;
    this.dpr = window.devicePixelRatio || 1;
    this.unit = Math.max(1, Math.floor(this.dpr)) / this.dpr;   // CSS pixels per surface pixel
    desktop.style.setProperty('--kivrel-cursor', this.cursorCss);
  }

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
      close.addEventListener('click', () => this.queue.push(this.queue.k.EV.CloseRequest, { surface: id }));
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

  present(id, x, y, width, height, rgba) {
    const w = this.windows.get(id);
    if (!w) return;
    w.context.putImageData(new ImageData(rgba, width, height), x, y);   // rgba: a view, put without a copy
    if (this.firstFrameMs === null) this.firstFrameMs = performance.now();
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

  // The front window under a point of the page's screen (surface pixels), or 0.
  surfaceAt(screenX, screenY) {
    for (const id of this.order) {
      const w = this.windows.get(id);
      if (w.frame.style.display === 'none') continue;
      if (screenX >= w.x && screenY >= w.y && screenX < w.x + w.width && screenY < w.y + w.height) return id;
    }
    return 0;
  }
}
