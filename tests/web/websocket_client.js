// SPDX-License-Identifier: MIT
// A minimal WebSocket client (RFC 6455) on node's own http, net and crypto modules, for talking to a
// browser's WebDriver BiDi endpoint on 127.0.0.1: text messages both ways, fragments joined, pings
// answered, close. Not a general client: no extensions, no TLS, no binary messages out.
'use strict';

const crypto = require('crypto');
const http = require('http');

const GUID = '258EAFA5-E914-47DA-95CA-C5AB0DC85B11';

class TWebSocket {
  // Connects to ws://HOST:PORT/PATH and answers the open socket.
  static connect(url) {
    const { hostname, port, pathname } = new URL(url);
    const key = crypto.randomBytes(16).toString('base64');
    return new Promise((resolve, reject) => {
      const request = http.request({
        host: hostname, port, path: pathname,
        headers: { Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Key': key, 'Sec-WebSocket-Version': '13' },
      });
      request.on('upgrade', (response, socket, head) => {
        const expected = crypto.createHash('sha1').update(key + GUID).digest('base64');
        if (response.headers['sec-websocket-accept'] !== expected) {
          socket.destroy();
          reject(new Error(`${url}: the server's handshake does not answer our key`));
          return;
        }
        resolve(new TWebSocket(socket, head));
      });
      request.on('response', (response) => reject(new Error(`${url}: answered ${response.statusCode}, not an upgrade`)));
      request.on('error', reject);
      request.end();
    });
  }

  constructor(socket, head) {
    this.socket = socket;
    this.onMessage = () => {};
    this.onClose = () => {};
    this.pending = Buffer.alloc(0);
    this.fragments = [];
    this.closed = false;
    socket.setNoDelay(true);
    socket.on('data', (chunk) => this.receive(chunk));
    socket.on('close', () => this.finish());
    socket.on('error', () => this.finish());
    if (head && head.length) this.receive(head);
  }

  send(text) { this.sendFrame(0x1, Buffer.from(text, 'utf8')); }

  close() {
    if (this.closed) return;
    this.sendFrame(0x8, Buffer.alloc(0));
    this.socket.end();
  }

  // Client frames are masked, as the protocol requires.
  sendFrame(opcode, payload) {
    if (this.closed) return;
    const length = payload.length;
    const header = length < 126 ? Buffer.alloc(2) : length < 0x10000 ? Buffer.alloc(4) : Buffer.alloc(10);
    header[0] = 0x80 | opcode;
    if (length < 126) {
      header[1] = 0x80 | length;
    } else if (length < 0x10000) {
      header[1] = 0x80 | 126;
      header.writeUInt16BE(length, 2);
    } else {
      header[1] = 0x80 | 127;
      header.writeBigUInt64BE(BigInt(length), 2);
    }
    const mask = crypto.randomBytes(4);
    const masked = Buffer.alloc(length);
    for (let i = 0; i < length; ++i) masked[i] = payload[i] ^ mask[i & 3];
    this.socket.write(Buffer.concat([header, mask, masked]));
  }

  receive(chunk) {
    this.pending = this.pending.length ? Buffer.concat([this.pending, chunk]) : chunk;
    for (;;) {
      const frame = this.takeFrame();
      if (!frame) return;
      this.handle(frame);
    }
  }

  // One whole frame from the front of what has arrived, or null while it is incomplete.
  takeFrame() {
    const b = this.pending;
    if (b.length < 2) return null;
    let length = b[1] & 0x7F, at = 2;
    if (length === 126) {
      if (b.length < 4) return null;
      length = b.readUInt16BE(2);
      at = 4;
    } else if (length === 127) {
      if (b.length < 10) return null;
      length = Number(b.readBigUInt64BE(2));
      at = 10;
    }
    const masked = (b[1] & 0x80) !== 0;
    const start = at + (masked ? 4 : 0);
    if (b.length < start + length) return null;
    let payload = b.subarray(start, start + length);
    if (masked) {
      const mask = b.subarray(at, at + 4);
      payload = Buffer.from(payload.map((byte, i) => byte ^ mask[i & 3]));
    }
    this.pending = b.subarray(start + length);
    return { fin: (b[0] & 0x80) !== 0, opcode: b[0] & 0x0F, payload };
  }

  handle({ fin, opcode, payload }) {
    if (opcode === 0x8) {
      this.close();
      this.finish();
    } else if (opcode === 0x9) {
      this.sendFrame(0xA, payload);
    } else if (opcode === 0x1 || opcode === 0x2 || opcode === 0x0) {
      this.fragments.push(payload);
      if (!fin) return;
      const whole = Buffer.concat(this.fragments);
      this.fragments = [];
      this.onMessage(whole.toString('utf8'));
    }
  }

  finish() {
    if (this.closed) return;
    this.closed = true;
    this.socket.destroy();
    this.onClose();
  }
}

module.exports = { TWebSocket };
