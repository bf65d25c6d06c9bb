// Pictures for the browser test: netpbm P4 and PNG files read into one shape, and the
// comparison that names what differs.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

// { width, height, lit }: lit holds one 0 or 1 a pixel, row by row.
export function readPbm(path) {
  const bytes = readFileSync(path);
  const header = bytes.toString('latin1', 0, 64).match(/^P4\s+(\d+)\s+(\d+)\s/);
  if (!header) {
    throw new Error(`${path} is not a P4 picture`);
  }
  const width = Number(header[1]);
  const height = Number(header[2]);
  const rowBytes = Math.ceil(width / 8);
  const raster = bytes.subarray(header[0].length);
  if (raster.length < rowBytes * height) {
    throw new Error(`${path} is cut short`);
  }
  const lit = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      // PBM's 1 is black: a lit (white) pixel is a 0 bit.
      lit[y * width + x] = (raster[y * rowBytes + (x >> 3)] >> (7 - (x & 7))) & 1 ? 0 : 1;
    }
  }
  return { width, height, lit };
}

function paeth(left, up, upLeft) {
  const estimate = left + up - upLeft;
  const toLeft = Math.abs(estimate - left);
  const toUp = Math.abs(estimate - up);
  const toUpLeft = Math.abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) {
    return left;
  }
  return toUp <= toUpLeft ? up : upLeft;
}

// { width, height, rgba } of an 8-bit, non-interlaced grey, grey-alpha, RGB or RGBA PNG: what
// both the desktop's writer and the browser's canvas produce.
export function readPng(bytes) {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10];
  if (!signature.every((value, i) => bytes[i] === value)) {
    throw new Error('not a PNG file');
  }
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0) {
        throw new Error(`unsupported PNG (depth ${depth}, colour ${colour}, interlace ${interlace})`);
      }
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = new Uint8Array(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const source = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? rows[y * stride + i - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      const predictor = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      rows[y * stride + i] = (source[i] + predictor) & 255;
    }
  }
  const rgba = new Uint8Array(width * height * 4);
  for (let p = 0; p < width * height; ++p) {
    const pixel = rows.subarray(p * channels, (p + 1) * channels);
    const [r, g, b] = channels >= 3 ? pixel : [pixel[0], pixel[0], pixel[0]];
    const a = channels === 4 ? pixel[3] : channels === 2 ? pixel[1] : 255;
    rgba.set([r, g, b, a], p * 4);
  }
  return { width, height, rgba };
}

// Empty when equal; else the size mismatch, or the count of differing pixels and their box.
export function difference(expected, actual, valuesPerPixel = 1) {
  if (expected.width !== actual.width || expected.height !== actual.height) {
    return `size ${actual.width} x ${actual.height}, expected ${expected.width} x ${expected.height}`;
  }
  const a = expected.lit ?? expected.rgba;
  const b = actual.lit ?? actual.rgba;
  let count = 0;
  let box = null;
  for (let p = 0; p < expected.width * expected.height; ++p) {
    let same = true;
    for (let c = 0; c < valuesPerPixel; ++c) {
      same &&= a[p * valuesPerPixel + c] === b[p * valuesPerPixel + c];
    }
    if (!same) {
      const x = p % expected.width;
      const y = Math.floor(p / expected.width);
      ++count;
      box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)]
        : [x, y, x, y];
    }
  }
  return count === 0 ? '' : `${count} pixels differ, within (${box[0]}, ${box[1]}) - (${box[2]}, ${box[3]})`;
}
