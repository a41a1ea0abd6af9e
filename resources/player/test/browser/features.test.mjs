/* The player's projections, video panoramas, media, camera clips, gyroscope and WebXR in a
   real browser (headless Chromium), against tours written by the HTML5 writer
   (halvora_player_fixtures). Screenshots of each projection go to the test artifacts. */
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { equiColor, equiMargin } from '../support/patterns.mjs';
import { startServer, launchBrowser, pageHtml, waitFor, writerTours } from '../support/harness.mjs';
import { containerShot, nextFrames, pauseClock, settleView, stepUntil, tourTest, toursSkip } from '../support/tourpage.mjs';

const W = 800, H = 600;
const skip = toursSkip;
const test = tourTest;
let tours, server, browser;

before(async () => {
  if (skip) return;
  tours = await writerTours();
  const pages = {};
  for (const t of ['tour', 'faces', 'media', 'video']) pages['/' + t + '/index.html'] = { body: pageHtml({ config: 'tour.xml' }), type: 'text/html' };
  server = await startServer(tours.dir, pages);
  browser = await launchBrowser({ args: ['--autoplay-policy=no-user-gesture-required'] });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (tours) tours.dispose();
});

async function openPage(path, b = browser, init = null) {
  const page = await b.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  if (init) await page.addInitScript(init);
  await page.goto(server.url + path);
  await waitFor(page, () => window.pano && pano.getCurrentNode() !== '');
  await page.evaluate(() => {
    window.events = [];
    for (const n of ['projectionchanged', 'videostarted', 'videopaused', 'soundspermittedchanged', 'playerstatechanged',
      'gyroavailable', 'gyrochanged', 'vrchanged', 'entervr', 'exitvr', 'changenode']) pano.addListener(n, () => events.push(n));
  });
  return { page, errors };
}

const frames = (page, n = 2) => nextFrames(page, n);

const settle = (page) => settleView(page);

const screenshot = containerShot;

const D = Math.PI / 180;

/* The direction seen at a screen point for a projection, worked out here from its
   definition: the screen's half height shows half the vertical fov; rectilinear maps the
   angle off the axis by its tangent, stereographic by twice the tangent of its half, fisheye
   linearly; equirectangular maps pan and tilt offsets linearly. Null outside the picture. */
function directionAt(p, x, y, v) {
  const half = v.vfov * D / 2;
  const sx = (2 * x / W - 1) * W / H, sy = 1 - 2 * y / H;
  let d;
  if (p === 1) {
    const lon = sx * half, lat = v.tilt * D + sy * half;
    if (Math.abs(lat) > Math.PI / 2) return null;
    const pan = v.pan * D - lon;
    return [-Math.sin(pan) * Math.cos(lat), Math.sin(lat), -Math.cos(pan) * Math.cos(lat)];
  }
  if (p === 4) {
    const k = Math.tan(half);
    d = [sx * k, sy * k, -1];
  } else {
    const k = p === 9 ? 2 * Math.tan(half / 2) : half;
    const r = Math.hypot(sx, sy) * k;
    const th = p === 9 ? 2 * Math.atan(r / 2) : r;
    if (th > Math.PI) return null;
    const q = Math.hypot(sx, sy) || 1;
    d = [Math.sin(th) * sx / q, Math.sin(th) * sy / q, -Math.cos(th)];
  }
  const t = v.tilt * D, pn = v.pan * D;
  const a = [d[0], d[1] * Math.cos(t) - d[2] * Math.sin(t), d[1] * Math.sin(t) + d[2] * Math.cos(t)];
  return [a[0] * Math.cos(pn) + a[2] * Math.sin(pn), a[1], -a[0] * Math.sin(pn) + a[2] * Math.cos(pn)];
}

