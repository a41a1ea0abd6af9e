/* View geometry: directions, rotations, field-of-view conversions, view limits, level choice
   and tile visibility. Angles are degrees at every interface; directions have x right, y up
   and look down -z at pan 0; a positive pan turns the view to the left, a positive tilt up. */

export const D2R = Math.PI / 180;
export const R2D = 180 / Math.PI;

export const FOV_VERTICAL = 0;
export const FOV_HORIZONTAL = 1;
export const FOV_DIAGONAL = 2;
export const FOV_MAX = 3;

export function normalizePan(p) {
  let x = ((p + 180) % 360 + 360) % 360 - 180;
  if (x === -180) x = 180;
  return x;
}

export function dirFromPanTilt(pan, tilt) {
  const p = pan * D2R;
  const t = tilt * D2R;
  return [-Math.sin(p) * Math.cos(t), Math.sin(t), -Math.cos(p) * Math.cos(t)];
}

export function panTiltFromDir(d) {
  const len = Math.hypot(d[0], d[1], d[2]) || 1;
  const tilt = Math.asin(Math.max(-1, Math.min(1, d[1] / len))) * R2D;
  const pan = Math.atan2(-d[0], -d[2]) * R2D;
  return { pan, tilt };
}

/* 3x3 matrices, row-major arrays of 9. */
export function rotX(deg) {
  const c = Math.cos(deg * D2R), s = Math.sin(deg * D2R);
  return [1, 0, 0, 0, c, -s, 0, s, c];
}
export function rotY(deg) {
  const c = Math.cos(deg * D2R), s = Math.sin(deg * D2R);
  return [c, 0, s, 0, 1, 0, -s, 0, c];
}
export function rotZ(deg) {
  const c = Math.cos(deg * D2R), s = Math.sin(deg * D2R);
  return [c, -s, 0, s, c, 0, 0, 0, 1];
}
export function mul3(a, b) {
  const r = new Array(9);
  for (let i = 0; i < 3; i++) {
    for (let j = 0; j < 3; j++) {
      r[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
    }
  }
  return r;
}
export function transpose3(m) {
  return [m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]];
}
export function apply3(m, v) {
  return [
    m[0] * v[0] + m[1] * v[1] + m[2] * v[2],
    m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
    m[6] * v[0] + m[7] * v[1] + m[8] * v[2],
  ];
}

/* Rotation that takes a panorama direction into view coordinates. The levelling of the input
   (roll and pitch) turns the panorama before the camera's pan, tilt and roll apply. */
export function viewRotation(pan, tilt, roll, levelRoll = 0, levelPitch = 0) {
  const camera = mul3(mul3(rotY(pan), rotX(tilt)), rotZ(roll));
  const level = mul3(rotZ(levelRoll), rotX(-levelPitch));
  return transpose3(mul3(level, camera));
}

/* Reference extent of the screen for a field-of-view mode (vertical uses the height). */
function modeExtent(mode, w, h) {
  switch (mode) {
    case FOV_HORIZONTAL: return w;
    case FOV_DIAGONAL: return Math.hypot(w, h);
    case FOV_MAX: return Math.max(w, h);
    default: return h;
  }
}

/* tan(half vertical fov) for a fov given in a mode. */
export function tanHalfV(fov, mode, w, h) {
  const ext = modeExtent(mode, w, h) || 1;
  return Math.tan(Math.min(fov, 179.9) * 0.5 * D2R) * (h / ext);
}

export function convertFov(fov, fromMode, toMode, w, h) {
  const t = tanHalfV(fov, fromMode, w, h);
  const ext = modeExtent(toMode, w, h) || 1;
  return 2 * Math.atan(t * ext / (h || 1)) * R2D;
}

/* Level choice: the smallest level whose pixel density at the face centre still reaches the
   screen's density, relaxed by the bias (in powers of two). levels are largest first; span is
   the extent of a level in units of the tangent plane (2 for a cube face). */
export function chooseLevel(levels, tanV, viewHeightCss, dpr, bias, biasHiDpi, span = 2) {
  if (!levels.length) return -1;
  const f = (viewHeightCss / 2) / Math.max(tanV, 1e-6);
  const b = dpr > 1 ? biasHiDpi : bias;
  const needed = f * dpr * Math.pow(2, -b);
  for (let i = levels.length - 1; i >= 0; i--) {
    if (levels[i].width / span >= needed) return i;
  }
  return 0;
}

