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

/* The sides of a view (tanH x tanV half-extents mh, mv) that panorama point p lies beyond,
   one bit each, and the bit 1 when it lies behind the viewer. */
function sidesOutside(p, rot, mh, mv) {
  const vx = rot[0] * p[0] + rot[1] * p[1] + rot[2] * p[2];
  const vy = rot[3] * p[0] + rot[4] * p[1] + rot[5] * p[2];
  const vz = rot[6] * p[0] + rot[7] * p[1] + rot[8] * p[2];
  return (vz >= 0 ? 1 : 0) | (vx > -mh * vz ? 2 : 0) | (-vx > -mh * vz ? 4 : 0) | (vy > -mv * vz ? 8 : 0) | (-vy > -mv * vz ? 16 : 0);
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
    // This runs for every tile of a level in every frame, so a face wholly outside the view
    // skips the tests of its tiles' points: points are linear in u and v on a face, so when
    // its four corners lie beyond one side of the (enlarged) view or behind it, so does
    // every point of it.
    const outside = (sidesOutside(point(face, 0, 0), rot, mh, mv) & sidesOutside(point(face, 1, 0), rot, mh, mv) &
      sidesOutside(point(face, 0, 1), rot, mh, mv) & sidesOutside(point(face, 1, 1), rot, mh, mv)) !== 0;
    for (let y = 0; y < rows; y++) {
      for (let x = 0; x < cols; x++) {
        const u0 = (x * tileSize) / width, u1 = Math.min((x + 1) * tileSize, width) / width;
        const v0 = (y * tileSize) / height, v1 = Math.min((y + 1) * tileSize, height) / height;
        let seen = false;
        for (const r of rays) if (r.face === face && r.u >= u0 && r.u <= u1 && r.v >= v0 && r.v <= v1) { seen = true; break; }
        if (outside && !seen) continue;
        // The rotation is applied in place rather than through apply3, sparing the garbage collector.
        for (let i = 0; i <= N && !seen; i++) {
          for (let j = 0; j <= N && !seen; j++) {
            const p = point(face, u0 + (u1 - u0) * i / N, v0 + (v1 - v0) * j / N);
            const vz = rot[6] * p[0] + rot[7] * p[1] + rot[8] * p[2];
            if (vz >= 0) continue;
            const vx = rot[0] * p[0] + rot[1] * p[1] + rot[2] * p[2];
            const vy = rot[3] * p[0] + rot[4] * p[1] + rot[5] * p[2];
            if (Math.abs(vx / -vz) <= mh && Math.abs(vy / -vz) <= mv) seen = true;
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
export function fovLimits(view, w, h, maxLevelDensity, dpr = 1, projections = [4]) {
  const mode = view.fovMode;
  let minFov;
  const pixelLimited = view.min.fovPixel !== null && view.min.fovPixel !== undefined && maxLevelDensity > 0;
  if (pixelLimited) {
    const t = (h * dpr / 2) / (view.min.fovPixel * maxLevelDensity);
    minFov = convertFov(2 * Math.atan(t) * R2D, FOV_VERTICAL, mode, w, h);
  } else {
    minFov = view.min.fov !== null && view.min.fov !== undefined ? view.min.fov : 5;
  }
  // While a projection blend runs the larger maximum of both holds.
  let maxFov = 0;
  for (const p of projections) maxFov = Math.max(maxFov, projectionMaxFov(view, w, h, p));
  if (pixelLimited) {
    // A small picture on a large screen would put the pixel limit at or above the start view,
    // leaving nothing to zoom: the limit then gives way to a quarter inside the start.
    const start = view.start && view.start.fov > 0 ? Math.min(view.start.fov, maxFov) : maxFov;
    minFov = Math.min(minFov, start * 0.75);
  }
  if (minFov > maxFov) minFov = maxFov;
  return { minFov, maxFov };
}

function projectionMaxFov(view, w, h, p) {
  const mode = view.fovMode;
  if (p === PROJ_STEREOGRAPHIC || p === PROJ_FISHEYE) {
    const m = p === PROJ_STEREOGRAPHIC ? view.max.fovStereographic : view.max.fovFisheye;
    // The whole sphere fits at most once into the smaller side.
    const capV = convertFovP(p, 360, FOV_VERTICAL, mode, w, h), capH = convertFovP(p, 360, FOV_HORIZONTAL, mode, w, h);
    return Math.min(m, capV, capH, projectionFovCap(p));
  }
  if (p === PROJ_EQUIRECTANGULAR) {
    // Pole to pole over the height, all the way round over the width.
    return Math.min(convertFovP(p, 180, FOV_VERTICAL, mode, w, h), convertFovP(p, 360, FOV_HORIZONTAL, mode, w, h));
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
  return maxFov;
}

/* Keep pan, tilt and fov within the node's limits. A limited tilt or pan range keeps the edges
   of the view inside it; a full sphere only keeps the view centre inside. */
export function clampView(state, view, w, h, maxLevelDensity, dpr = 1, projections = [4]) {
  const { minFov, maxFov } = fovLimits(view, w, h, maxLevelDensity, dpr, projections);
  const fov = Math.max(minFov, Math.min(maxFov, state.fov));
  const p = projections[0];
  const vfov = Math.min(180, convertFovP(p, fov, view.fovMode, FOV_VERTICAL, w, h));
  const hfov = Math.min(360, convertFovP(p, fov, view.fovMode, FOV_HORIZONTAL, w, h));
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

/* Projections, by the codes of the tour document. Each maps the angle off the view axis to a
   radius on the screen plane (in units where the screen's half height is the projection's
   scale of half the vertical field of view); equirectangular maps pan and tilt offsets
   linearly instead. */
export const PROJ_EQUIRECTANGULAR = 1;
export const PROJ_RECTILINEAR = 4;
export const PROJ_STEREOGRAPHIC = 9;
export const PROJ_FISHEYE = 12;
export const PROJECTIONS = [PROJ_EQUIRECTANGULAR, PROJ_RECTILINEAR, PROJ_STEREOGRAPHIC, PROJ_FISHEYE];

export function isProjection(p) {
  return PROJECTIONS.includes(p);
}

export function projRadius(p, theta) {
  switch (p) {
    case PROJ_STEREOGRAPHIC: return 2 * Math.tan(theta / 2);
    case PROJ_FISHEYE: case PROJ_EQUIRECTANGULAR: return theta;
    default: return Math.tan(theta);
  }
}

export function projAngle(p, r) {
  switch (p) {
    case PROJ_STEREOGRAPHIC: return 2 * Math.atan(r / 2);
    case PROJ_FISHEYE: case PROJ_EQUIRECTANGULAR: return r;
    default: return Math.atan(r);
  }
}

/* The largest field of view (degrees, over the reference extent) a projection can show. */
export function projectionFovCap(p) {
  switch (p) {
    case PROJ_STEREOGRAPHIC: return 355;
    case PROJ_FISHEYE: return 360;
    case PROJ_EQUIRECTANGULAR: return 360;
    default: return 179.9;
  }
}

/* The screen plane's half height for a fov given in a mode (the analogue of tanHalfV). */
export function viewScale(p, fov, mode, w, h) {
  const ext = modeExtent(mode, w, h) || 1;
  const half = Math.min(fov, projectionFovCap(p)) * 0.5 * D2R;
  return projRadius(p, half) * (h / ext);
}

export function convertFovP(p, fov, fromMode, toMode, w, h) {
  if (p === PROJ_RECTILINEAR || !isProjection(p)) return convertFov(fov, fromMode, toMode, w, h);
  const k = viewScale(p, fov, fromMode, w, h);
  const ext = modeExtent(toMode, w, h) || 1;
  return 2 * projAngle(p, k * ext / (h || 1)) * R2D;
}

/* Project a view-space direction to CSS pixels under a projection: k is the screen's half
   height in the projection's units, rot the view rotation (for equirectangular, which works
   on pan and tilt of the panorama direction), pan and tilt the view's. Null when the
   direction cannot be shown. */
export function projectAs(p, v, w, h, k, view) {
  const aspect = w / h;
  if (p === PROJ_RECTILINEAR || !isProjection(p)) return projectView(v, w, h, k * aspect, k);
  let sx, sy;
  if (p === PROJ_EQUIRECTANGULAR) {
    const d = apply3(view.flat, apply3(transpose3(view.rot), v));
    const len = Math.hypot(d[0], d[1], d[2]) || 1;
    const lat = Math.asin(Math.max(-1, Math.min(1, d[1] / len)));
    const lon = Math.atan2(d[0], -d[2]);
    sx = lon / k;
    sy = (lat - view.tilt * D2R) / k;
  } else {
    const len = Math.hypot(v[0], v[1], v[2]) || 1;
    const theta = Math.acos(Math.max(-1, Math.min(1, -v[2] / len)));
    if (theta > Math.PI * 0.995) return null;
    const r = projRadius(p, theta);
    const q = Math.hypot(v[0], v[1]);
    if (q < 1e-12) { sx = 0; sy = 0; } else { sx = (r * v[0] / q) / k; sy = (r * v[1] / q) / k; }
  }
  return { x: (sx / aspect + 1) * 0.5 * w, y: (1 - sy) * 0.5 * h };
}

/* Screen point (CSS pixels) to a panorama direction under a projection; null outside the
   projection's picture. inv is the view-to-panorama rotation, view as for projectAs. */
export function unprojectAs(p, x, y, w, h, k, inv, view) {
  const aspect = w / h;
  const sx = (2 * x / w - 1) * aspect, sy = 1 - 2 * y / h;
  if (p === PROJ_RECTILINEAR || !isProjection(p)) return apply3(inv, normalize([sx * k, sy * k, -1]));
  if (p === PROJ_EQUIRECTANGULAR) {
    const lon = sx * k, lat = view.tilt * D2R + sy * k;
    if (Math.abs(lat) > Math.PI / 2) return null;
    return apply3(transpose3(view.flat), [Math.sin(lon) * Math.cos(lat), Math.sin(lat), -Math.cos(lon) * Math.cos(lat)]);
  }
  const r = Math.hypot(sx, sy) * k;
  const theta = projAngle(p, r);
  if (theta > Math.PI) return null;
  const q = Math.hypot(sx, sy) || 1;
  const s = Math.sin(theta);
  return apply3(inv, [s * sx / q, s * sy / q, -Math.cos(theta)]);
}

/* Cube map faces in WebGL's order (+x, -x, +y, -y, +z, -z): the rotation that makes a
   90-degree view show the face so that framebuffer pixels land where texture lookups with
   panorama directions read them. Rows: the face's s axis, t axis, and minus its centre. */
export const CUBE_MAP_FACES = [
  [[1, 0, 0], [0, 0, -1], [0, -1, 0]],
  [[-1, 0, 0], [0, 0, 1], [0, -1, 0]],
  [[0, 1, 0], [1, 0, 0], [0, 0, 1]],
  [[0, -1, 0], [1, 0, 0], [0, 0, -1]],
  [[0, 0, 1], [1, 0, 0], [0, -1, 0]],
  [[0, 0, -1], [-1, 0, 0], [0, -1, 0]],
].map(([c, s, t]) => [s[0], s[1], s[2], t[0], t[1], t[2], -c[0], -c[1], -c[2]]);

/* The fov (in a mode) whose screen half height is k in a projection's units. */
export function fovFromScale(p, k, mode, w, h) {
  const ext = modeExtent(mode, w, h) || 1;
  return 2 * projAngle(p, k * ext / (h || 1)) * R2D;
}
