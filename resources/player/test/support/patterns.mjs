/* The test patterns of the player's tours, as colours by viewing direction (x right, y up,
   -z ahead). halvora_player_fixtures paints the same patterns into the equirectangular
   images that the HTML5 writer turns into tours; make_fixtures.mjs paints them into its
   hand-made cube faces. */

/* Cube face plane coordinates (a right, b down, -1..1) to a direction: x right, y up, -z front. */
export function faceDirection(face, a, b) {
  switch (face) {
    case 0: return [a, -b, -1];
    case 1: return [1, -b, a];
    case 2: return [-a, -b, 1];
    case 3: return [-1, -b, -a];
    case 4: return [a, 1, -b];
    default: return [a, -1, b];
  }
}

const SECTOR_COLORS = [
  [230, 25, 75], [60, 180, 75], [255, 225, 25], [0, 130, 200],
  [245, 130, 48], [145, 30, 180], [70, 240, 240], [240, 50, 230],
];

const CAP_COLORS = [
  [[250, 250, 250], [200, 230, 250], [250, 220, 180], [210, 250, 210]],
  [[40, 40, 40], [110, 40, 40], [40, 110, 40], [40, 40, 110]],
];

/* Equirectangular pattern: eight longitude sectors of 45 degrees in the middle band; above 30
   and below -30 degrees of latitude four sectors of 90 degrees each (light above, dark below),
   so that the orientation of the top and bottom faces shows. */
export function equiColor(d) {
  const l = Math.hypot(d[0], d[1], d[2]);
  const lon = Math.atan2(d[0], -d[2]) * 180 / Math.PI;
  const lat = Math.asin(d[1] / l) * 180 / Math.PI;
  if (Math.abs(lat) > 30) return CAP_COLORS[lat > 0 ? 0 : 1][Math.min(3, Math.floor((lon + 180) / 90))];
  return SECTOR_COLORS[Math.min(7, Math.floor((lon + 180) / 45))];
}

/* Angular distance in degrees from the nearest edge of the equirectangular pattern. */
export function equiMargin(d) {
  const l = Math.hypot(d[0], d[1], d[2]);
  const lon = Math.atan2(d[0], -d[2]) * 180 / Math.PI;
  const lat = Math.asin(d[1] / l) * 180 / Math.PI;
  const m = Math.min(Math.abs(lat - 30), Math.abs(lat + 30));
  const w = Math.abs(lat) > 30 ? 90 : 45;
  const r = ((lon + 180) % w + w) % w;
  return Math.min(m, Math.min(r, w - r) * Math.cos(lat * Math.PI / 180));
}

const FACE_COLORS = [[220, 40, 40], [40, 200, 40], [40, 60, 220], [230, 220, 40], [40, 220, 220], [220, 40, 220]];
const QUADRANT_SCALE = [1.0, 0.75, 0.55, 0.35];

export function whichFace(d) {
  const [x, y, z] = d;
  const ax = Math.abs(x), ay = Math.abs(y), az = Math.abs(z);
  if (az >= ax && az >= ay) return z < 0 ? { face: 0, a: -x / z, b: y / z } : { face: 2, a: -x / z, b: -y / z };
  if (ax >= ay) return x > 0 ? { face: 1, a: z / x, b: -y / x } : { face: 3, a: z / x, b: y / x };
  return y > 0 ? { face: 4, a: x / y, b: -z / y } : { face: 5, a: -x / y, b: -z / y };
}

/* Cube pattern: one colour per face, darker per quadrant (top-left brightest). */
export function cubeColor(d) {
  const { face, a, b } = whichFace(d);
  const q = (a < 0 ? 0 : 1) + (b < 0 ? 0 : 2);
  return FACE_COLORS[face].map((c) => Math.round(c * QUADRANT_SCALE[q]));
}

/* Distance (in face units) of a direction from the nearest face or quadrant edge. */
export function cubeMargin(d) {
  const { a, b } = whichFace(d);
  return Math.min(Math.abs(a), Math.abs(b), 1 - Math.abs(a), 1 - Math.abs(b));
}
