import { test } from 'node:test';
import assert from 'node:assert/strict';
import { vrImageUrl, equirectQuads, pointerHits, videoEye } from '../../src/vrsession.js';
import { panTiltFromDir } from '../../src/geometry.js';

test('the VR image of a node: "tilevrurl" of cube faces, the tile pattern\'s "vr" face of multiresolution tiles', () => {
  const rows = [
    [{ kind: 'cube', vrUrl: 'tiles/node1_vr.jpg' }, 'tiles/node1_vr.jpg'],
    [{ kind: 'cube', vrUrl: '' }, ''],
    [{ kind: 'multires', tileUrl: 'tiles/n1/cf_%c/l_%l/c_%x/tile_%y.jpg' }, 'tiles/n1/cf_vr/l_0/c_0/tile_0.jpg'],
    [{ kind: 'multires', tileUrl: 'tiles/n1/%s_%r_%00x_%00y.jpg' }, 'tiles/n1/vr_0_000_000.jpg'],
    [{ kind: 'multires', flat: true, tileUrl: 'tiles/%c/%l.jpg' }, ''],
    [{ kind: 'none' }, ''],
    [null, ''],
  ];
  for (const [input, want] of rows) assert.equal(vrImageUrl(input), want, JSON.stringify(input));
});

test('the VR image\'s quads cover the sphere, column 0 at pan 180 (longitude -180) and row 0 at the zenith', () => {
  const quads = equirectQuads('t', 10);
  assert.equal(quads.length, 36 * 18);
  for (const q of [quads[0], quads[17 * 36 + 20], quads[9 * 36 + 18]]) {
    const [u0, v0, u1, v1] = q.uv;
    // Each corner sits where its picture coordinates say: u from longitude (-pan), v from tilt.
    const corners = [[u0, v0], [u1, v0], [u0, v1], [u1, v1]];
    q.p.forEach((p, i) => {
      const { pan, tilt } = panTiltFromDir(p);
      const [u, v] = corners[i];
      assert.ok(Math.abs(tilt - (90 - v * 180)) < 1e-9, 'tilt of corner ' + i);
      if (Math.abs(tilt) < 89.9) assert.ok(Math.abs((((-pan - (u * 360 - 180)) % 360) + 540) % 360 - 180) < 1e-9, 'pan of corner ' + i);
    });
  }
});

test('the pointer hits an object while the nearest element test lets it, else while it and its ancestors show', () => {
  const obj = (userData = {}, parent = null, visible = true) => ({ userData, parent, visible });
  const rows = [
    ['own test true', obj({ isVisible: () => true }), true],
    ['own test false', obj({ isVisible: () => false }), false],
    ['mesh in an element that shows', obj({}, obj({ isVisible: () => true })), true],
    ['mesh in an element that does not', obj({}, obj({ isVisible: () => false })), false],
    ['the nearest test answers for hidden groups above it', obj({}, obj({ isVisible: () => true }, obj({}, null, false))), true],
    ['no element: shows', obj({}, obj({}, obj())), true],
    ['no element: a parent is hidden', obj({}, obj({}, null, false)), false],
    ['no element: itself hidden', obj({}, null, false), false],
  ];
  for (const [name, o, want] of rows) assert.equal(pointerHits(o), want, name);
});

test('a video frame for a VR eye: the eye\'s off-centre frustum reaches the viewport\'s corners, a stereo frame\'s halves go to the eyes', () => {
  // An off-centre frustum as glFrustum makes it at near 1: left, right, bottom, top tangents.
  const frustum = (l, r, b, t, n = 0.1, f = 100) => [2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0,
    (r + l) / (r - l), (t + b) / (t - b), -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0];
  const I = [1, 0, 0, 0, 1, 0, 0, 0, 1];
  // The direction the per-pixel pass gives a viewport point (ndc), rectilinear at depth 1.
  const dirAt = (p, nx, ny) => [(nx * p.aspect + p.shift[0]) * p.a[1], (ny + p.shift[1]) * p.a[1], -1];
  const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 1e-9);
  for (const [l, r, b, t] of [[-1, 1, -1, 1], [-1.1, 0.8, -0.9, 1.2], [-0.6, 1.3, -1.4, 0.7]]) {
    const p = videoEye({ format: 'equirectangular', tex: 'T', bleed: 0, half: null }, { rot: I, P: frustum(l, r, b, t), eye: 0 });
    assert.equal(p.a[0], 4);
    assert.equal(p.mix, 0);
    for (const [nx, ny, want] of [[-1, -1, [l, b, -1]], [1, 1, [r, t, -1]], [-1, 1, [l, t, -1]], [0, 0, [(l + r) / 2, (b + t) / 2, -1]]]) {
      assert.ok(near(dirAt(p, nx, ny), want), [l, r, b, t] + ' at ' + [nx, ny] + ': ' + dirAt(p, nx, ny));
    }
  }
  const P = frustum(-1, 1, -1, 1);
  const top = [0, 1, 0, 0.5], bottom = [0, 1, 0.5, 0.5], leftHalf = [0, 0.5, 0, 1];
  const rows = [
    // [format, the eyes' parts of the frame, bleed, source, left eye's part, right eye's part]
    ['equirectangular', null, 0, 1, null, null],
    ['equirectangular', [top, bottom], 0, 1, top, bottom],
    ['equirectangular', [bottom, top], 0, 1, bottom, top],
    ['3x2', null, 0.03125, 2, null, null],
    ['3x2', [leftHalf, [0.5, 0.5, 0, 1]], 0.0625, 2, leftHalf, [0.5, 0.5, 0, 1]],
  ];
  for (const [format, halves, bleed, source, left, right] of rows) {
    const video = { format, tex: 'T', bleed, half: halves ? halves[0] : null, halves };
    const [a, c] = [0, 1].map((eye) => videoEye(video, { rot: I, P, eye }));
    assert.deepEqual([a.source, a.tex, a.bleed, a.half, c.half], [source, 'T', bleed, left, right], format + ' ' + JSON.stringify(halves));
  }
  // The eye's rotation (panorama to view) turns back into panorama directions.
  const yaw = [0, 0, -1, 0, 1, 0, 1, 0, 0];
  assert.deepEqual(videoEye({ format: '3x2', tex: 'T', bleed: 0, half: null }, { rot: yaw, P, eye: 0 }).inv, [0, 0, 1, 0, 1, 0, -1, 0, 0]);
});
