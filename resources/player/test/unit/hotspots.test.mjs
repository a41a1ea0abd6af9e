import { test } from 'node:test';
import assert from 'node:assert/strict';
import { tourImageUrl, labelStyle, placeCoord, planeMatrix } from '../../src/hotspotlayer.js';
import { parseConfig } from '../../src/config.js';
import { apply3, dirFromPanTilt, projectView, viewRotation } from '../../src/geometry.js';

test('images the document names load relative to the tour, and only over http(s) when they name a scheme', () => {
  const page = 'http://host/site/index.html';
  const rows = [
    ['http://host/t/', 'media/a.png', '', 'http://host/t/media/a.png'],
    ['t/', 'media/a b.png', '', 'http://host/site/t/media/a%20b.png'],
    ['', '../media/a.png', '', 'http://host/media/a.png'],
    ['t/', 'media/a.png', 'v=2', 'http://host/site/t/media/a.png?v=2'],
    ['t/', 'https://cdn.example/a.png', '', 'https://cdn.example/a.png'],
    ['t/', '//cdn.example/a.png', '', 'http://cdn.example/a.png'],
    ['t/', 'javascript:alert(1)', '', null],
    ['t/', ' JavaScript:alert(1)', '', null],
    ['t/', 'java\tscript:alert(1)', '', null],
    ['t/', '\u0001javascript:alert(1)', '', null],
    ['t/', 'data:image/png;base64,AAAA', '', null],
    ['t/', 'file:///etc/passwd', '', null],
    ['t/', 'blob:http://host/x', '', null],
    ['t/', '', '', null],
    ['t/', undefined, '', null],
    // A tour opened from a file keeps its relative images, but still names no other file.
    ['file:///tours/t/', 'media/a.png', '', 'file:///tours/t/media/a.png'],
    ['file:///tours/t/', 'file:///etc/passwd', '', null],
  ];
  for (const [base, name, query, want] of rows) assert.equal(tourImageUrl(base, name, query, page), want, JSON.stringify([base, name]));
});

test('the text box style follows the label settings: fixed or following height, background, border, wrapping', () => {
  const label = { width: 180, height: 20, textColor: [0, 0, 0], textAlpha: 1, background: true, backgroundColor: [255, 255, 255],
    backgroundAlpha: 0.5, border: true, borderColor: [255, 0, 0], borderAlpha: 1, borderRadius: 3, wordWrap: true };
  const rows = [
    [{}, { height: '20px', background: 'rgba(255,255,255,0.5)', border: '1px solid rgba(255,0,0,1)', whiteSpace: 'pre-line' }],
    [{ height: 0 }, { height: 'auto' }],
    [{ background: false }, { background: 'transparent' }],
    [{ border: false }, { border: 'none' }],
    [{ wordWrap: false }, { whiteSpace: 'nowrap' }],
  ];
  for (const [change, want] of rows) {
    const s = labelStyle({ ...label, ...change });
    for (const [k, v] of Object.entries(want)) assert.equal(s[k], v, JSON.stringify(change) + ' ' + k);
    assert.equal(s.width, '180px');
    assert.equal(s.borderRadius, '3px');
  }
  // The hotspots element's own size and wrapping stand in for a label child without them.
  const t = parseConfig('<panorama id="n"><hotspots width="120" height="0" wordwrap="0"><label textcolor="0x00ff00"/></hotspots></panorama>');
  const l = t.nodes[0].hotspots.label;
  assert.deepEqual([l.width, l.height, l.wordWrap, l.textColor], [120, 0, false, [0, 255, 0]]);
  // Sharp movement rounds to device pixels, smooth keeps hundredths.
  assert.deepEqual([placeCoord(10.4, false), placeCoord(10.4, false, 2), placeCoord(10.26, false, 2), placeCoord(10.256, true)],
    ['10', '10.5', '10.5', '10.26']);
});

/* Applies a CSS matrix3d (column-major) to a point of the element plane. */
function applyCss(css, u, v) {
  const m = css.slice(9, -1).split(',').map(Number);
  const x = m[0] * u + m[4] * v + m[12], y = m[1] * u + m[5] * v + m[13], w = m[3] * u + m[7] * v + m[15];
  return [x / w, y / w];
}

test('a 3D image\'s matrix draws each point of the image where the view projects its place on the plane', () => {
  const W = 800, H = 600, tanV = Math.tan(35 * Math.PI / 180), tanH = tanV * W / H, f = (H / 2) / tanV;
  const iw = 128, ih = 96, dist = 400;
  for (const [pan, tilt, vpan, vtilt, roll] of [[0, 0, 0, 0, 0], [30, 10, 5, -20, 0], [-50, 40, -20, 30, 10], [170, -60, 150, -45, 0]]) {
    const rot = viewRotation(vpan, vtilt, roll, 0, 0);
    const d = dirFromPanTilt(pan, tilt), flat = dirFromPanTilt(pan, 0);
    const right = [-flat[2], 0, flat[0]];
    const up = [right[1] * d[2] - right[2] * d[1], right[2] * d[0] - right[0] * d[2], right[0] * d[1] - right[1] * d[0]];
    const a = apply3(rot, d), r = apply3(rot, right), e = apply3(rot, up);
    const s = projectView(a, W, H, tanH, tanV);
    const m = planeMatrix(a, r, e, dist, iw, ih, f, s.x - W / 2, s.y - H / 2);
    assert.ok(m, 'drawn: ' + [pan, tilt, vpan, vtilt]);
    let lowest = -Infinity;
    for (const [u, v] of [[0, 0], [iw, 0], [0, ih], [iw, ih], [iw / 2, ih / 2], [10, 70]]) {
      // The element point (u, v) lies at dist along the direction, u to the right, v down.
      const p = [0, 1, 2].map((i) => a[i] * dist + r[i] * (u - iw / 2) - e[i] * (v - ih / 2));
      const want = projectView(p, W, H, tanH, tanV);
      const got = applyCss(m.css, u, v);
      assert.ok(Math.abs(got[0] + s.x - want.x) < 1e-3 && Math.abs(got[1] + s.y - want.y) < 1e-3,
        [pan, tilt, u, v] + ': ' + got + ' vs ' + [want.x - s.x, want.y - s.y]);
      lowest = Math.max(lowest, want.y - s.y);
    }
    assert.ok(Math.abs(m.bottom - lowest) < 1e-6, 'lowest point ' + m.bottom + ' ' + lowest);
  }
  // Up and right stay upright: straight ahead, the image's top-left corner is up and left.
  const ahead = planeMatrix([0, 0, -1], [1, 0, 0], [0, 1, 0], dist, iw, ih, f, 0, 0);
  const tl = applyCss(ahead.css, 0, 0);
  assert.ok(tl[0] < 0 && tl[1] < 0 && Math.abs(tl[0] + (iw / 2) * f / dist) < 1e-6);
  // A plane reaching behind the viewer is not drawn: sideways at 90 degrees, or wider than its distance allows.
  assert.equal(planeMatrix([1, 0, 0], [0, 0, 1], [0, 1, 0], dist, iw, ih, f, 0, 0), null);
  assert.equal(planeMatrix([Math.sin(1.4), 0, -Math.cos(1.4)], [Math.cos(1.4), 0, Math.sin(1.4)], [0, 1, 0], 40, 400, 40, f, 0, 0), null);
});
