// Reads the 8-bit RGB and RGBA PNG files velorin-capture writes (non-interlaced, any row filter)
// into RGBA pixels, so that the browser's frames can be compared with them byte for byte, and writes
// RGBA pixels as PNG (a frame that differs, for a look).
'use strict';
const fs = require('fs');
const zlib = require('zlib');

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

function readPng(path) {
  const file = fs.readFileSync(path);
  if (file.readUInt32BE(0) !== 0x89504e47) throw new Error(path + ': not a PNG file');
  let offset = 8, width = 0, height = 0, colourType = 0;
  const data = [];
  while (offset < file.length) {
    const length = file.readUInt32BE(offset);
    const type = file.toString('latin1', offset + 4, offset + 8);
    const body = file.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      colourType = body[9];
      if (body[8] !== 8 || (colourType !== 2 && colourType !== 6) || body[12] !== 0)
        throw new Error(path + ': only 8-bit, non-interlaced RGB or RGBA is read');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const channels = colourType === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const source = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = rows.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : null;
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? row[x - channels] : 0;
      const b = above ? above[x] : 0;
      const c = above && x >= channels ? above[x - channels] : 0;
      const predictors = [0, a, b, (a + b) >> 1, paeth(a, b, c)];
      if (filter > 4) throw new Error(path + ': unknown row filter ' + filter);
      row[x] = (source[x] + predictors[filter]) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < 3; ++k) rgba[i * 4 + k] = rows[i * channels + k];
    rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return {width, height, rgba};
}

// The measures of the rasteriser comparison: per pixel the largest of its three channel differences
// (alpha is ignored: the canvas is opaque and the capture's RGB has none), in 1/255 steps; their
// 99.9th percentile and largest value, and the mean over every channel.
function compareRgba(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    return {channelMean: Infinity, percentile999: Infinity, largest: Infinity, sizeMismatch: true};
  const pixels = a.width * a.height;
  const errors = new Int32Array(pixels);
  let sum = 0;
  for (let i = 0; i < pixels; ++i) {
    let e = 0;
    for (let k = 0; k < 3; ++k) {
      const d = Math.abs(a.rgba[i * 4 + k] - b.rgba[i * 4 + k]);
      sum += d;
      if (d > e) e = d;
    }
    errors[i] = e;
  }
  errors.sort();
  return {
    channelMean: sum / (pixels * 3),
    percentile999: errors[Math.min(pixels - 1, Math.floor(pixels * 999 / 1000))],
    largest: errors[pixels - 1]
  };
}

const kCrcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = kCrcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

function writePng(path, {width, height, rgba}) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 6;
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  fs.writeFileSync(path, Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                                        chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(rows)),
                                        chunk('IEND', Buffer.alloc(0))]));
}

module.exports = {readPng, writePng, compareRgba};
