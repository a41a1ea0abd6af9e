import { test } from 'node:test';
import assert from 'node:assert/strict';
import { menuLinkHref, menuEntries } from '../../src/contextmenu.js';
import { resist, RubberBand, GIVE } from '../../src/rubberband.js';
import { parseConfig } from '../../src/config.js';

test('menu links open only web addresses and addresses relative to the page', () => {
  const web = 'https://tours.example/a/index.html';
  const disk = 'file:///home/v/tour/index.html';
  const cases = [
    ['https://example.com/x?a=1&b=2', web, 'https://example.com/x?a=1&b=2'],
    ['  http://example.com/ ', web, 'http://example.com/'],
    ['imprint.html', web, 'https://tours.example/a/imprint.html'],
    ['../b/page.html#top', web, 'https://tours.example/b/page.html#top'],
    ['//other.example/p', web, 'https://other.example/p'],
    ['imprint.html', disk, 'file:///home/v/tour/imprint.html'],
    ['HTTPS://EXAMPLE.COM', disk, 'https://example.com/'],
    ['javascript:alert(1)', web, null],
    ['  JavaScript:alert(1)', web, null],
    ['java\tscript:alert(1)', web, null],
    ['\u0001javascript:alert(1)', disk, null],
    ['data:text/html,<b>x</b>', web, null],
    ['vbscript:msgbox(1)', web, null],
    ['mailto:a@example.com', web, null],
    ['file:///etc/passwd', web, null],
    ['file:///etc/passwd', disk, null],
    ['//smbhost/share/x', disk, null],
    ['', web, null],
    [undefined, web, null],
    ['http://[bad', web, null],
  ];
  for (const [url, base, want] of cases) assert.equal(menuLinkHref(url, base), want, JSON.stringify([url, base]));
});

const doc = (control, panoramaAttrs = '') => parseConfig('<tour start="n"><panorama id="n"' + panoramaAttrs + '><view><start pan="0" tilt="0" fov="90"/></view>' +
  control + '</panorama></tour>').nodeById.get('n');
const texts = (entries) => entries.map((e) => (e.kind === 'sep' ? '-' : e.text + (e.checked ? '*' : '')));
const base = 'https://tours.example/t/index.html';
const full = { projection: 9, fullscreen: false, canFullscreen: true, vr: true, inVR: false, flat: false };

test('the menu holds the entries the node\'s control element switches on, in groups', () => {
  const links = '<menulink text="Visit us" url="https://example.com/"/><menulink text="Bad" url="javascript:void 0"/>' +
    '<menulink text="" url="x.html"/><menulink text="Imprint" url="imprint.html"/>';
  const cases = [
    ['writer defaults', doc('<control/>'), full, ['Fullscreen', 'VR', '-', 'Created with Halvora']],
    ['no control element', doc(''), { ...full, vr: false }, ['Fullscreen', '-', 'Created with Halvora']],
    ['everything on', doc('<control contextprojections="1">' + links + '</control>'), { ...full, fullscreen: true },
      ['Visit us', 'Imprint', '-', 'Rectilinear', 'Stereographic*', 'Fisheye', 'Fullscreen*', 'VR', '-', 'Created with Halvora']],
    ['flat node: no projections', doc('<control contextprojections="1"/>'), { ...full, flat: true, vr: false }, ['Fullscreen', '-', 'Created with Halvora']],
    ['about hidden on the control', doc('<control hideabout="1" contextvr="0"/>'), full, ['Fullscreen']],
    ['about hidden on the panorama', doc('<control contextfullscreen="0" contextvr="0">' + links + '</control>', ' hideabout="1"'), full,
      ['Visit us', 'Imprint']],
    ['browser without full screen or VR', doc('<control/>'), { ...full, canFullscreen: false, vr: false }, ['Created with Halvora']],
    ['all off', doc('<control contextfullscreen="0" contextvr="0" hideabout="1"/>'), full, []],
  ];
  for (const [what, node, state, want] of cases) assert.deepEqual(texts(menuEntries(node, state, base)), want, what);
  const e = menuEntries(doc('<control contextprojections="1">' + links + '</control>'), full, base);
  assert.deepEqual(e.filter((x) => x.kind === 'link').map((x) => x.href), ['https://example.com/', 'https://tours.example/t/imprint.html']);
  assert.deepEqual(e.filter((x) => x.kind === 'projection').map((x) => x.projection), [4, 9, 12]);
});

test('the rubber band gives way less and less, springs back once let go and never passes a pole', () => {
  assert.equal(resist(0, 5), 0);
  assert.ok(Math.abs(resist(0.1, 5) - 0.1) < 0.003, 'a small pull moves almost freely');
  assert.equal(resist(5, 5), 2.5);
  assert.equal(resist(-15, 5), -3.75);
  assert.ok(resist(1e6, 5) < 5);
  const node = {};
  const b = new RubberBand();
  const limited = { pan: 10, tilt: 20, fov: 40 };
  // A pull of 10 degrees past the tilt limit and 370 (10 after wrapping) past the pan limit.
  b.pull(node, { pan: 380, tilt: 30 }, limited, 40);
  const give = resist(10, 40 * GIVE);
  assert.deepEqual(b.apply(node, { pan: 380, tilt: 30, fov: 40 }, limited), { pan: 10 + give, tilt: 20 + give, fov: 40 });
  // Only another node, or a view back within the limits, shows without the band.
  assert.deepEqual(b.apply({}, { pan: 380, tilt: 30, fov: 40 }, limited), limited);
  assert.deepEqual(b.apply(node, { pan: 10, tilt: 20, fov: 40 }, limited), limited);
  // A view that lies less far out than the band keeps its own place.
  assert.deepEqual(b.apply(node, { pan: 11, tilt: 21, fov: 40 }, limited), { pan: 11, tilt: 21, fov: 40 });
  let t = 0;
  while (b.tilt && t < 5) { b.relax(1 / 60); t += 1 / 60; }
  assert.ok(t > 0.2 && t < 1.5, 'springs back within about a second: ' + t);
  assert.equal(b.pan, 0);
  b.pull(node, { pan: 0, tilt: 120 }, { pan: 0, tilt: 88 }, 90);
  assert.equal(b.apply(node, { pan: 0, tilt: 120, fov: 90 }, { pan: 0, tilt: 88, fov: 90 }).tilt, 90);
});