function checkProjection(shot, p, v, what) {
  let checked = 0;
  for (let y = 15; y < H; y += 30) {
    for (let x = 20; x < W; x += 40) {
      const d = directionAt(p, x, y, v);
      if (!d || equiMargin(d) < 3) continue;
      const want = equiColor(d), got = shot.at(x, y);
      assert.ok(want.every((c, i) => Math.abs(c - got[i]) <= 16), what + ' at ' + x + ',' + y + ': expected ' + want + ' got ' + got);
      checked++;
    }
  }
  assert.ok(checked >= 150, what + ': enough sample points away from pattern edges (' + checked + ')');
}

test('every projection draws the pattern where its definition puts it, and its field-of-view limit holds', async () => {
  const { page, errors } = await openPage('/tour/index.html');
  await page.addStyleTag({ content: '.fhplayer_hotspot, svg { visibility: hidden !important; }' });
  await settle(page);
  const cases = [[4, 20, 10, 100, 'rectilinear'], [9, 20, -20, 200, 'stereographic'], [12, -40, 30, 220, 'fisheye'], [1, 60, 0, 120, 'equirectangular']];
  for (const [p, pan, tilt, fov, name] of cases) {
    await page.evaluate(([pp, a, b, c]) => { pano.setProjection(pp); pano.setPanTiltFov(a, b, c); }, [p, pan, tilt, fov]);
    await settle(page);
    const v = await page.evaluate(() => ({ p: pano.getProjection(), pan: pano.getPan(), tilt: pano.getTilt(), fov: pano.getFov(), vfov: pano.getVFov() }));
    assert.deepEqual([v.p, v.pan, v.tilt, v.fov], [p, pan, tilt, fov], name + ' view');
    checkProjection(await screenshot(page, 'projection-' + name), p, v, name);
  }
  // Each projection keeps its own maximum: the node allows 120 degrees rectilinear, the
  // document's defaults 330 stereographic and 360 fisheye (at most the whole sphere across
  // the width, 270 degrees high on 4:3).
  const limits = await page.evaluate(() => {
    const out = [];
    for (const p of [4, 9, 12, 1]) { pano.setProjection(p); pano.setFov(400); out.push(Math.round(pano.getFov() * 1000) / 1000); }
    pano.setProjection(0);
    out.push(pano.getProjection());
    return out;
  });
  assert.deepEqual(limits, [120, 330, 270, 180, 1]);
  assert.equal((await page.evaluate(() => events.filter((e) => e === 'projectionchanged').length)), 7);
  assert.deepEqual(errors, []);
  await page.close();
});

