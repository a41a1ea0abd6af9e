/* The geometry of media on the sphere: where a pinned medium lies and where a ray meets it,
   the CSS transform that lays a page element onto its corners, and how loud a directional
   sound is and from which side for a view. */

import { apply3, dirFromPanTilt, mul3, rotX, rotY, rotZ, D2R, normalizePan } from './geometry.js';

/* Corners (top-left, top-right, bottom-left, bottom-right) of a pinned medium on the unit
   sphere's tangent plane: fov is its width in degrees seen from the centre, the height
   follows the picture's aspect (stretch widens it), rotx/roty/rotz turn it about its centre. */
export function pinnedCorners(m) {
  const hw = Math.tan(Math.max(0.1, Math.min(179, m.fov || 30)) * D2R / 2);
  const aspect = m.width > 0 && m.height > 0 ? m.height / m.width : 0.75;
  const hh = hw * aspect / (m.stretch > 0 ? m.stretch : 1);
  const local = mul3(mul3(rotZ(m.rotz || 0), rotY(m.roty || 0)), rotX(m.rotx || 0));
  const place = mul3(rotY(m.pan), rotX(m.tilt));
  return [[-hw, hh], [hw, hh], [-hw, -hh], [hw, -hh]].map(([x, y]) => {
    const v = apply3(local, [x, y, 0]);
    return apply3(place, [v[0], v[1], v[2] - 1]);
  });
}

/* Where a panorama direction meets a pinned medium: { u, v } in 0..1 or null. */
export function hitPinned(corners, d) {
  const [a, b, c] = corners;
  const ex = [b[0] - a[0], b[1] - a[1], b[2] - a[2]];
  const ey = [c[0] - a[0], c[1] - a[1], c[2] - a[2]];
  const n = [ex[1] * ey[2] - ex[2] * ey[1], ex[2] * ey[0] - ex[0] * ey[2], ex[0] * ey[1] - ex[1] * ey[0]];
  const dn = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
  if (Math.abs(dn) < 1e-9) return null;
  const t = (a[0] * n[0] + a[1] * n[1] + a[2] * n[2]) / dn;
  if (t <= 0) return null;
  const p = [d[0] * t - a[0], d[1] * t - a[1], d[2] * t - a[2]];
  const u = (p[0] * ex[0] + p[1] * ex[1] + p[2] * ex[2]) / (ex[0] ** 2 + ex[1] ** 2 + ex[2] ** 2);
  const v = (p[0] * ey[0] + p[1] * ey[1] + p[2] * ey[2]) / (ey[0] ** 2 + ey[1] ** 2 + ey[2] ** 2);
  return u >= 0 && u <= 1 && v >= 0 && v <= 1 ? { u, v } : null;
}

/* Volume share of a directional sound for a view direction (degrees). Inside the sound's
   area it is 1; over the field around it, it falls to the ambient level. */
export function directionalGain(s, pan, tilt) {
  const dp = Math.abs(normalizePan(pan - s.pan)), dt = Math.abs(tilt - s.tilt);
  let dist;
  if (s.mode === 3 || s.mode === 4) {
    dist = Math.max(dp - s.pansize / 2, dt - s.tiltsize / 2, 0);
  } else {
    const a = dirFromPanTilt(pan, tilt), b = dirFromPanTilt(s.pan, s.tilt);
    const ang = Math.acos(Math.max(-1, Math.min(1, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]))) / D2R;
    dist = Math.max(0, ang - s.pansize / 2);
  }
  const field = s.field > 0 ? s.field : 0;
  const inside = field > 0 ? Math.max(0, 1 - dist / field) : (dist > 0 ? 0 : 1);
  if (s.mode === 4 || s.mode === 6) return inside;
  return s.ambient + (1 - s.ambient) * inside;
}

/* Left-right balance (-1..1) of a sound at pan p for a view at pan. */
export function stereoPan(p, pan) {
  return Math.max(-1, Math.min(1, -Math.sin(normalizePan(p - pan) * D2R)));
}

/* CSS transform that puts a w x h box onto four screen points (top-left, top-right,
   bottom-left, bottom-right): the projective map of the unit square, scaled. */
export function homography(w, h, pts) {
  const [p0, p1, p2, p3] = pts;
  // Unit square corners (0,0), (1,0), (0,1), (1,1) to p0, p1, p2, p3.
  const dx1 = p1.x - p3.x, dx2 = p2.x - p3.x, dy1 = p1.y - p3.y, dy2 = p2.y - p3.y;
  const sx = p0.x - p1.x - p2.x + p3.x, sy = p0.y - p1.y - p2.y + p3.y;
  const den = dx1 * dy2 - dx2 * dy1 || 1e-12;
  const g = (sx * dy2 - dx2 * sy) / den, hh = (dx1 * sy - sx * dy1) / den;
  const a = p1.x - p0.x + g * p1.x, b = p2.x - p0.x + hh * p2.x, c = p0.x;
  const d = p1.y - p0.y + g * p1.y, e = p2.y - p0.y + hh * p2.y, f = p0.y;
  const m = [a / w, d / w, 0, g / w, b / h, e / h, 0, hh / h, 0, 0, 1, 0, c, f, 0, 1];
  return 'matrix3d(' + m.map((x) => x.toFixed(8)).join(',') + ')';
}
