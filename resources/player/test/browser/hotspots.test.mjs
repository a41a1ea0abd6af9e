/* Point hotspots that the player draws itself (no skin) in a real browser (headless Chromium),
   on the "hotspots" tour of halvora_player_fixtures: the title's text box in the tour's
   label style, custom images at their size and placed in 3D, their links, and image names
   that must not be loaded. Screenshots go to the test artifacts. */
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { startServer, launchBrowser, pageHtml, waitFor, writerTours, artifactsDir, MODULES } from '../support/harness.mjs';
import { containerShot, nextFrames, openTourPage, settleView, tourTest, toursSkip } from '../support/tourpage.mjs';
import { decodePng } from '../support/png.mjs';

const W = 800, H = 600;
const skip = toursSkip;
const test = tourTest;
let tours, server, browser;

// The two halves of the tour's custom image.
const DARK = [20, 20, 20], GREY = [128, 128, 128];
const D = Math.PI / 180;

/* The document with one attribute of an element (by tag and id, attribute order aside: the
   writer's order changes from run to run) changed. */
function setAttr(xml, tag, id, name, value) {
  const start = id === null ? xml.indexOf(tag) : xml.search(new RegExp(tag.trimEnd() + '(?:\\s[^>]*)?\\sid="' + id + '"'));
  assert.ok(start >= 0, tag + id);
  const end = xml.indexOf('>', start);
  const el = xml.slice(start, end);
  assert.ok(el.includes(' ' + name + '="'), name + ' in ' + el);
  return xml.slice(0, start) + el.replace(new RegExp(' ' + name + '="[^"]*"'), ' ' + name + '="' + value + '"') + xml.slice(end);
}

before(async () => {
  if (skip) return;
  tours = await writerTours();
  const xmlFile = join(tours.dir, 'hotspots', 'tour.xml');
  assert.ok(existsSync(xmlFile), 'the tours folder lacks the "hotspots" tour: write it again with halvora_player_fixtures');
  const xml = readFileSync(xmlFile, 'utf8');
  // The writer's document with names a hostile or broken document could carry, and smooth
  // movement on.
  const hostile = setAttr(setAttr(setAttr(xml, '<hotspot ', 'sign', 'customimage', 'java&#9;script:alert(1)'),
    '<hotspot ', 'poster', 'customimage', 'media/missing.png'), '<hotspots ', null, 'smoothmovement', '1');
  const page = { body: pageHtml({ config: 'tour.xml' }), type: 'text/html' };
  // WebXR through the emulation runtime (iwer), two eyes 90 degrees high side by side.
  const esbuild = createRequire(join(MODULES, 'index.js'))('esbuild');
  const iwer = await esbuild.build({
    stdin: { contents: "import { XRDevice, metaQuest3 } from 'iwer'; window.IWER = { XRDevice, metaQuest3 };", resolveDir: MODULES },
    bundle: true, format: 'iife', target: 'es2020', write: false, nodePaths: [MODULES], logLevel: 'warning',
  });
  const setup = 'window.xrDevice = new IWER.XRDevice(IWER.metaQuest3, { stereoEnabled: true, ipd: 0 });' +
    'xrDevice.installRuntime({ forceInstall: true });';
  server = await startServer(tours.dir, {
    '/hotspots/vr.html': { body: pageHtml({ config: 'tour.xml', scripts: ['iwer.js', 'iwer-setup.js', 'webxr/three.min.js'] }), type: 'text/html' },
    '/hotspots/iwer.js': { body: Buffer.from(iwer.outputFiles[0].text), type: 'text/javascript' },
    '/hotspots/iwer-setup.js': { body: setup, type: 'text/javascript' },
    '/hotspots/index.html': page,
    '/hotspots/linked.html': { body: '<!DOCTYPE html><title>Linked page</title>', type: 'text/html' },
    '/hotspots/hostile.html': { body: pageHtml({ config: 'hostile.xml' }), type: 'text/html' },
    '/hotspots/hostile.xml': { body: hostile, type: 'text/xml' },
    '/media/keys.html': page,
  });
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (tours) tours.dispose();
});