test('changeProjectionEx eases into the new projection and then raises "projectionchanged"', async () => {
  const { page, errors } = await openPage('/faces/index.html');
  await page.addStyleTag({ content: '.fhplayer_hotspot, svg { visibility: hidden !important; }' });
  await settle(page);
  await page.evaluate(() => { pano.setPanTiltFov(20, 0, 100); events.length = 0; window.t0 = performance.now(); pano.changeProjectionEx(9, 2); });
  await frames(page, 1);
  const mid = await page.evaluate(() => [pano.getProjection(), events.slice()]);
  assert.deepEqual(mid, [4, []], 'the old projection holds until the blend ends');
  await waitFor(page, () => events.includes('projectionchanged'));
  const end = await page.evaluate(() => [pano.getProjection(), performance.now() - t0, events.filter((e) => e === 'projectionchanged').length]);
  assert.equal(end[0], 9);
  assert.ok(end[1] >= 1950, 'took ' + end[1] + ' ms');
  assert.equal(end[2], 1);
  await settle(page);
  const v = await page.evaluate(() => ({ pan: pano.getPan(), tilt: pano.getTilt(), vfov: pano.getVFov() }));
  checkProjection(await screenshot(page), 9, v, 'after the blend');
  // Going back from a wide stereographic view: the fov eases into the rectilinear limit.
  await page.evaluate(() => { pano.setFov(250); pano.changeProjectionEx(4, 0.3); });
  await waitFor(page, () => pano.getProjection() === 4);
  const [eased, limit] = await page.evaluate(() => { const f = pano.getFov(); pano.setFov(400); return [f, pano.getFov()]; });
  assert.ok(Math.abs(eased - limit) < 1e-9 && limit < 170, eased + ' eased into the limit ' + limit);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a view at rest draws the other projections\' programs once, a frame apart, without changing the picture; a switch then builds none', async () => {
  await browser.context.clock.install();
  const { page, errors } = await openPage('/tour/index.html');
  await page.addStyleTag({ content: '.fhplayer_hotspot, svg { visibility: hidden !important; }' });
  await settle(page);
  await page.evaluate(() => {
    const r = pano.renderer;
    window.warms = [];
    const warm = r.warmProjected.bind(r);
    let warming = false;
    r.warmProjected = (...k) => {
      warms.push({ key: k.join('/'), t: performance.now() });
      warming = true;
      try { return warm(...k); } finally { warming = false; }
    };
    // Programs built by a frame itself, not ahead of it.
    window.compiles = 0;
    const gl = r.gl, compile = gl.compileShader.bind(gl);
    gl.compileShader = (sh) => { if (!warming) compiles++; return compile(sh); };
  });
  // A view that moves every frame builds nothing. The rest is counted from the frame's own
  // time, as the player counts it, not from when the callback happened to run.
  const lastMove = await page.evaluate(() => new Promise((done) => {
    const t0 = performance.now();
    const step = (t) => { pano.setPan(pano.getPan() + 0.2); if (t - t0 < 2500) requestAnimationFrame(step); else done(t); };
    requestAnimationFrame(step);
  }));
  assert.deepEqual(await page.evaluate(() => warms), [], 'nothing is built while the view moves');
  await frames(page, 3);
  const before = await screenshot(page);
  // The rest on the page's clock, moved on a few frames at a time: nine programs, half a second
  // apart after a second and a half, need no waiting for.
  await pauseClock(page);
  await stepUntil(page, () => warms.length === 9, { step: 100, limit: 20000 });
  await page.clock.resume();
  await waitFor(page, () => warms.length === 9);
  await frames(page, 3);
  const after = await screenshot(page);
  const list = await page.evaluate(() => warms);
  assert.deepEqual(list.map((w) => w.key).sort(), ['1/0/0', '12/0/0', '9/0/0', '4/9/0', '9/4/0', '4/12/0', '12/4/0', '4/1/0', '1/4/0'].sort());
  assert.deepEqual(list.slice(0, 3).map((w) => w.key).sort(), ['1/0/0', '12/0/0', '9/0/0'], 'the switches come first');
  assert.ok(list[0].t - lastMove >= 1500, 'the first after the view rested: ' + (list[0].t - lastMove) + ' ms');
  for (let i = 1; i < list.length; i++) assert.ok(list[i].t - list[i - 1].t >= 450, 'one at a time: ' + list.map((w) => Math.round(w.t)).join(' '));
  let worst = 0;
  for (let y = 0; y < H; y++) for (let x = 0; x < W; x++) before.at(x, y).forEach((c, i) => { worst = Math.max(worst, Math.abs(c - after.at(x, y)[i])); });
  assert.ok(worst <= 2, 'the picture changed by ' + worst);
  // The switch and a blend back draw with what was built.
  const built = await page.evaluate(() => compiles);
  await page.evaluate(() => pano.setProjection(9));
  await settle(page);
  await page.evaluate(() => pano.changeProjectionEx(4, 0.3));
  await waitFor(page, () => pano.getProjection() === 4);
  await frames(page, 3);
  assert.equal(await page.evaluate(() => compiles), built, 'no program built at the switch');
  assert.deepEqual(errors, []);
  await page.close();
});

/* Mean colour of a block around the view centre. */
function centre(shot) {
  const sum = [0, 0, 0];
  for (let y = H / 2 - 10; y < H / 2 + 10; y++) for (let x = W / 2 - 10; x < W / 2 + 10; x++) shot.at(x, y).forEach((c, i) => { sum[i] += c; });
  return sum.map((c) => Math.round(c / 400));
}

const close = (a, b, tol = 30) => a.every((c, i) => Math.abs(c - b[i]) <= tol);

test('a video panorama plays as the panorama texture: its frames change the pixels; play, pause, seek and stop', async () => {
  const { page, errors } = await openPage('/video/index.html');
  await waitFor(page, () => pano.getVideoPanoTime() > 0.1);
  const red = [220, 30, 30], blue = [30, 60, 220];
  await page.evaluate(() => pano.videoPanoPause());
  await waitFor(page, () => events.includes('videopaused'));
  const t = await page.evaluate(() => pano.getVideoPanoTime());
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => pano.getVideoPanoTime()), t, 'paused');
  // The video is red for two seconds, then blue for two.
  // A busy machine may draw a few frames before the sought frame reaches the texture, so
  // the view is read again for a while until it shows the expected colour.
  const at = async (time, name, want) => {
    await page.evaluate((x) => pano.setVideoPanoTime(x), time);
    await waitFor(page, (x) => Math.abs(pano.getVideoPanoTime() - x) < 0.05 && pano.videoPano.el.readyState >= 2 && !pano.videoPano.el.seeking, time);
    let seen = null;
    for (let tries = 0; tries < 20 && !(seen && close(seen, want)); tries++) {
      await frames(page, 3);
      seen = centre(await screenshot(page, name));
    }
    return seen;
  };
  assert.ok(close(await at(0.5, 'video-red', red), red), 'the first half is red');
  const second = await at(3, 'video-blue', blue);
  assert.ok(close(second, blue), 'the second half is blue: ' + second);
  // It stays a per-pixel drawing in every projection.
  await page.evaluate(() => { pano.setProjection(12); pano.setFov(300); });
  const fisheye = await at(1, 'video-fisheye', red);
  assert.ok(close(fisheye, red), 'fisheye shows the first half: ' + fisheye);
  await page.evaluate(() => pano.videoPanoPlay());
  await waitFor(page, () => pano.getVideoPanoTime() > 1.3 && events.includes('videostarted'));
  await page.evaluate(() => pano.videoPanoStop());
  assert.deepEqual(await page.evaluate(() => [pano.getVideoPanoTime(), pano.videoPano.el.paused]), [0, true]);
  assert.equal(await page.evaluate(() => pano.getSoundsPermitted()), true);
  assert.deepEqual(errors, []);
  await page.close();
});