/* Cube-face plane coordinates (a right, b down, both -1..1) to a panorama direction. */
export function faceDir(face, a, b) {
  switch (face % 6) {
    case 0: return [a, -b, -1];
    case 1: return [1, -b, a];
    case 2: return [-a, -b, 1];
    case 3: return [-1, -b, -a];
    case 4: return [a, 1, -b];
    default: return [a, -1, b];
  }
}

/* Inverse of faceDir: direction to { face, a, b } (ties go to the higher face number). */
export function dirToFace(d) {
  const [x, y, z] = d;
  let face = 0, a = 0, b = 0;
  const ax = Math.abs(x), ay = Math.abs(y), az = Math.abs(z);
  if (z < 0 && az >= ax && az >= ay) { face = 0; a = -x / z; b = y / z; }
  if (x >= 0 && ax >= ay && ax >= az) { face = 1; a = z / x; b = -y / x; }
  if (z >= 0 && az >= ax && az >= ay) { face = 2; a = -x / z; b = -y / z; }
  if (x <= 0 && ax >= ay && ax >= az) { face = 3; a = z / x; b = y / x; }
  if (y >= 0 && ay >= ax && ay >= az) { face = 4; a = x / y; b = -z / y; }
  if (y <= 0 && ay >= ax && ay >= az) { face = 5; a = -x / y; b = -z / y; }
  return { face, a, b };
}

function normalize(v) {
  const l = Math.hypot(v[0], v[1], v[2]) || 1;
  return [v[0] / l, v[1] / l, v[2] / l];
}

function angleBetween(a, b) {
  const d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return Math.acos(Math.max(-1, Math.min(1, d)));
}

/* Tiles of one level that can be seen, nearest the view centre first. point(face, u, v) gives
   the panorama-space point of level coordinates u, v (0..1) and locate(dir) the inverse
   ({ face, u, v } or null); rot is the viewRotation; the view is tanH x tanV half-extents.
   A tile counts as seen when a point of its outline or inside lies in the view (a little
   enlarged), or when the view centre or a view corner looks at it. */
export function visibleTiles(point, faces, width, height, tileSize, rot, tanH, tanV, locate = null) {
  const cols = Math.max(1, Math.ceil(width / tileSize));
  const rows = Math.max(1, Math.ceil(height / tileSize));
  const inv = transpose3(rot);
  const viewDirPano = apply3(inv, [0, 0, -1]);
  const mh = tanH * 1.04, mv = tanV * 1.04;
  const rays = [];
  if (locate) {
    for (const [sx, sy] of [[0, 0], [-1, -1], [1, -1], [-1, 1], [1, 1]]) {
      const hit = locate(apply3(inv, [sx * tanH, sy * tanV, -1]));
      if (hit) rays.push(hit);
    }
  }
  const out = [];
  const N = 2;
  for (let face = 0; face < faces; face++) {
    for (let y = 0; y < rows; y++) {
      for (let x = 0; x < cols; x++) {
        const u0 = (x * tileSize) / width, u1 = Math.min((x + 1) * tileSize, width) / width;
        const v0 = (y * tileSize) / height, v1 = Math.min((y + 1) * tileSize, height) / height;
        let seen = rays.some((r) => r.face === face && r.u >= u0 && r.u <= u1 && r.v >= v0 && r.v <= v1);
        for (let i = 0; i <= N && !seen; i++) {
          for (let j = 0; j <= N && !seen; j++) {
            const v = apply3(rot, point(face, u0 + (u1 - u0) * i / N, v0 + (v1 - v0) * j / N));
            if (v[2] < 0 && Math.abs(v[0] / -v[2]) <= mh && Math.abs(v[1] / -v[2]) <= mv) seen = true;
          }
        }
        if (!seen) continue;
        const c = normalize(point(face, (u0 + u1) / 2, (v0 + v1) / 2));
        out.push({ face, x, y, dist: angleBetween(c, viewDirPano) });
      }
    }
  }
  out.sort((p, q) => p.dist - q.dist);
  return out;
}

export function cubeLocate(d) {
  const r = dirToFace(d);
  return { face: r.face, u: (r.a + 1) / 2, v: (r.b + 1) / 2 };
}