const openPage = (path = '/hotspots/index.html') => openTourPage(browser, server.url + path);

const frames = nextFrames;

async function settle(page) {
  await settleView(page, { frames: 0 });
  await waitFor(page, () => [...document.querySelectorAll('.fhplayer_hotspot img')].every((i) => i.complete));
  await frames(page);
}

async function view(page, pan, tilt, fov) {
  await page.evaluate((v) => pano.setPanTiltFov(...v), [pan, tilt, fov]);
  await settle(page);
}

const screenshot = containerShot;

const near = (got, want, tol = 12) => want.every((c, i) => Math.abs(c - got[i]) <= tol);

/* Screen x of pan offset dp (degrees, to the left when positive) at the view centre's height,
   for a vertical field of view fov on H pixels. */
const xAt = (dp, fov) => W / 2 - (H / 2) / Math.tan(fov / 2 * D) * Math.tan(dp * D);
// Half the screen width of a 3D image fov degrees wide at the view centre.
const halfWidth = (imageFov, fov) => (H / 2) / Math.tan(fov / 2 * D) * Math.tan(imageFov / 2 * D);

const hotspot = (page, id) => page.locator('[data-fh-hotspot="' + id + '"]');

test('the title shows in the tour\'s text box style while the pointer is over a hotspot, as plain text', async () => {
  const { page, errors } = await openPage();
  await view(page, -30, 0, 90);
  const marker = hotspot(page, 'label1');
  const label = marker.locator('xpath=..').locator('.fhplayer_hotspot_label');
  assert.equal(await label.count(), 1);
  assert.equal(await label.isVisible(), false, 'hidden until the pointer comes');
  await marker.hover();
  await waitFor(page, () => pano.hotspot.id === 'label1');
  assert.equal(await label.isVisible(), true);
  // The title looks like markup and shows as it is.
  assert.equal(await label.textContent(), 'Kitchen <b>&</b> hall');
  assert.equal(await label.locator('b').count(), 0);
  const style = await label.evaluate((el) => {
    const s = getComputedStyle(el);
    return [s.color, s.backgroundColor, s.borderTopWidth, s.borderTopStyle, s.borderTopColor, s.borderTopLeftRadius, s.width, s.height, s.whiteSpace];
  });
  assert.deepEqual(style, ['rgb(255, 255, 0)', 'rgba(16, 32, 48, 0.8)', '1px', 'solid', 'rgb(255, 0, 0)', '6px', '150px', '36px', 'pre-line']);
  // Centred below the marker, which sits at the view centre (the hotspot's pan and tilt -5).
  const m = await marker.boundingBox(), l = await label.boundingBox();
  assert.ok(Math.abs(m.x + m.width / 2 - W / 2) < 2 && m.y + m.height / 2 > H / 2 + 20, 'marker at ' + JSON.stringify(m));
  assert.ok(Math.abs(l.x + l.width / 2 - (m.x + m.width / 2)) < 1.5, 'label centred: ' + JSON.stringify([m, l]));
  assert.ok(l.y >= m.y + m.height && l.y < m.y + m.height + 10, 'label just below: ' + JSON.stringify([m, l]));
  const shot = await screenshot(page, 'hotspots-label');
  // Its red border, its dark background (80 % over the panorama) and its yellow text.
  const lx = Math.round(l.x + l.width / 2), ly = Math.floor(l.y);
  assert.ok(near(shot.at(lx, ly), [255, 0, 0], 40), 'border at ' + lx + ',' + ly + ': ' + shot.at(lx, ly));
  let yellow = 0, dark = 0;
  for (let y = ly + 2; y < ly + l.height - 2; y++) {
    for (let x = Math.ceil(l.x) + 2; x < l.x + l.width - 2; x++) {
      const c = shot.at(x, y);
      if (c[0] > 200 && c[1] > 200 && c[2] < 90) yellow++;
      else if (c[0] < 70 && c[1] < 70 && c[2] < 90) dark++;
    }
  }
  assert.ok(yellow > 40 && dark > (l.width - 4) * (l.height - 4) * 0.6, 'text ' + yellow + ', background ' + dark);
  // Sharp hotspot movement: every hotspot sits on whole pixels.
  const moves = await page.evaluate(() => [...document.querySelectorAll('[data-fh-hotspot]')].map((b) => b.parentNode.style.transform));
  assert.ok(moves.length === 3 && moves.every((t) => /^translate\(-?\d+px, -?\d+px\)$/.test(t)), moves.join(' '));
  await page.mouse.move(5, 5);
  await waitFor(page, () => pano.hotspot.id === '');
  assert.equal(await label.isVisible(), false);
  assert.deepEqual(errors, []);
  await page.close();
});