test('where the browser refuses sound the video starts muted, and the first gesture permits sounds', async () => {
  const strict = await launchBrowser({ args: ['--autoplay-policy=document-user-activation-required'] });
  try {
    const { page, errors } = await openPage('/video/index.html', strict);
    await waitFor(page, () => pano.getVideoPanoTime() > 0.1);
    const before = await page.evaluate(() => [pano.getSoundsPermitted(), pano.videoPano.el.muted]);
    assert.deepEqual(before, [false, true]);
    await page.mouse.click(W / 2, H / 2);
    await waitFor(page, () => pano.getSoundsPermitted());
    const after = await page.evaluate(() => [pano.videoPano.el.muted, events.filter((e) => e === 'soundspermittedchanged').length]);
    assert.deepEqual(after, [false, 1]);
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    await strict.close();
  }
});

test('the player raises "repaint" after drawing, "hastouch" on the first touch only and "playerstatechanged" when a state is restored', async () => {
  const { page, errors } = await openPage('/tour/index.html');
  await settle(page);
  await page.evaluate(() => {
    window.seen = { repaint: 0, hastouch: 0, playerstatechanged: 0 };
    for (const n of Object.keys(window.seen)) pano.addListener(n, () => { window.seen[n] += 1; });
  });
  // A view change is drawn, and each drawing says so.
  await page.evaluate(() => pano.setPan(pano.getPan() + 10));
  await frames(page, 3);
  assert.ok(await page.evaluate(() => window.seen.repaint) > 0, 'repaint after a drawn frame');

  assert.equal(await page.evaluate(() => pano.getHasTouch()), false, 'a desktop browser starts without touch');
  const touch = (id) => page.evaluate((pointerId) => {
    const target = document.elementFromPoint(400, 300);
    const init = { pointerType: 'touch', pointerId, isPrimary: true, bubbles: true, clientX: 400, clientY: 300 };
    target.dispatchEvent(new PointerEvent('pointerdown', init));
    target.dispatchEvent(new PointerEvent('pointerup', init));
  }, id);
  await touch(7);
  await touch(8);
  assert.deepEqual(await page.evaluate(() => [window.seen.hastouch, pano.getHasTouch()]), [1, true]);

  const state = await page.evaluate(() => pano.getPlayerState());
  await page.evaluate((st) => { window.seen.playerstatechanged = 0; pano.setPlayerState({ ...st, pan: st.pan + 20 }); }, state);
  assert.equal(await page.evaluate(() => window.seen.playerstatechanged), 1);
  assert.ok(Math.abs(await page.evaluate(() => pano.getPan()) - (state.pan + 20)) < 1e-6);
  assert.deepEqual(errors, []);
  await page.close();
});

