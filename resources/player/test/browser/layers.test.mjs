/* Stereo nodes, masked pinned media, lens flare types, media volume and fading visibility in
   headless Chromium, on the layers/ and media/ tours of halvora_player_fixtures. VR runs on
   the WebXR emulation runtime (iwer: two eyes side by side on the page's canvas, no distance
   between them, so only a stereo node's own faces make the eyes differ). Screenshots go to
   the test artifacts. */
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { equiColor, cubeColor } from '../support/patterns.mjs';
import { startServer, launchBrowser, pageHtml, waitFor, writerTours, artifactsDir, MODULES, PLAYER_JS } from '../support/harness.mjs';
import { nextFrames, pauseClock, settleView, tourTest, toursSkip } from '../support/tourpage.mjs';
import { decodePng } from '../support/png.mjs';

const skip = toursSkip;
const test = tourTest;
const D = Math.PI / 180;
const W = 800, H = 600;
// In VR the canvas fills the window: each eye gets half of it.
const WIN = { width: 1000, height: 700 };
const EYES = [[WIN.width / 4, WIN.height / 2], [(3 * WIN.width) / 4, WIN.height / 2]];
const SETUP = 'window.xrDevice = new IWER.XRDevice(IWER.metaQuest3, { stereoEnabled: true, ipd: 0 });' +
  'xrDevice.installRuntime({ forceInstall: true });';
let tours, server, browser;

before(async () => {
  if (skip) return;
  tours = await writerTours();
  const esbuild = createRequire(join(MODULES, 'index.js'))('esbuild');
  const bundle = await esbuild.build({
    stdin: { contents: "import { XRDevice, metaQuest3 } from 'iwer'; window.IWER = { XRDevice, metaQuest3 };", resolveDir: MODULES },
    bundle: true, format: 'iife', target: 'es2020', write: false, nodePaths: [MODULES], logLevel: 'warning',
  });
  server = await startServer(tours.dir, {
    '/layers/index.html': { body: pageHtml({ config: 'tour.xml' }), type: 'text/html' },
    '/layers/vr.html': { body: pageHtml({ config: 'tour.xml', vrSkin: true, scripts: ['iwer.js', 'iwer-setup.js', 'webxr/three.min.js'] }), type: 'text/html' },
    '/layers/iwer.js': { body: Buffer.from(bundle.outputFiles[0].text), type: 'text/javascript' },
    '/layers/iwer-setup.js': { body: SETUP, type: 'text/javascript' },
    '/media/index.html': { body: pageHtml({ config: 'tour.xml' }), type: 'text/html' },
    // The runtime under test, in place of the one the tours were written with.
    '/layers/halvora_player.js': PLAYER_JS,
    '/media/halvora_player.js': PLAYER_JS,
  });
  browser = await launchBrowser({ args: ['--autoplay-policy=no-user-gesture-required'] });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (tours) tours.dispose();
});

async function openPage(path, node) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error' && !/^Failed to load resource/.test(m.text())) errors.push(m.text()); });
  await page.goto(server.url + path);
  await waitFor(page, () => window.pano && pano.getCurrentNode() !== '');
  if (node) {
    await page.evaluate((id) => pano.openNext('{' + id + '}'), node);
    await waitFor(page, (id) => pano.getCurrentNode() === id, node);
  }
  return { page, errors };
}

const frames = nextFrames;

const settle = (page) => settleView(page);

/* The container (or, in VR, the whole window) as pixels; with a name, kept as an artifact. */
async function screenshot(page, name, whole = false) {
  const opts = whole ? {} : { clip: await page.locator('#container').boundingBox() };
  if (name) opts.path = join(artifactsDir(), name + '.png');
  return decodePng(await page.screenshot(opts));
}

