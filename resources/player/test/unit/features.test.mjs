import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  projectAs, unprojectAs, viewRotation, transpose3, apply3, dirFromPanTilt, panTiltFromDir, viewScale, convertFovP, fovFromScale,
  CUBE_MAP_FACES,
} from '../../src/geometry.js';
import { trackValue, parseClips } from '../../src/animation.js';
import { parseXml } from '../../src/xmlreader.js';

const near = (a, b, eps = 1e-6) => assert.ok(Math.abs(a - b) < eps, a + ' != ' + b);

test('each projection puts a direction where unprojecting that screen point finds it again', () => {
  const W = 800, H = 600;
  for (const p of [4, 9, 12, 1]) {
    for (const [pan, tilt, fov] of [[0, 0, 90], [30, 20, 150], [-100, -40, 200]]) {
      if (p === 4 && fov > 120) continue;
      const rot = viewRotation(pan, tilt, 0), flat = viewRotation(pan, 0, 0);
      const geo = { rot, flat, tilt };
      const k = viewScale(p, fov, 0, W, H);
      for (const [dp, dt] of [[0, 0], [20, 10], [-35, -25], [5, 40]]) {
        const d = dirFromPanTilt(pan + dp, tilt + dt);
        const s = projectAs(p, apply3(rot, d), W, H, k, geo);
        assert.ok(s, 'projection ' + p + ' shows ' + dp + '/' + dt);
        const back = unprojectAs(p, s.x, s.y, W, H, k, transpose3(rot), geo);
        const a = panTiltFromDir(back), b = panTiltFromDir(d);
        near(Math.cos((a.pan - b.pan) * Math.PI / 180), 1, 1e-9);
        near(a.tilt, b.tilt, 1e-6);
      }
      // The view direction lands in the centre.
      const c = projectAs(p, apply3(rot, dirFromPanTilt(pan, tilt)), W, H, k, geo);
      near(c.x, 400); near(c.y, 300);
    }
  }
  // The screen's top edge is half the vertical fov above the centre in every projection.
  for (const p of [4, 9, 12]) {
    const rot = viewRotation(0, 0, 0);
    const k = viewScale(p, 100, 0, W, H);
    near(projectAs(p, apply3(rot, dirFromPanTilt(0, 50)), W, H, k, { rot, flat: rot, tilt: 0 }).y, 0, 1e-6);
    near(convertFovP(p, 100, 0, 0, W, H), 100);
    near(fovFromScale(p, k, 0, W, H), 100);
  }
  // Stereographic and fisheye fovs convert between modes through their own scales.
  near(convertFovP(12, 90, 0, 1, W, H), 120);
  assert.equal(projectAs(12, [0, 0, 1], W, H, 1, null), null, 'straight behind is outside a fisheye picture');
});

test('cube map faces are proper views: each shows its own axis in the middle', () => {
  const axes = [[1, 0, 0], [-1, 0, 0], [0, 1, 0], [0, -1, 0], [0, 0, 1], [0, 0, -1]];
  CUBE_MAP_FACES.forEach((r, i) => {
    const v = apply3(r, axes[i]);
    assert.deepEqual(v.map((x) => Math.round(x)), [0, 0, -1]);
  });
});

