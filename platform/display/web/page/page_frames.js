// SPDX-License-Identifier: MIT
// The page's windows: a frame per surface of the program with its caption and its canvas, placed and
// stacked as the program says, the pixels it presents (put once an animation frame), its cursor, and the whole device-pixel scale the
// canvases are drawn at (chosen again whenever the browser's device pixel ratio changes: zoom, another
// screen). The user moves a window by its caption, as on a desktop; the page scrolls when its windows do
// not fit the viewport, and a window beyond the viewport's edge is brought back when the viewport grows.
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
    this.windows = new Map();   // id -> { id, x, y, width, height, dialog, frame, canvas, context, dirty, pixels }
    this.order = [];            // ids, front first
    this.focused = 0;
    this.cursors = new Map();
    this.cursorCss = 'default';
    this.cursorShape = null;
    this.firstFrameMs = null;
    this.moving = null;         // a caption drag: { w, pointerId, pageX, pageY, x, y }
    this.onRescale = () => {};  // the input translation places its text field again
    this.frameAsked = 0;        // the animation frame that puts what changed on the canvases
    this.onFramesPut = () => {};
    this.dpr = window.devicePixelRatio || 1;
    this.unit = Math.max(1, Math.floor(this.dpr)) / this.dpr;   // CSS pixels per surface pixel
    desktop.style.setProperty('--kivrel-cursor', this.cursorCss);
    this.watchRatio();
    window.addEventListener('resize', () => {
      if ((window.devicePixelRatio || 1) !== this.dpr) this.rescale();
      else this.fitWindows();
    });
  }

  // ---- Scale, and the viewport ----

  watchRatio() {
    if (!window.matchMedia) return;
    matchMedia(`(resolution: ${this.dpr}dppx)`).addEventListener('change', () => this.rescale(), { once: true });
  }

  // The ratio changed: every canvas is made again at the new whole scale and the program presents it
  // whole (the display reads the scale again when it takes the exposure).
  rescale() {
    const dpr = window.devicePixelRatio || 1;
    if (dpr === this.dpr) return;
    this.dpr = dpr;
    this.unit = this.scale() / dpr;
    this.watchRatio();
    for (const w of this.windows.values()) {
      const { width, height } = w;
      w.width = w.height = 0;   // the canvas is sized anew
      this.move(w.id, w.x, w.y, width, height);
      w.drawn.style.width = `${w.drawn.width * this.unit}px`;
      w.drawn.style.height = `${w.drawn.height * this.unit}px`;
      this.queue.push(this.queue.k.EV.Exposed, { surface: w.id });
    }
    this.onRescale();
    this.fitWindows();
  }

  // Each shown window that reaches past the viewport's right or bottom edge is moved back in as far as
  // it fits, its caption never above the page's top; the program is told where it now is.
  fitWindows() {
    const right = Math.floor(window.innerWidth / this.unit), bottom = Math.floor(window.innerHeight / this.unit);
    const top = this.captionPixels(), left = this.edgePixels();
    for (const w of this.windows.values()) {
      if (w.frame.style.display === 'none') continue;
      const x = w.x + w.width > right ? Math.max(left, right - w.width) : w.x;
      const y = w.y + w.height > bottom ? Math.max(top, bottom - w.height) : w.y;
      if (x !== w.x || y !== w.y) this.moveByUser(w, x, y);
    }
    this.layoutDesktop();
  }

  // The caption's height, and the frame's outline, in surface pixels (the page draws them in CSS pixels).
  captionPixels() { return Math.ceil(21 / this.unit); }
  edgePixels() { return Math.ceil(1 / this.unit); }

  // The desktop element as large as its windows reach, so the page scrolls to every part of them.
  layoutDesktop() {
    let right = 0, bottom = 0;
    for (const w of this.windows.values()) {
      if (w.frame.style.display === 'none') continue;
      right = Math.max(right, (w.x + w.width) * this.unit + 4);   // the outline and the shadow
      bottom = Math.max(bottom, (w.y + w.height) * this.unit + 4);
    }
    this.desktop.style.width = `${Math.ceil(right)}px`;
    this.desktop.style.height = `${Math.ceil(bottom)}px`;
  }

  moveByUser(w, x, y) {
    this.place(w, x, y);
    this.queue.push(this.queue.k.EV.Moved, { surface: w.id, x, y });
  }

  // Frames are placed by a transform, canvases sized by one: a transform keeps the fraction of a CSS
  // pixel that layout rounds away (at a ratio of 1.25 a surface pixel is 0.8 CSS pixels), so each canvas
  // pixel falls on whole device pixels, never blended with its neighbour at an edge.
  place(w, x, y) {
    Object.assign(w, { x, y });
    w.frame.style.transform = `translate(${x * this.unit}px, ${y * this.unit}px)`;
  }

  // ---- Moving a window by its caption ----

  startMove(w, e) {
    if (e.button !== 0 || e.target.closest('button') || !this.queue.accepting()) return;
    e.preventDefault();
    w.caption.setPointerCapture(e.pointerId);
    this.moving = { w, pointerId: e.pointerId, pageX: e.pageX, pageY: e.pageY, x: w.x, y: w.y };
  }

  onMove(e) {
    const m = this.moving;
    if (!m || e.pointerId !== m.pointerId) return;
    const x = Math.max(this.edgePixels(), m.x + Math.round((e.pageX - m.pageX) / this.unit));
    const y = Math.max(this.captionPixels(), m.y + Math.round((e.pageY - m.pageY) / this.unit));
    this.place(m.w, x, y);
    if (e.type === 'pointermove') return;
    this.moving = null;
    if (this.windows.get(m.w.id) === m.w && (x !== m.x || y !== m.y)) this.moveByUser(m.w, x, y);
    this.layoutDesktop();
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
      close.title = '\u9589\u3058\u308B';   // 閉じる
      close.addEventListener('click', () => this.queue.push(this.queue.k.EV.CloseRequest, { surface: id }));
      caption.appendChild(close);
    }
    caption.addEventListener('pointerdown', (e) => this.startMove(w, e));
    for (const type of ['pointermove', 'pointerup', 'pointercancel', 'lostpointercapture'])
      caption.addEventListener(type, (e) => this.onMove(e));
    const canvas = document.createElement('canvas');
    canvas.dataset.surface = String(id);
    frame.appendChild(caption);
    frame.appendChild(canvas);
    this.desktop.appendChild(frame);
    const w = { id, x, y, width: 0, height: 0, dialog, owner, frame, caption, label, drawn, canvas, context: null,
                dirty: null, pixels: null };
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
    if (this.moving && this.moving.w === w) this.moving = null;
    this.layoutDesktop();
  }

  show(id, visible) {
    const w = this.windows.get(id);
    if (!w) return;
    w.frame.style.display = visible ? '' : 'none';
    if (visible) this.fitWindows();
    else this.layoutDesktop();
  }

  // The canvas keeps its pixels unless its size changes (then the program presents it whole again).
  move(id, x, y, width, height) {
    const w = this.windows.get(id);
    if (!w) return;
    const scale = this.scale();
    this.place(w, x, y);
    if (w.width !== width || w.height !== height) {
      w.width = width;
      w.height = height;
      w.canvas.width = width * scale;
      w.canvas.height = height * scale;
      w.canvas.style.width = `${width * scale}px`;    // device pixels, drawn 1 / ratio as large
      w.canvas.style.height = `${height * scale}px`;
      w.canvas.style.transform = `scale(${1 / this.dpr})`;
      w.frame.style.width = `${width * this.unit}px`;
      w.frame.style.height = `${height * this.unit}px`;
      w.context = w.canvas.getContext('2d', { alpha: false });
      w.context.imageSmoothingEnabled = false;
      w.dirty = null;   // the program presents the canvas whole again
      w.pixels = null;
    }
    this.layoutDesktop();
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

  // The program changed the device pixels left..right x top..bottom of a window's canvas; pixels()
  // answers all of the canvas's pixels as the program holds them (a view of its memory, no copy). What
  // changed is put once an animation frame, the box around it in one call (the first frame at once):
  // with a put for every rectangle the program presents, dozens a move, WebKitGTK's web process died
  // under sustained drawing. Pixels of another size are of a scale the canvas no longer has (the
  // program presents the whole window again once it has read the new one).
  present(id, left, top, right, bottom, pixels, width, height) {
    const w = this.windows.get(id);
    if (!w || width !== w.canvas.width || height !== w.canvas.height) return;
    w.pixels = pixels;
    const d = w.dirty;
    w.dirty = d ? { left: Math.min(d.left, left), top: Math.min(d.top, top), right: Math.max(d.right, right),
                    bottom: Math.max(d.bottom, bottom) }
                : { left, top, right, bottom };
    if (this.firstFrameMs === null) this.putFrames();
    else if (!this.frameAsked) this.frameAsked = requestAnimationFrame(() => this.putFrames());
  }

  // What changed on each canvas is put there now.
  putFrames() {
    if (this.frameAsked) cancelAnimationFrame(this.frameAsked);
    this.frameAsked = 0;
    for (const w of this.windows.values()) {
      const d = w.dirty;
      if (!d) continue;
      w.dirty = null;
      w.context.putImageData(new ImageData(w.pixels(), w.canvas.width, w.canvas.height), 0, 0, d.left, d.top,
                             d.right - d.left, d.bottom - d.top);
      if (this.firstFrameMs === null) this.firstFrameMs = performance.now();
    }
    this.onFramesPut();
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
