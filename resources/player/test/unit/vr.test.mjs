import { test } from 'node:test';
import assert from 'node:assert/strict';
import { vrImageUrl, equirectQuads, pointerHits } from '../../src/vr.js';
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