test('document media: background and directional sounds, a pinned image, a lens flare, skin media actions by id', async () => {
  const { page, errors } = await openPage('/media/index.html');
  await settle(page);
  await waitFor(page, () => pano.isPlaying('_background') && pano.soundGetTime('_background') > 0.2);
  assert.equal(await page.evaluate(() => pano.getMediaObject('_background').volume), 0.5);
  // The directional sound sits at pan 90 (20 degrees wide, fading over 40 to 0.2).
  const vol = async (pan) => {
    await page.evaluate((p) => pano.setPanTiltFov(p, 0, 90), pan);
    await frames(page);
    return page.evaluate(() => Math.round(pano.getMediaObject('tone').volume * 1000) / 1000);
  };
  assert.equal(await vol(0), 0.2);
  assert.equal(await vol(90), 1);
  assert.equal(await vol(60), 0.6);
  await page.evaluate(() => pano.setVolume('tone', 0.5));
  assert.equal(await vol(90), 0.5);
  assert.ok(await page.evaluate(() => pano.isPlaying('tone')));
  await page.evaluate(() => { pano.stopSound('_all'); });
  assert.deepEqual(await page.evaluate(() => [pano.isPlaying('_background'), pano.soundGetTime('_background'), pano.isPlaying('tone')]), [false, 0, false]);
  await page.evaluate(() => { pano.playSound('_background', 0); pano.soundSetTime('_background', 1); pano.mute('_all'); });
  await waitFor(page, () => pano.isPlaying('_background') && pano.soundGetTime('_background') >= 1);
  assert.deepEqual(await page.evaluate(() => [pano.getMediaObject('_background').muted, pano.getMediaObject('_background').loop]), [true, true]);

  // The pinned image (white, 20 degrees wide) covers the view centre at pan 0.
  await page.evaluate(() => pano.setPanTiltFov(0, 0, 60));
  await frames(page, 3);
  await page.addStyleTag({ content: '.fhplayer_lensflares { visibility: hidden !important; }' });
  // A point 40 pixels right of the centre: on the image, and 4 degrees into a sector.
  const x = W / 2 + 40, sector = equiColor([Math.sin(4 * D), 0, -Math.cos(4 * D)]);
  assert.ok(close((await screenshot(page, 'media-pinned-image')).at(x, H / 2), [250, 250, 250], 12), 'the pinned image');
  await page.evaluate(() => pano.setMediaVisibility('picture', 0));
  await frames(page, 3);
  assert.ok(close((await screenshot(page)).at(x, H / 2), sector, 16), 'hidden, the panorama shows');
  // The flare at pan -30, tilt 10 is in view; changeLensflares(0) takes it away.
  await page.evaluate(() => pano.setPanTiltFov(0, 0, 90));
  await frames(page);
  assert.equal(await page.evaluate(() => pano.lensflares.drawn), 1);
  await page.evaluate(() => pano.changeLensflares(0));
  await frames(page);
  assert.equal(await page.evaluate(() => pano.lensflares.drawn), 0);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a camera clip moves pan and tilt through its keyframes; a polygon hotspot click opens its target', async () => {
  // The clip's two seconds and the pauses between the samples run on the page's clock.
  await browser.context.clock.install();
  const { page, errors } = await openPage('/media/index.html');
  await settle(page);
  await page.evaluate(() => {
    events.length = 0;
    window.states = [];
    pano.addListener('playerstatechanged', () => states.push([pano.getPan(), pano.getTilt(), pano.getIsAnimating()]));
    window.t0 = performance.now();
    pano.startAnimation('Walk');
  });
  // Linear keyframes: 40 degrees of pan and 10 of tilt over two seconds. Sampled in frames
  // (after the player's own step of the same frame), so a slow machine's late frames agree.
  const sample = () => page.evaluate(() => new Promise((r) => requestAnimationFrame((t) => r([pano.getPan(), pano.getTilt(), t]))));
  await page.clock.runFor(300);
  const a = await sample();
  await page.clock.runFor(700);
  const b = await sample();
  const dt = (b[2] - a[2]) / 1000;
  assert.ok(b[0] > a[0] && b[0] < 40, 'pan moves: ' + a + ' then ' + b);
  assert.ok(Math.abs((b[0] - a[0]) / dt - 20) < 2, 'pan rate ' + (b[0] - a[0]) / dt);
  assert.ok(Math.abs((b[1] - a[1]) / dt - 5) < 0.5, 'tilt rate ' + (b[1] - a[1]) / dt);
  // The clip ends on its last keyframes; the one-clip sequence then starts it again.
  await stepUntil(page, () => states.length >= 3, { step: 100, limit: 20000 });
  await waitFor(page, () => states.length >= 3);
  assert.deepEqual(await page.evaluate(() => states.slice(0, 3)), [[0, 0, true], [40, 10, false], [40, 10, true]]);
  // A visitor's press stops the clip where it is.
  await page.mouse.click(20, 20);
  const held = await page.evaluate(() => [pano.getIsAnimating(), pano.getPan()]);
  await page.clock.runFor(300);
  assert.deepEqual(await page.evaluate(() => [pano.getIsAnimating(), pano.getPan()]), held);
  assert.equal(held[0], false);
  // The door polygon spans pan -80..-60 and tilt -20..20.
  await page.evaluate(() => { pano.setPanTiltFov(-70, 0, 90); pano.changePolyHotspotColor('door', '0xff0000', 1, '0x00ff00', 1); pano.changePolygonMode(1); });
  await frames(page, 3);
  await waitFor(page, () => getComputedStyle(document.querySelector('[data-fh-poly="door"]')).fill === 'rgb(255, 0, 0)');
  assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('[data-fh-poly="door"]')).fillRule), 'evenodd');
  await page.mouse.click(W / 2, H / 2);
  await waitFor(page, () => pano.getCurrentNode() === 'm2');
  assert.deepEqual(errors, []);
  await page.close();
});

