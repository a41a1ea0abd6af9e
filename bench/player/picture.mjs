/* The benchmark's picture: an equirectangular image of the cube-face pattern (a colour per cube
   face, darker per quadrant of the face), every pixel darkened by up to a fifth by a fixed hash
   so that tiles compress like photographs, as the player fixtures' grained pattern; and the
   same picture as six cube faces for the viewers that read cube tiles. A face pixel takes the
   colour of the equirectangular pixel its direction falls in (nearest neighbour), so the faces
   show exactly the pixels of the picture. Both are written as binary PPM, which vips reads. */
import { openSync, writeSync, closeSync } from 'node:fs';

const FACES = [[220, 40, 40], [40, 200, 40], [40, 60, 220], [230, 220, 40], [40, 220, 220], [220, 40, 220]];
const QUADRANT = [1.0, 0.75, 0.55, 0.35];

/* The pattern's colour for a direction (x right, y up, -z ahead), into out[0..2]. */
function faceColour(x, y, z, out) {
  const ax = Math.abs(x), ay = Math.abs(y), az = Math.abs(z);
  let face, a, b;
  if (az >= ax && az >= ay) {
    face = z < 0 ? 0 : 2;
    a = -x / z;
    b = z < 0 ? y / z : -y / z;
  } else if (ax >= ay) {
    face = x > 0 ? 1 : 3;
    a = z / x;
    b = x > 0 ? -y / x : y / x;
  } else {
    face = y > 0 ? 4 : 5;
    a = y > 0 ? x / y : -x / y;
    b = -z / y;
  }
  const k = QUADRANT[(a < 0 ? 0 : 1) + (b < 0 ? 0 : 2)];
  const c = FACES[face];
  out[0] = Math.round(c[0] * k); out[1] = Math.round(c[1] * k); out[2] = Math.round(c[2] * k);
}

/* Pixel (px, py) of the equirectangular picture of width w into buf at o. */
function equiPixel(px, py, w, buf, o, tmp) {
  const h = w / 2;
  const lat = Math.PI / 2 - (py + 0.5) / h * Math.PI;
  const lon = (px + 0.5) / w * 2 * Math.PI - Math.PI;
  faceColour(Math.cos(lat) * Math.sin(lon), Math.sin(lat), -Math.cos(lat) * Math.cos(lon), tmp);
  const hash = (Math.imul(px, 73856093) ^ Math.imul(py, 19349663)) >>> 0;
  const g = 0.8 + 0.2 * (Math.imul(hash, 2654435761) >>> 24) / 255;
  buf[o] = (tmp[0] * g) | 0; buf[o + 1] = (tmp[1] * g) | 0; buf[o + 2] = (tmp[2] * g) | 0;
}

function writePpm(path, w, h, row) {
  const fd = openSync(path, 'w');
  writeSync(fd, Buffer.from('P6\n' + w + ' ' + h + '\n255\n'));
  const line = Buffer.alloc(w * 3);
  for (let y = 0; y < h; y++) {
    row(y, line);
    writeSync(fd, line);
  }
  closeSync(fd);
}

export function writeEquirect(path, width) {
  const tmp = [0, 0, 0];
  writePpm(path, width, width / 2, (y, line) => { for (let x = 0; x < width; x++) equiPixel(x, y, width, line, x * 3, tmp); });
}

/* Direction of face point (a, b), both -1..1 from left and top, on the faces front, right,
   back, left, up, down (as the viewers name them: f r b l u d). */
const FACE_DIRS = {
  f: (a, b) => [a, -b, -1],
  r: (a, b) => [1, -b, a],
  b: (a, b) => [-a, -b, 1],
  l: (a, b) => [-1, -b, -a],
  u: (a, b) => [a, 1, -b],
  d: (a, b) => [a, -1, b],
};

/* One face of the picture of width `width`, `size` pixels square. */
export function writeFace(path, face, size, width) {
  const tmp = [0, 0, 0];
  const h = width / 2;
  const dir = FACE_DIRS[face];
  writePpm(path, size, size, (y, line) => {
    const b = (y + 0.5) / size * 2 - 1;
    for (let x = 0; x < size; x++) {
      const [dx, dy, dz] = dir((x + 0.5) / size * 2 - 1, b);
      const lon = Math.atan2(dx, -dz), lat = Math.atan2(dy, Math.hypot(dx, dz));
      const px = Math.min(width - 1, Math.floor((lon + Math.PI) / (2 * Math.PI) * width));
      const py = Math.min(h - 1, Math.floor((Math.PI / 2 - lat) / Math.PI * h));
      equiPixel(px, py, width, line, x * 3, tmp);
    }
  });
}

export const FACE_NAMES = Object.keys(FACE_DIRS);