const close = (a, b, tol) => a.every((v, i) => Math.abs(v - b[i]) <= tol);
const dist = (a, b) => Math.max(...a.map((v, i) => Math.abs(v - b[i])));
// Direction of a screen point of the page view (800 x 600, 90 degrees high) at pan p, tilt 0.
const dirAt = (p, x, y) => {
  const f = H / 2, a = (x - W / 2) / f, b = (H / 2 - y) / f;
  const c = Math.cos(p * D), s = Math.sin(p * D);
  return [a * c - s, b, -a * s - c];
};

test('a stereo node: each VR eye sees its own faces (left the lower half of the over-under image, right the upper), the page view the left eye; a node that switches the VR skin\'s toggle button off shows none, also after a node change', async () => {
  const { page, errors } = await openPage('/layers/vr.html');
  await waitFor(page, () => pano.getCurrentNode() === 'st' && pano.hasVR());
  assert.deepEqual(await page.evaluate(() => [pano.node.input.stereo, pano.node.input.fliplr, pano.node.input.faceUrls.length]), [true, false, 12]);
  await settle(page);
  // Outside VR: the left eye, the face pattern.
  const flat = await screenshot(page, 'stereo-page');
  for (const [x, y] of [[W / 2 + 60, H / 2 - 60], [W / 2 - 150, H / 2 + 90]]) {
    const d = dirAt(20, x, y);
    assert.ok(close(flat.at(x, y), cubeColor(d), 20), 'page view at ' + [x, y] + ': ' + flat.at(x, y) + ' for ' + cubeColor(d));
  }

  await page.evaluate(() => pano.enterVR());
  await waitFor(page, () => pano.isInVR() && pano.vr.lastEyes === 2);
  await waitFor(page, () => !pano.getIsTileLoading() && pano.images.isComplete());
  await frames(page, 4);
  const shot = await screenshot(page, 'stereo-vr-eyes', true);
  // Both eyes look ahead at the entry pan (20), away from the skin's panel below.
  const ahead = (dx, dy) => {
    const f = WIN.height / 2, a = dx / f, b = -dy / f;
    const c = Math.cos(20 * D), s = Math.sin(20 * D);
    return [a * c - s, b, -a * s - c];
  };
  const points = [[60, -60], [-90, -40], [0, -120]];
  for (const [dx, dy] of points) {
    const left = shot.at(EYES[0][0] + dx, EYES[0][1] + dy), right = shot.at(EYES[1][0] + dx, EYES[1][1] + dy);
    assert.ok(close(left, cubeColor(ahead(dx, dy)), 24), 'left eye at ' + [dx, dy] + ': ' + left + ' for ' + cubeColor(ahead(dx, dy)));
    assert.ok(close(right, equiColor(ahead(dx, dy)), 24), 'right eye at ' + [dx, dy] + ': ' + right + ' for ' + equiColor(ahead(dx, dy)));
    assert.ok(dist(left, right) > 40, 'the eyes differ at ' + [dx, dy] + ': ' + left + ' / ' + right);
  }
  // The skin's toggle button stays away here, though its icons load, and the skin shows.
  await page.waitForTimeout(500);
  await frames(page, 3);
  const toggle = () => page.evaluate(() => [!!pano.vr.t.toggle, pano.vr.t.toggle.visible, pano.getSkinGroup().visible]);
  assert.deepEqual(await toggle(), [true, false, true]);
  await page.evaluate(() => pano.openNext('{mk}'));
  await waitFor(page, () => pano.getCurrentNode() === 'mk');
  await page.waitForTimeout(300);
  await frames(page, 3);
  assert.deepEqual(await toggle(), [true, false, true]);
  // The mono node shows the same picture to both eyes.
  const mono = await screenshot(page, 'stereo-vr-mono', true);
  const [dx, dy] = points[0];
  assert.ok(dist(mono.at(EYES[0][0] + dx, EYES[0][1] + dy), mono.at(EYES[1][0] + dx, EYES[1][1] + dy)) <= 8, 'a mono node\'s eyes agree');
  await page.evaluate(() => pano.exitVR());
  await waitFor(page, () => !pano.isInVR());
  assert.deepEqual(errors, []);
  await page.close();
});