test('keyframe tracks: linear, hold and Bezier segments, clamped at both ends', () => {
  const lin = [{ time: 0, value: 0, type: 0 }, { time: 10, value: 40, type: 0 }];
  near(trackValue(lin, 5), 20);
  near(trackValue(lin, -3), 0);
  near(trackValue(lin, 30), 40);
  const hold = [{ time: 0, value: 5, type: 3 }, { time: 10, value: 40, type: 0 }];
  near(trackValue(hold, 9.9), 5);
  // An ease curve (handles flat at both ends) is slow at the ends and symmetric.
  const ease = [{ time: 0, value: 0, type: 1, outTime: 3, outValue: 0 }, { time: 10, value: 10, type: 1, inTime: 7, inValue: 10 }];
  near(trackValue(ease, 5), 5, 1e-6);
  assert.ok(trackValue(ease, 1) < 1);
  assert.ok(trackValue(ease, 9) > 9);
  const clips = parseClips(parseXml('<animation><clip animtitle="Walk" cliptitle="C" length="20"><keyframe time="0" value="1" property="0" type="0"/>' +
    '<keyframe time="20" value="3" property="0" type="0"/><keyframe time="0" value="9" property="4" additionaltrackid="x"/></clip></animation>'));
  assert.equal(clips.length, 1);
  assert.deepEqual(Object.keys(clips[0].tracks), ['pan']);
  near(trackValue(clips[0].tracks.pan, 10), 2);
});

test('directional sounds: full inside their area, fading over the field to the ambient level; effects to silence', async () => {
  const { directionalGain, stereoPan } = await import('../../src/mediamath.js');
  const rect = { mode: 3, pan: 90, tilt: 0, pansize: 20, tiltsize: 10, field: 40, ambient: 0.2 };
  near(directionalGain(rect, 95, 4), 1);
  near(directionalGain(rect, 60, 0), 0.6);
  near(directionalGain(rect, 90, 25), 0.6);
  near(directionalGain(rect, -90, 0), 0.2);
  near(directionalGain({ ...rect, mode: 4 }, -90, 0), 0);
  const circle = { mode: 5, pan: 0, tilt: 0, pansize: 20, field: 20, ambient: 0 };
  near(directionalGain(circle, 0, 20), 0.5, 1e-9);
  near(directionalGain(circle, 360, 0), 1);
  // A sound on the left plays from the left.
  assert.ok(stereoPan(90, 0) < -0.99);
  near(stereoPan(0, 0), 0);
});

test('pinned media: corners on the tangent plane of their direction, hit where a ray meets them', async () => {
  const { pinnedCorners, hitPinned, homography } = await import('../../src/mediamath.js');
  const m = { pan: 30, tilt: 10, fov: 20, width: 64, height: 32, stretch: 1 };
  const c = pinnedCorners(m);
  const centre = [0, 1, 2].map((i) => (c[0][i] + c[3][i]) / 2);
  const pt = panTiltFromDir(centre);
  near(pt.pan, 30); near(pt.tilt, 10);
  const hit = hitPinned(c, dirFromPanTilt(30, 10));
  near(hit.u, 0.5); near(hit.v, 0.5);
  assert.equal(hitPinned(c, dirFromPanTilt(30, 30)), null, 'above it');
  assert.equal(hitPinned(c, dirFromPanTilt(210, -10)), null, 'behind the viewer');
  // Twice as wide as high, and the left corner seen to the left (larger pan).
  assert.ok(panTiltFromDir(c[0]).pan > panTiltFromDir(c[1]).pan);
  near(Math.hypot(...[0, 1, 2].map((i) => c[1][i] - c[0][i])) / Math.hypot(...[0, 1, 2].map((i) => c[2][i] - c[0][i])), 2);
  // The box transform takes the box's corners onto the four points.
  const pts = [{ x: 10, y: 20 }, { x: 110, y: 25 }, { x: 5, y: 90 }, { x: 120, y: 100 }];
  const mm = homography(200, 100, pts).match(/matrix3d\((.*)\)/)[1].split(',').map(Number);
  const map = (x, y) => {
    const X = mm[0] * x + mm[4] * y + mm[12], Y = mm[1] * x + mm[5] * y + mm[13], Wz = mm[3] * x + mm[7] * y + mm[15];
    return [X / Wz, Y / Wz];
  };
  [[0, 0], [200, 0], [0, 100], [200, 100]].forEach(([x, y], i) => {
    const [X, Y] = map(x, y);
    near(X, pts[i].x, 1e-3); near(Y, pts[i].y, 1e-3);
  });
});