test('custom images: a fixed-size one at its size, a 3D one spanning its field of view at every zoom', async () => {
  const { page, errors } = await openPage();
  // The 3D image (128 x 128, 20 degrees) at the view centre, the fixed one (48 x 24) at pan 40.
  for (const fov of [90, 45]) {
    await view(page, 0, 0, fov);
    const shot = await screenshot(page, 'hotspots-3d-fov' + fov);
    const half = halfWidth(20, fov);
    const inside = [[-0.6, 0, DARK], [0.6, 0, GREY], [-0.8, -0.8, DARK], [0.8, 0.8, GREY], [-0.3, 0.9, DARK]];
    for (const [fx, fy, want] of inside) {
      const x = Math.round(W / 2 + fx * half), y = Math.round(H / 2 + fy * half);
      assert.ok(near(shot.at(x, y), want), 'fov ' + fov + ': image at ' + x + ',' + y + ' is ' + shot.at(x, y));
    }
    for (const [fx, fy] of [[-1.25, 0], [1.25, 0], [0, -1.25], [0, 1.25]]) {
      const x = Math.round(W / 2 + fx * half), y = Math.round(H / 2 + fy * half);
      const got = shot.at(x, y);
      assert.ok(!near(got, DARK) && !near(got, GREY), 'fov ' + fov + ': panorama, not the image, at ' + x + ',' + y + ': ' + got);
    }
  }
  // A 3D image off the centre is drawn in perspective: it faces the viewer, so its outer
  // (left) edge is nearer and looks taller than its inner one.
  await view(page, -35, 0, 90);
  const poster = await page.evaluate(() => {
    const r = document.querySelector('[data-fh-hotspot="poster"]').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  const cx = xAt(35, 90);
  assert.ok(Math.abs(poster[0] + poster[2] / 2 - cx) < 12, 'poster around x ' + cx + ': ' + poster);
  const tilted = await screenshot(page, 'hotspots-3d-side');
  const column = (x) => {
    let n = 0;
    for (let y = 0; y < H; y++) if (near(tilted.at(x, y), x < cx ? DARK : GREY)) n++;
    return n;
  };
  const left = column(Math.round(poster[0] + 4)), right = column(Math.round(poster[0] + poster[2] - 4));
  assert.ok(right > 40 && left > right + 4, 'the edge farther out is taller: ' + left + ' / ' + right);

  // The fixed-size image keeps its 48 x 24 pixels at any zoom.
  for (const fov of [90, 50]) {
    await view(page, 40, 0, fov);
    const shot = await screenshot(page, fov === 90 ? 'hotspots-image' : null);
    const box = await hotspot(page, 'sign').boundingBox();
    assert.deepEqual([box.width, box.height], [48, 24]);
    assert.ok(Math.abs(box.x + 24 - W / 2) <= 1 && Math.abs(box.y + 12 - H / 2) <= 1, JSON.stringify(box));
    assert.ok(near(shot.at(W / 2 - 12, H / 2), DARK) && near(shot.at(W / 2 + 12, H / 2 + 6), GREY), 'fov ' + fov + ': both halves');
    const below = shot.at(W / 2, H / 2 + 20);
    assert.ok(!near(below, DARK) && !near(below, GREY), 'the panorama just below: ' + below);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('clicking a custom image opens its link: the node of a node link, the page of a link in a new window', async () => {
  const { page, errors } = await openPage();
  await view(page, 20, 0, 90);
  const sign = await hotspot(page, 'sign').boundingBox();
  assert.ok(Math.abs(sign.x + 24 - xAt(20, 90)) <= 1, JSON.stringify(sign));
  await page.mouse.click(sign.x + 40, sign.y + 12);
  await waitFor(page, () => pano.getCurrentNode() === 'second');
  await page.evaluate(() => pano.openNext('{first}', '0/0/60'));
  await waitFor(page, () => pano.getCurrentNode() === 'first');
  await settle(page);
  // Over the 3D image its title shows below its lower edge; a click opens its page.
  const half = halfWidth(20, 60);
  await page.mouse.move(W / 2 + half * 0.7, H / 2 + half * 0.7);
  await waitFor(page, () => pano.hotspot.id === 'poster');
  const label = await page.evaluate(() => {
    const l = [...document.querySelectorAll('.fhplayer_hotspot_label')].find((e) => e.textContent === 'Poster');
    return l && getComputedStyle(l).display !== 'none' ? l.getBoundingClientRect().top : null;
  });
  assert.ok(label !== null && label >= H / 2 + half - 1 && label < H / 2 + half + 10, 'label top ' + label + ' below ' + (H / 2 + half));
  await screenshot(page, 'hotspots-3d-hover');
  const [popup] = await Promise.all([browser.context.waitForEvent('page'), page.mouse.click(W / 2 + half * 0.7, H / 2 + half * 0.7)]);
  await popup.waitForLoadState();
  assert.equal(popup.url(), server.url + '/hotspots/linked.html');
  assert.equal(await popup.title(), 'Linked page');
  await popup.close();
  assert.equal(await page.evaluate(() => pano.getCurrentNode()), 'first');
  assert.deepEqual(errors, []);
  await page.close();
});

test('an image name with another scheme is never loaded and one that fails leaves a marker; both stay clickable', async () => {
  const { page, errors } = await openPage('/hotspots/hostile.html');
  await view(page, 0, 0, 90);
  await waitFor(page, () => document.querySelectorAll('.fhplayer_hotspot img').length === 0);
  const looks = await page.evaluate(() => [...document.querySelectorAll('[data-fh-hotspot]')].map((b) => [b.dataset.fhHotspot,
    Math.round(b.getBoundingClientRect().width), getComputedStyle(b).borderTopLeftRadius]));
  assert.deepEqual(looks, [['label1', 22, '50%'], ['sign', 22, '50%'], ['poster', 22, '50%']]);
  assert.ok(server.requests.some((r) => r.path === '/hotspots/media/missing.png'), 'the missing image was asked for');
  assert.ok(!server.requests.some((r) => /script|alert/.test(r.path)), 'nothing was asked for the other scheme');
  // Smooth movement: positions keep their fractions of a pixel.
  await view(page, 40.3, 0, 90);
  const t = await hotspot(page, 'sign').evaluate((b) => b.parentNode.style.transform);
  assert.match(t, /^translate\(\d+\.\d+px, \d+(\.\d+)?px\)$/);
  const sign = await hotspot(page, 'sign').boundingBox();
  await page.mouse.click(sign.x + sign.width / 2, sign.y + sign.height / 2);
  await waitFor(page, () => pano.getCurrentNode() === 'second');
  await screenshot(page, 'hotspots-hostile');
  assert.deepEqual(errors, []);
  await page.close();
});

test('VR: custom images without a VR skin are pictures of their size, a 3D one at its distance spanning its field of view; the controller opens its link', async () => {
  const { page, errors } = await openPage('/hotspots/vr.html');
  await waitFor(page, () => pano.hasVR());
  await page.evaluate(() => pano.enterVR());
  await waitFor(page, () => pano.isInVR() && pano.vr.lastEyes === 2);
  // The pictures show once their images are in.
  await waitFor(page, () => pano.vr.hotspotObjects.every((o) => o.geometry.parameters.width === undefined || o.material.map));
  await frames(page, 4);
  const objs = await page.evaluate(() => pano.vr.hotspotObjects.map((o) => {
    const w = o.getWorldPosition(new THREE.Vector3()).sub(pano.vr.t.root.position);
    const g = o.geometry.parameters;
    return [o.userData.hotspot.id, !!o.userData.fhUse3d, Math.round(w.length() * 100) / 100, g.width || 0, g.height || 0, g.radius || 0, !!o.material.map];
  }));
  assert.deepEqual(objs, [['label1', false, 10, 0, 0, 0.35, false], ['sign', false, 10, 0.48, 0.24, 0, true],
    ['poster', true, 3.63, 1.28, 1.28, 0, true]]);
  // Straight ahead (pan 0) in each eye: the poster, 20 degrees wide, dark left and grey right.
  const shot = decodePng(await page.screenshot({ path: join(artifactsDir(), 'hotspots-vr.png') }));
  const win = page.viewportSize();
  const half = (win.height / 2) * Math.tan(10 * D);
  for (const x of [win.width / 4, (3 * win.width) / 4]) {
    const y = win.height / 2;
    assert.ok(near(shot.at(Math.round(x - 0.6 * half), y), DARK, 16), 'left half at ' + x + ': ' + shot.at(Math.round(x - 0.6 * half), y));
    assert.ok(near(shot.at(Math.round(x + 0.6 * half), Math.round(y - 0.6 * half)), GREY, 16), 'right half at ' + x);
    const out = shot.at(Math.round(x + 1.3 * half), y);
    assert.ok(!near(out, DARK, 16) && !near(out, GREY, 16), 'panorama beside it at ' + x + ': ' + out);
  }
  // The controller aimed at the poster opens its page.
  await page.evaluate(() => {
    const c = xrDevice.controllers.right, h = xrDevice.position;
    c.position.set(h.x, h.y, h.z);
    c.quaternion.set(0, 0, 0, 1);
  });
  await frames(page, 3);
  const popup = browser.context.waitForEvent('page');
  await page.evaluate(() => xrDevice.controllers.right.updateButtonValue('trigger', 1));
  await frames(page, 3);
  await page.evaluate(() => xrDevice.controllers.right.updateButtonValue('trigger', 0));
  const opened = await popup;
  await opened.waitForLoadState();
  assert.equal(opened.url(), server.url + '/hotspots/linked.html');
  await opened.close();
  await page.evaluate(() => pano.exitVR());
  await waitFor(page, () => !pano.isInVR());
  assert.deepEqual(errors, []);
  await page.close();
});

/* The one road of a text into the page: what each piece of markup becomes. */
const SINK_ROWS = [
  ['keeps-formatting', '<b>a</b> <i>b</i><em>c</em><strong>d</strong><u>e</u><br><p>f</p><ul><li>g</li></ul><ol><li>h</li></ol>' +
    '<span class="x" title="t" lang="de">i</span><div dir="rtl">j</div>', null],
  ['drops-event-attributes', '<img src="x.png" onerror="window.ran=1"><b onclick="window.ran=1">b</b>', '<img src="x.png" alt=""><b>b</b>'],
  ['drops-script-style-iframe-object', 'a<script>window.ran=1</script><style>*{color:red}</style><iframe src="x.html"></iframe>' +
    '<object data="x.swf"></object><embed src="x.swf">b', 'ab'],
  ['drops-javascript-links', '<a href="javascript:window.ran=1">x</a><a href=" JaVa&#9;ScRiPt:window.ran=1">y</a>', '<a>x</a><a>y</a>'],
  ['keeps-web-mail-and-tour-links', '<a href="https://e.org/" target="_blank">w</a><a href="mailto:a@b.c">m</a><a href="{room}">r</a>' +
    '<a href="info.html#x">f</a>',
  '<a href="https://e.org/" target="_blank" rel="noopener noreferrer">w</a><a href="mailto:a@b.c">m</a><a href="{room}">r</a>' +
    '<a href="info.html#x">f</a>'],
  ['data-urls-only-for-pictures', '<img src="data:image/png;base64,AAAA"><a href="data:text/html,x">d</a><img src="data:text/html,x">' +
    '<img src="javascript:window.ran=1">', '<img src="data:image/png;base64,AAAA" alt=""><a>d</a>'],
  ['keeps-pictures-of-the-web-and-the-tour', '<img src="https://e.org/a.png" alt="A"><img src="images/b.png" width="4" height="2">',
    '<img src="https://e.org/a.png" alt="A"><img src="images/b.png" width="4" height="2" alt="">'],
  ['safe-style-subset', '<span style="color:red;background:url(x.png);position:fixed;font-weight:bold;behavior:url(x)">s</span>',
    '<span style="color:red;font-weight:bold">s</span>'],
  ['other-markup-gives-its-text', '<table><tr><td>t</td></tr></table><font color="red">f</font><h1>h</h1>', 'tfh'],
  ['svg-and-forms-go-whole', '<svg onload="window.ran=1"><text>x</text></svg><form><button>b</button></form>y', 'y'],
  ['plain-text-stays-text', 'a & b < c', 'a &amp; b &lt; c'],
];

test('every text reaches the page through one sink that keeps its formatting and drops its code', async () => {
  const { page, errors } = await openPage();
  for (const [name, markup, expected] of SINK_ROWS) {
    const got = await page.evaluate((m) => {
      const d = document.createElement('div');
      document.body.appendChild(d);
      pano.setPageText(d, m);
      return d.innerHTML;
    }, markup);
    assert.equal(got, expected === null ? markup : expected, name);
  }
  await frames(page);
  assert.equal(await page.evaluate(() => window.ran), undefined, 'no code of a text ran');
  // A link to a node of the tour opens it in the player.
  await page.evaluate(() => {
    const d = document.createElement('div');
    document.body.appendChild(d);
    pano.setPageText(d, '<a href="{second}">next</a>');
    d.querySelector('a').click();
  });
  await waitFor(page, () => pano.getCurrentNode() === 'second');
  assert.deepEqual(errors, []);
  await page.close();
});

/* The hotspots the player draws itself: point hotspots (a plain marker, custom images) and
   polygons, each a named button in the Tab order, pressed by Enter and by Space. */
const OWN_KINDS = [
  // [row, page, selector, name, key, node it opens]
  ['custom-image-enter', '/hotspots/index.html', '[data-fh-hotspot="sign"]', 'To the second room', 'Enter', 'second'],
  ['custom-image-space', '/hotspots/index.html', '[data-fh-hotspot="sign"]', 'To the second room', ' ', 'second'],
  ['polygon-enter', '/media/keys.html', '[data-fh-poly="door"]', 'A door', 'Enter', 'm2'],
  ['polygon-space', '/media/keys.html', '[data-fh-poly="door"]', 'A door', ' ', 'm2'],
];

test('every hotspot the player draws is a named button in the Tab order, pressed by Enter and Space', async () => {
  const tabOrders = new Map();
  for (const [row, path, selector, name, key, opens] of OWN_KINDS) {
    const { page, errors } = await openPage(path);
    await settleView(page, { frames: 2 });
    if (!tabOrders.has(path)) {
      const names = [];
      for (let i = 0; i < 8; i++) {
        await page.keyboard.press('Tab');
        names.push(await page.evaluate(() => {
          const e = document.activeElement;
          return e && e.getAttribute('role') === 'button' ? e.getAttribute('aria-label') : null;
        }));
      }
      tabOrders.set(path, names);
    }
    assert.ok(tabOrders.get(path).includes(name), row + ': ' + name + ' is reached by Tab: ' + tabOrders.get(path).join(' | '));
    const el = page.locator(selector);
    assert.equal(await el.getAttribute('role'), 'button', row);
    assert.equal(await el.getAttribute('aria-label'), name, row);
    await el.focus();
    await frames(page);
    await page.keyboard.press(key);
    await waitFor(page, (n) => pano.getCurrentNode() === n, opens);
    assert.deepEqual(errors, [], row);
    await page.close();
  }
  // Every hotspot of the node is reached, the marker by its title's text.
  const own = tabOrders.get('/hotspots/index.html');
  for (const name of ['Kitchen & hall', 'To the second room', 'Poster']) assert.ok(own.includes(name), name + ' in ' + own.join(' | '));
});