test('device orientation turns the view once the gyroscope is on', async () => {
  const { page, errors } = await openPage('/tour/index.html');
  const orient = (alpha, beta, gamma) => page.evaluate(([a, b, g]) => {
    window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha: a, beta: b, gamma: g }));
  }, [alpha, beta, gamma]);
  assert.deepEqual(await page.evaluate(() => [pano.getGyroAvailable(), pano.getUseGyro()]), [false, false]);
  await orient(0, 90, 0);
  assert.equal(await page.evaluate(() => pano.getGyroAvailable()), true);
  await page.evaluate(() => pano.setUseGyro(1));
  await frames(page);
  const pan0 = await page.evaluate(() => pano.getPan());
  assert.equal(pan0, 20, 'the view keeps its pan when the gyroscope takes over');
  // Turning the device 30 degrees to the left and raising it by 30.
  await orient(30, 120, 0);
  await frames(page);
  const v = await page.evaluate(() => [pano.getPan(), pano.getTilt(), pano.getRoll()]);
  assert.ok(Math.abs(v[0] - 50) < 1e-6 && Math.abs(v[1] - 30) < 1e-6 && Math.abs(v[2]) < 1e-6, 'view ' + v);
  await page.evaluate(() => pano.setUseGyro(0));
  assert.deepEqual(await page.evaluate(() => [pano.getUseGyro(), events.filter((e) => e.startsWith('gyro'))]), [false, ['gyroavailable', 'gyrochanged', 'gyrochanged']]);
  assert.deepEqual(errors, []);
  await page.close();
});

