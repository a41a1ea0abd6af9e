import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  dirFromPanTilt, panTiltFromDir, viewRotation, apply3, projectView, unprojectView, convertFov, tanHalfV,
  chooseLevel, clampView, faceDir, dirToFace, visibleCubeTiles, normalizePan, fovLimits, cubePoint, CUBE_MAP_FACES,
} from '../../src/geometry.js';
import { expandPattern, tileUrl, previewStripUrl } from '../../src/pattern.js';

const near = (a, b, eps = 1e-6) => assert.ok(Math.abs(a - b) < eps, a + ' != ' + b);

test('pan turns the view to the left, tilt up; the view direction lands in the screen centre', () => {
  const d = dirFromPanTilt(90, 0);
  near(d[0], -1); near(d[2], 0);
  near(dirFromPanTilt(0, 90)[1], 1);
  for (const [p, t] of [[0, 0], [30, 10], [-120, -40], [179, 80]]) {
    const back = panTiltFromDir(dirFromPanTilt(p, t));
    near(back.pan, p); near(back.tilt, t);
    const v = apply3(viewRotation(p, t, 0), dirFromPanTilt(p, t));
    const s = projectView(v, 800, 600, 1, 0.75);
    near(s.x, 400); near(s.y, 300);
  }
  // A point 10 degrees more to the left shows left of the centre, one above shows higher.
  const rot = viewRotation(20, 0, 0);
  assert.ok(projectView(apply3(rot, dirFromPanTilt(30, 0)), 800, 600, 1, 0.75).x < 400);
  assert.ok(projectView(apply3(rot, dirFromPanTilt(20, 10)), 800, 600, 1, 0.75).y < 300);
  assert.equal(projectView(apply3(rot, dirFromPanTilt(200, 0)), 800, 600, 1, 0.75), null, 'behind the viewer');
  const u = unprojectView(800, 300, 800, 600, 1, 0.75);
  near(Math.atan2(u[0], -u[2]) * 180 / Math.PI, 45);
});

test('levelling pitch turns the panorama', () => {
  // With a levelling pitch the horizon of the image is no longer at tilt 0 of the view.
  const flat = apply3(viewRotation(0, 0, 0, 0, 0), dirFromPanTilt(0, 0));
  const levelled = apply3(viewRotation(0, 0, 0, 0, 10), dirFromPanTilt(0, 0));
  near(flat[1], 0);
  assert.ok(Math.abs(levelled[1]) > 0.1);
});

test('field of view modes convert through the viewer size', () => {
  near(convertFov(90, 0, 0, 800, 600), 90);
  near(convertFov(90, 0, 1, 800, 600), 2 * Math.atan(4 / 3) * 180 / Math.PI);
  near(convertFov(convertFov(70, 2, 0, 1000, 500), 0, 2, 1000, 500), 70);
  near(tanHalfV(90, 1, 800, 600), 0.75);
  near(tanHalfV(90, 3, 600, 800), 1);
});

test('level choice follows the pixel density and the biases', () => {
  const levels = [{ width: 4096 }, { width: 2048 }, { width: 1024 }, { width: 512 }, { width: 256 }];
  // 600 px high, 90 degrees: 300 px per tangent unit, times 2^-0.4 = 227 needed; 512/2 = 256.
  assert.equal(chooseLevel(levels, 1, 600, 1, 0.4, 1), 3);
  // Zoomed in four times: 1200 per unit, 909 needed -> 2048 (1024 per unit).
  assert.equal(chooseLevel(levels, 0.25, 600, 1, 0.4, 1), 1);
  // No bias: 1200 needed -> 4096.
  assert.equal(chooseLevel(levels, 0.25, 600, 1, 0, 1), 0);
  // A hi-dpi screen uses its own bias: 2 * 300 * 2^-1 = 300 -> 1024.
  assert.equal(chooseLevel(levels, 1, 600, 2, 0.4, 1), 2);
  // Beyond the largest level the largest is used; a very wide view takes the smallest.
  assert.equal(chooseLevel(levels, 0.01, 600, 1, 0.4, 1), 0);
  assert.equal(chooseLevel(levels, 20, 600, 1, 0.4, 1), 4);
});