test('a pinned video with a mask shows only where the mask is opaque; a lens flare of each type has its own look', async () => {
  const { page, errors } = await openPage('/layers/index.html', 'mk');
  await page.evaluate(() => pano.setPanTiltFov(0, 0, 90));
  await settle(page);
  await waitFor(page, () => { const v = pano.getMediaObject('masked'); return v && v.readyState >= 2 && pano.mediaLayer.items[0].maskTex; });
  await frames(page, 4);
  // The video is 30 degrees wide (160 pixels here), 2:1; the mask is opaque in its middle half.
  const shot = await screenshot(page, 'masked-video');
  const red = [220, 30, 30], blue = [30, 60, 220];
  for (const x of [W / 2 + 20, W / 2 - 20]) {
    const c = shot.at(x, H / 2 + 10);
    assert.ok(close(c, red, 40) || close(c, blue, 40), 'inside the mask, the video: ' + c);
  }
  for (const x of [W / 2 + 60, W / 2 - 60]) {
    const c = shot.at(x, H / 2 + 10), want = equiColor(dirAt(0, x, H / 2 + 10));
    assert.ok(close(c, want, 20), 'outside the mask, inside the video\'s frame, the panorama: ' + c + ' for ' + want);
  }

  // Each flare 10 degrees left of the view centre, alone in view; its layer's pixels on the
  // line through the centre and beside it.
  const samples = [[-53, 0], [-40, 0], [-26, 0], [0, 0], [26, 0], [53, 0], [-53, -40], [-53, -80]];
  const looks = {};
  for (const [type, pan] of [[3, 90], [7, 180], [10, -90]]) {
    await page.evaluate((p) => pano.setPanTiltFov(p - 10, 0, 90), pan);
    await frames(page, 3);
    assert.equal(await page.evaluate(() => pano.lensflares.drawn), 1);
    await screenshot(page, 'lensflare-type-' + type);
    looks[type] = await page.evaluate((pts) => {
      const c = pano.lensflares.canvas;
      const ctx = c.getContext('2d');
      return pts.map(([dx, dy]) => Array.from(ctx.getImageData(c.width / 2 + dx, c.height / 2 + dy, 1, 1).data));
    }, samples);
    assert.ok(looks[type][0][3] > 100, 'type ' + type + ' lights its source: ' + looks[type][0]);
  }
  // The blue spotlight is blue at its source; the bright sun white.
  const [r7, , b7] = looks[7][0], [r3, g3, b3] = looks[3][0];
  assert.ok(b7 > r7 + 60, 'blue spotlight: ' + looks[7][0]);
  assert.ok(Math.min(r3, g3, b3) > 200, 'bright sun: ' + looks[3][0]);
  for (const [a, b] of [[3, 7], [3, 10], [7, 10]]) {
    const diff = Math.max(...looks[a].map((p, i) => dist(p, looks[b][i])));
    assert.ok(diff > 40, 'types ' + a + ' and ' + b + ' look alike: ' + JSON.stringify([looks[a], looks[b]]));
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('the overall volume multiplies every medium\'s own level, also of media that come later; setMediaVisibility fades over its time', async () => {
  await browser.context.clock.install();
  const { page, errors } = await openPage('/media/index.html');
  await settle(page);
  const volumes = () => page.evaluate(() => ['_background', 'late'].map((id) => {
    const e = pano.getMediaObject(id);
    return e ? Math.round(e.volume * 1000) / 1000 : null;
  }));
  await page.evaluate(() => pano.setVolume('_all', 0.5));
  // The background's own level is 0.5.
  assert.deepEqual(await volumes(), [0.25, null]);
  // A skin's video registered now, as the skin code does it: registration, then changeVolume(id, 0).
  await page.evaluate(() => {
    const v = document.createElement('video');
    document.body.appendChild(v);
    pano.registerVideoElement('late', v);
    pano.changeVolume('late', 0.0);
  });
  assert.deepEqual(await volumes(), [0.25, 0.5]);
  await page.evaluate(() => { pano.setVolume('late', 0.5); pano.changeVolume('_all', 0.25); });
  assert.deepEqual(await volumes(), [0.375, 0.375]);
  await page.evaluate(() => { pano.changeVolume('_all', 1); pano.changeVolume('late', -1); });
  assert.deepEqual(await volumes(), [0.5, 0]);
  // The node's media made anew on a node change start at the overall volume.
  await page.evaluate(() => pano.setVolume('_all', 0.5));
  await page.evaluate(() => pano.openNext('{m2}'));
  await waitFor(page, () => pano.getCurrentNode() === 'm2');
  await page.evaluate(() => pano.openNext('{m1}'));
  await waitFor(page, () => pano.getCurrentNode() === 'm1' && !!pano.getMediaObject('_background'));
  assert.equal((await volumes())[0], 0.25);

  // The pinned picture (white, at pan 0) fades out over 1.5 s: pixels in between, then the panorama.
  await page.evaluate(() => pano.setPanTiltFov(0, 0, 60));
  await page.addStyleTag({ content: '.fhplayer_lensflares { visibility: hidden !important; }' });
  await settle(page);
  const x = W / 2 + 40, white = [250, 250, 250], sector = equiColor([Math.sin(4 * D), 0, -Math.cos(4 * D)]);
  assert.ok(close((await screenshot(page)).at(x, H / 2), white, 12), 'the picture before the fade');
  // The fade on the page's clock, looked at every 100 ms of it however late the frames come;
  // the clock runs on at the wall clock's pace after.
  await pauseClock(page);
  await page.evaluate(() => { window.fadeStart = performance.now(); pano.setMediaVisibility('picture', 0, 1500); });
  const seen = [];
  for (;;) {
    const c = (await screenshot(page, seen.length === 1 ? 'media-fading' : null)).at(x, H / 2);
    const t = await page.evaluate(() => performance.now() - fadeStart);
    seen.push({ t: Math.round(t), c });
    if (t > 1800) break;
    await page.clock.runFor(100);
  }
  await page.clock.resume();
  const between = seen.filter((s) => dist(s.c, white) > 25 && dist(s.c, sector) > 25);
  assert.ok(between.length > 0, 'half faded: ' + JSON.stringify(seen));
  // A slow machine's frame may still show the fade after its time: the end
  // is the first frame that shows no picture, within a few seconds.
  for (let i = 0; i < 30 && !close(seen[seen.length - 1].c, sector, 16); ++i) {
    await frames(page, 2);
    const t = await page.evaluate(() => performance.now() - fadeStart);
    seen.push({ t: Math.round(t), c: (await screenshot(page)).at(x, H / 2) });
  }
  assert.ok(close(seen[seen.length - 1].c, sector, 16), 'faded out: ' + JSON.stringify(seen));
  // Closer to the panorama as time goes on.
  const towards = seen.map((s) => dist(s.c, sector));
  assert.ok(towards.every((v, i) => i === 0 || v <= towards[i - 1] + 6), 'fading on: ' + JSON.stringify(seen));
  // Without a time (-1 as the skin writes it unset) it comes back at once.
  await page.evaluate(() => pano.setMediaVisibility('picture', 1, -1));
  await frames(page, 3);
  assert.ok(close((await screenshot(page)).at(x, H / 2), white, 12), 'shown at once');
  // A skin's element fades by its opacity and is hidden at the end.
  await page.evaluate(() => pano.setMediaVisibility('late', 0, 300));
  const mid = await page.evaluate(() => getComputedStyle(pano.getMediaObject('late')).visibility);
  await page.waitForTimeout(450);
  assert.deepEqual([mid, await page.evaluate(() => { const s = getComputedStyle(pano.getMediaObject('late')); return [s.visibility, s.opacity]; })],
    ['visible', ['hidden', '0']]);
  assert.deepEqual(errors, []);
  await page.close();
});