/* A WebXR device stand-in: two eyes side by side on the page's own canvas, looking ahead
   with 90-degree views; the test fires the controller's select itself. */
const FAKE_XR = `
(() => {
  const ident = () => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
  const proj = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.002, -1, 0, 0, -0.02002, 0];
  window.xrFrames = 0;
  class Session extends EventTarget {
    constructor() { super(); this.renderState = {}; this.ended = false; }
    updateRenderState(s) { Object.assign(this.renderState, s); }
    requestReferenceSpace() { return Promise.resolve({}); }
    requestAnimationFrame(cb) {
      return setTimeout(() => {
        if (this.ended) return;
        window.xrFrames++;
        cb(performance.now(), {
          getViewerPose: () => ({ views: ['left', 'right'].map((eye) => ({ eye, projectionMatrix: proj, transform: { inverse: { matrix: ident() } } })) }),
        });
      }, 16);
    }
    end() { this.ended = true; setTimeout(() => this.dispatchEvent(new Event('end'))); return Promise.resolve(); }
  }
  window.XRWebGLLayer = class {
    constructor(session, gl) { this.gl = gl; this.framebuffer = null; }
    getViewport(view) {
      const w = this.gl.drawingBufferWidth, h = this.gl.drawingBufferHeight;
      return { x: view.eye === 'left' ? 0 : w / 2, y: 0, width: w / 2, height: h };
    }
  };
  Object.defineProperty(navigator, 'xr', { value: {
    isSessionSupported: (mode) => Promise.resolve(mode === 'immersive-vr'),
    requestSession: () => { window.xrSession = new Session(); return Promise.resolve(window.xrSession); },
  } });
})();`;

test('WebXR: enters VR on a device stand-in, draws both eyes, selects a hotspot with the controller ray, exits', async () => {
  const { page, errors } = await openPage('/tour/index.html', browser, FAKE_XR);
  await page.addStyleTag({ content: '.fhplayer_hotspot, svg { visibility: hidden !important; }' });
  await waitFor(page, () => pano.hasVR());
  await settle(page);
  await page.evaluate(() => pano.enterVR());
  await waitFor(page, () => pano.isInVR() && window.xrFrames > 5 && !pano.getIsTileLoading());
  await frames(page, 3);
  await page.waitForTimeout(100);
  const shot = await screenshot(page, 'vr-two-eyes');
  // Both eyes look ahead at the entry pan (20): each half's centre shows that direction.
  const want = equiColor([-Math.sin(20 * D), 0, -Math.cos(20 * D)]);
  for (const x of [W / 4, (3 * W) / 4]) assert.ok(close(shot.at(x, H / 2), want, 16), 'eye at ' + x + ': ' + shot.at(x, H / 2));
  // The controller points 10 degrees down, straight ahead: at the "toCube" hotspot (pan 20, tilt -10).
  await page.evaluate(() => {
    const t = -10 * Math.PI / 180;
    const m = [1, 0, 0, 0, 0, 1, 0, 0, 0, Math.sin(-t), Math.cos(t), 0, 0, 0, 0, 1];
    const e = new Event('select');
    e.frame = { getPose: () => ({ transform: { matrix: m } }) };
    e.inputSource = { targetRaySpace: {} };
    window.xrSession.dispatchEvent(e);
  });
  await waitFor(page, () => pano.getCurrentNode() === 'cube');
  await page.evaluate(() => pano.exitVR());
  await waitFor(page, () => !pano.isInVR());
  assert.deepEqual(await page.evaluate(() => events.filter((e) => /vr/.test(e))), ['entervr', 'vrchanged', 'exitvr', 'vrchanged']);
  assert.deepEqual(errors, []);
  await page.close();
});