test('cube faces: directions and back, visible tiles nearest the centre first', () => {
  for (let f = 0; f < 6; f++) {
    for (const [a, b] of [[0.3, -0.6], [-0.9, 0.2]]) {
      const r = dirToFace(faceDir(f, a, b));
      assert.equal(r.face, f); near(r.a, a); near(r.b, b);
    }
  }
  // The top of the front face touches the bottom of the up face.
  const e = dirToFace(faceDir(4, 0.2, 0.999));
  assert.equal(e.face, 4);
  near(faceDir(0, 0.2, -1)[1], faceDir(4, 0.2, 1)[1]);
  const tiles = visibleCubeTiles(1024, 256, viewRotation(0, 0, 0), 0.2, 0.15);
  assert.ok(tiles.length > 0 && tiles.every((t) => t.face === 0), 'a narrow front view needs the front face only');
  assert.ok([1, 2].includes(tiles[0].x) && [1, 2].includes(tiles[0].y), 'the first tile is a central one');
  const wide = visibleCubeTiles(512, 256, viewRotation(45, 0, 0), 1.2, 0.9);
  assert.ok(wide.some((t) => t.face === 0) && wide.some((t) => t.face === 3) && !wide.some((t) => t.face === 1));
});

test('visible tiles hold every tile with a point in the view, whichever faces the view spans', () => {
  // [name, pan, tilt, roll, tanH, tanV, level width]; the rotation is given for the cube map's faces.
  const cases = [
    ['narrow, ahead', 0, 0, 0, 0.2, 0.15, 2048],
    ['narrow, on a face edge', 45, 0, 0, 0.1, 0.08, 2048],
    ['three faces meet', 45, 35.26, 0, 0.3, 0.2, 1024],
    ['straight up, rolled', 10, 90, 30, 0.5, 0.3, 1024],
    ['straight down', -120, -90, 0, 0.8, 0.45, 1024],
    ['behind, rolled', 180, 10, -25, 0.6, 0.4, 2560],
    ['wide', 30, -20, 0, 3.0, 1.7, 1024],
    ['very wide, looking down', 20, -60, 0, 6.0, 3.4, 1024],
    ['a cube map face', 0, 0, 0, 1, 1, 2560],
  ];
  const T = 510;
  for (const [name, pan, tilt, roll, tanH, tanV, width] of cases) {
    const rot = name === 'a cube map face' ? CUBE_MAP_FACES[3] : viewRotation(pan, tilt, roll);
    const got = new Set(visibleCubeTiles(width, T, rot, tanH, tanV).map((t) => t.face + '/' + t.x + '/' + t.y));
    const n = Math.ceil(width / T), S = 12;
    let shown = 0;
    for (let f = 0; f < 6; f++) {
      for (let y = 0; y < n; y++) {
        for (let x = 0; x < n; x++) {
          const u0 = x * T / width, u1 = Math.min(1, (x + 1) * T / width), v0 = y * T / width, v1 = Math.min(1, (y + 1) * T / width);
          let inView = false;
          for (let i = 0; i <= S && !inView; i++) {
            for (let j = 0; j <= S && !inView; j++) {
              const v = apply3(rot, cubePoint(f, u0 + (u1 - u0) * i / S, v0 + (v1 - v0) * j / S));
              inView = v[2] < 0 && Math.abs(v[0] / v[2]) < tanH && Math.abs(v[1] / v[2]) < tanV;
            }
          }
          if (!inView) continue;
          shown++;
          assert.ok(got.has(f + '/' + x + '/' + y), name + ': tile ' + f + '/' + x + '/' + y + ' is seen but missing');
        }
      }
    }
    assert.ok(shown > 0 && got.size < 6 * n * n + 1, name);
  }
});