export function cubePoint(face, u, v) {
  return faceDir(face, 2 * u - 1, 2 * v - 1);
}

export function visibleCubeTiles(levelWidth, tileSize, rot, tanH, tanV, faces = 6) {
  return visibleTiles(cubePoint, faces, levelWidth, levelWidth, tileSize, rot, tanH, tanV, cubeLocate);
}

/* Project a view-space direction to CSS pixels; null when it lies behind the viewer. */
export function projectView(v, w, h, tanH, tanV) {
  if (v[2] >= -1e-6) return null;
  const sx = (v[0] / -v[2]) / tanH;
  const sy = (v[1] / -v[2]) / tanV;
  return { x: (sx + 1) * 0.5 * w, y: (1 - sy) * 0.5 * h };
}

/* Screen point (CSS pixels) to a view-space direction. */
export function unprojectView(x, y, w, h, tanH, tanV) {
  const sx = (2 * x / w - 1) * tanH;
  const sy = (1 - 2 * y / h) * tanV;
  return normalize([sx, sy, -1]);
}

/* Field-of-view limits for the current viewer size, in the node's fov mode. The minimum in
   pixels means: one panorama pixel is shown at most this many screen pixels large. */
export function fovLimits(view, w, h, maxLevelDensity, dpr = 1) {
  const mode = view.fovMode;
  let minFov;
  if (view.min.fovPixel !== null && view.min.fovPixel !== undefined && maxLevelDensity > 0) {
    const t = (h * dpr / 2) / (view.min.fovPixel * maxLevelDensity);
    minFov = convertFov(2 * Math.atan(t) * R2D, FOV_VERTICAL, mode, w, h);
  } else {
    minFov = view.min.fov !== null && view.min.fov !== undefined ? view.min.fov : 5;
  }
  let maxFov = view.max.fov;
  // A rectilinear view cannot show 180 degrees in any direction.
  const maxV = convertFov(Math.min(170, convertFov(maxFov, mode, FOV_VERTICAL, w, h)), FOV_VERTICAL, mode, w, h);
  maxFov = Math.min(maxFov, maxV);
  const maxH = convertFov(maxFov, mode, FOV_HORIZONTAL, w, h);
  if (maxH > 170) maxFov = convertFov(170, FOV_HORIZONTAL, mode, w, h);
  if (view.max.scaleToFit) {
    const tiltRange = view.max.tilt - view.min.tilt;
    const panRange = view.max.pan - view.min.pan;
    if (tiltRange < 180 && tiltRange > 0) maxFov = Math.min(maxFov, convertFov(tiltRange, FOV_VERTICAL, mode, w, h));
    if (panRange < 360 && panRange > 0) maxFov = Math.min(maxFov, convertFov(panRange, FOV_HORIZONTAL, mode, w, h));
  }
  if (minFov > maxFov) minFov = maxFov;
  return { minFov, maxFov };
}

/* Keep pan, tilt and fov within the node's limits. A limited tilt or pan range keeps the edges
   of the view inside it; a full sphere only keeps the view centre inside. */
export function clampView(state, view, w, h, maxLevelDensity, dpr = 1) {
  const { minFov, maxFov } = fovLimits(view, w, h, maxLevelDensity, dpr);
  const fov = Math.max(minFov, Math.min(maxFov, state.fov));
  const vfov = convertFov(fov, view.fovMode, FOV_VERTICAL, w, h);
  const hfov = convertFov(fov, view.fovMode, FOV_HORIZONTAL, w, h);
  let tilt = state.tilt;
  const tMin = view.min.tilt, tMax = view.max.tilt;
  if (tMin > -90 || tMax < 90) {
    const lo = tMin + vfov / 2, hi = tMax - vfov / 2;
    tilt = lo > hi ? (tMin + tMax) / 2 : Math.max(lo, Math.min(hi, tilt));
  } else {
    tilt = Math.max(tMin, Math.min(tMax, tilt));
  }
  let pan = state.pan;
  const pMin = view.min.pan, pMax = view.max.pan;
  if (pMax - pMin < 360) {
    const mid = (pMin + pMax) / 2;
    let rel = normalizePan(pan - mid);
    const half = (pMax - pMin) / 2 - hfov / 2;
    rel = half < 0 ? 0 : Math.max(-half, Math.min(half, rel));
    pan = mid + rel;
  }
  return { pan, tilt, fov };
}
