// SPDX-License-Identifier: MIT
// Frames of the desktop program (written by kivrel_page_reference) and their comparison with pixels the
// page shows, for the page's tests.
'use strict';

const fs = require('fs');

// A desktop frame file: { width, height, beeps, at(x, y) as 0x00RRGGBB }.
function readFrame(file) {
  const b = fs.readFileSync(file);
  const [width, height, beeps] = [0, 4, 8].map((at) => b.readUInt32LE(at));
  return { width, height, beeps, at: (x, y) => b.readUInt32LE(12 + 4 * (y * width + x)) };
}

// Compares pixels (channels bytes each; the desktop's pixels enlarged by a whole scale) with a desktop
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

module.exports = { readFrame, difference };