test('view limits: fov range, limited tilt keeps the edges inside, limited pan', () => {
  const view = { fovMode: 0, min: { pan: 0, tilt: -45, fov: null, fovPixel: 2 }, max: { pan: 360, tilt: 45, fov: 100, scaleToFit: true } };
  let c = clampView({ pan: 400, tilt: 80, fov: 60 }, view, 800, 600, 512, 1);
  near(c.tilt, 45 - 30);
  near(c.pan, 400);
  c = clampView({ pan: 0, tilt: 0, fov: 150 }, view, 800, 600, 512, 1);
  near(c.fov, 90, 1e-9);
  const lim = fovLimits(view, 800, 600, 512, 1);
  // One pixel of the largest level (512 per tangent unit) at most 2 screen pixels: tan = 300/1024.
  near(lim.minFov, 2 * Math.atan(300 / 1024) * 180 / Math.PI);
  const partial = { fovMode: 0, min: { pan: -60, tilt: -90, fov: 10, fovPixel: null }, max: { pan: 60, tilt: 90, fov: 90, scaleToFit: true } };
  c = clampView({ pan: 100, tilt: 0, fov: 60 }, partial, 600, 600, 0, 1);
  near(c.pan, 60 - 30);
  near(normalizePan(540), 180);
  near(normalizePan(-190), 170);
});

test('a pixel limit above the start view still leaves room to zoom in from the start', () => {
  // Diagonal fov, as tours store it.
  const view = (start) => ({ fovMode: 2, start: { fov: start }, min: { pan: 0, tilt: -90, fov: null, fovPixel: 2 },
    max: { pan: 360, tilt: 90, fov: 140, scaleToFit: true } });
  const pixelMin = (w, h, density) => convertFov(2 * Math.atan((h / 2) / (2 * density)) * 180 / Math.PI, 0, 2, w, h);
  // Faces of 512 pixels (256 per tangent unit) on a 1280 x 720 screen: the pixel limit alone is
  // above the start view, so the view could not zoom in at all.
  for (const start of [100, 60]) {
    assert.ok(pixelMin(1280, 720, 256) > start, 'the pixel limit alone leaves no range');
    const lim = fovLimits(view(start), 1280, 720, 256, 1);
    near(lim.minFov, 0.75 * start, 1e-9);
    near(clampView({ pan: 0, tilt: 0, fov: start }, view(start), 1280, 720, 256, 1).fov, start, 1e-9);
    near(clampView({ pan: 0, tilt: 0, fov: 0.8 * start }, view(start), 1280, 720, 256, 1).fov, 0.8 * start, 1e-9);
  }
  // Faces large enough for the screen keep the pixel limit as it is.
  assert.ok(pixelMin(1280, 720, 1024) < 75);
  near(fovLimits(view(100), 1280, 720, 1024, 1).minFov, pixelMin(1280, 720, 1024), 1e-9);
  // A start above the maximum counts as the maximum.
  near(fovLimits(view(170), 1280, 720, 256, 1).minFov, 0.75 * 140, 1e-9);
});

test('tile addresses: placeholders, padding, upper case and the preview strip', () => {
  const v = { c: '2', s: 'f', l: 3, x: 12, y: 0 };
  assert.equal(expandPattern('tiles/$n/cf_%c/l_%l/c_%x/tile_%y.jpg', v), 'tiles/$n/cf_2/l_3/c_12/tile_0.jpg');
  assert.equal(expandPattern('tiles/$n/cf_%C/l%L/%00Y_%00X.jpg', v), 'tiles/$n/cf_3/l4/001_013.jpg');
  assert.equal(expandPattern('100%%', v), '1000');
  assert.equal(expandPattern('%q%', v), '00');
  assert.equal(tileUrl('t/%c_%s/%r/%l/%x_%y', 7, 1, 3, 4, 5), 't/1l_rl/1/1/4_5');
  assert.equal(previewStripUrl('tiles/cf_%c/l_%l/c_%x/tile_%y.jpg', 5), 'tiles/cf_6/l_0/c_0/tile_0.jpg');
  assert.equal(previewStripUrl('p_%s_%r_%C.jpg', 5), 'p_p_4_7.jpg');
});
