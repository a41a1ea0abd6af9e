/* Node transitions in a real browser (headless Chromium), against the tours "transitions"
   (round iris of soft edge 60 px, zoom into the centre before, zoom in after, waiting for the
   transition and for the preview) and "transvideo" (a cross dissolve waiting for the video
   panorama) written by the HTML5 writer. The runtime under test is served in place of the
   writer's copy. Mid-blend screenshots go to the test artifacts. */
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, launchBrowser, pageHtml, step, waitFor, writerTours, PLAYER_JS } from '../support/harness.mjs';
import { containerShot, nextFrames, openTourPage, pauseClock, settleView, stepUntil, tourTest, toursSkip } from '../support/tourpage.mjs';

const W = 800, H = 600;
// The page of the cases that read only the view's state, in the same shape: what the view does
// over a change costs a quarter of the pixels to draw.
const SMALL = [320, 240];
const skip = toursSkip;
const test = tourTest;
let tours, server, browser;
const FLYIN_SPEEDS = [1, 5];

before(async () => {
  if (skip) return;
  tours = await writerTours();
  const pages = {};
  for (const t of ['transitions', 'transvideo']) {
    pages['/' + t + '/index.html'] = { body: pageHtml({ config: 'tour.xml' }), type: 'text/html' };
    pages['/' + t + '/halvora_player.js'] = PLAYER_JS;
  }
  pages['/transitions/small.html'] = { body: pageHtml({ config: 'tour.xml', size: SMALL }), type: 'text/html' };
  // The same tour with the start fly-in on, as the writer marks every node, at each speed.
  const xml = readFileSync(join(tours.dir, 'transitions', 'tour.xml'), 'utf8');
  for (const speed of FLYIN_SPEEDS) {
    pages['/transitions/flyin' + speed + '.html'] = { body: pageHtml({ config: 'flyin' + speed + '.xml', size: SMALL }), type: 'text/html' };
    pages['/transitions/flyin' + speed + '.xml'] = {
      body: xml.replaceAll('</panorama>', '<flyintransition enabled="1" speed="' + speed + '"/></panorama>'), type: 'text/xml' };
  }
  server = await startServer(tours.dir, pages);
  browser = await launchBrowser({ args: ['--autoplay-policy=no-user-gesture-required'] });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (tours) tours.dispose();
});

const openPage = (path = '/transitions/index.html') => openTourPage(browser, server.url + path);

/* A page of the small kind in a window of its size. */
async function smallPage() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: SMALL[0], height: SMALL[1] });
  return page;
}

/* The transitions tour on a small page, once its player has opened a node (as openPage). */
async function openSmall() {
  const page = await smallPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + '/transitions/small.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() !== '');
  return { page, errors };
}

const frames = (page, n = 2) => nextFrames(page, n);

const settle = (page) => settleView(page, { timeout: 20000 });

const screenshot = containerShot;

/* The clock of the case's pages, which pauseClock stops (tourpage.mjs). */
const installClock = () => browser.context.clock.install();

/* A blend's mask is on the old view's picture: the iris or wipe has started. */
const masked = () => /gradient/.test(pano.overlay.style.maskImage || pano.overlay.style.webkitMaskImage || '');

/* Records the view on every frame from now on: node, pan, tilt, fov, projection and whether
   the picture of the old view still covers the new one. */
async function record(page) {
  await page.evaluate(() => {
    window.samples = [];
    window.stopRecording = false;
    const sample = () => samples.push({ node: pano.getCurrentNode(), pan: pano.getPan(), tilt: pano.getTilt(), fov: pano.getFov(),
      projection: pano.getProjection(), blend: pano.overlay.style.display === 'block' });
    // The view the old node is left in: a busy machine's frames may not show the zoom's last step.
    if (!window.leaveSampled) {
      window.leaveSampled = true;
      pano.addListener('beforechangenode', () => { if (!window.stopRecording) sample(); });
    }
    const step = () => {
      sample();
      if (!window.stopRecording) requestAnimationFrame(step);
    };
    step();
  });
}

async function recorded(page) {
  return page.evaluate(() => { window.stopRecording = true; return samples; });
}

const near = (a, b, tol) => Math.abs(a - b) <= tol;
const dist = (p, q) => Math.hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
const decreasing = (list) => list.every((s, i) => i === 0 || s.fov <= list[i - 1].fov + 1e-6);

/* An expression of the page: the node is open, its pictures are in, and no blend, move or
   projection change runs. */
const settled = (node) => 'pano.getCurrentNode() === ' + JSON.stringify(node) + ' && pano.getPercentLoaded() === 1 && ' +
  "!pano.getIsTileLoading() && pano.overlay.style.display === 'none' && !pano.anim && !pano.projAnim";

/* Clicks the node hotspot of "t1" (pan 30, tilt 10) as a visitor and records the change to
   "t2" until it is over. */
async function clickThrough(page) {
  await record(page);
  // Frame by frame on the page's clock through the change (three frames a step), every frame
  // recorded, then on at the wall clock's pace again.
  await pauseClock(page);
  await page.locator('.fhplayer_hotspot').first().click();
  await stepUntil(page, settled('t2'), { step: 48 });
  await page.clock.resume();
  await waitFor(page, () => pano.getCurrentNode() === 't2', undefined, 20000);
  await settle(page);
  await waitFor(page, () => !pano.anim && !pano.projAnim);
  const s = await recorded(page);
  return { t1: s.filter((x) => x.node === 't1'), t2: s.filter((x) => x.node === 't2') };
}

test('a click zooms into the centre before the iris, the new node holds its wide view while blending, then zooms in', async () => {
  await installClock();
  const { page, errors } = await openSmall();
  await settle(page);
  const { t1, t2 } = await clickThrough(page);
  // Before: into the view's centre ("zoomin" 6), pan and tilt kept, down to "zoomfov" 40.
  assert.ok(t1.length > 3);
  assert.ok(t1.every((s) => near(s.pan, 0, 0.01) && near(s.tilt, 0, 0.01)), 'the centre stays where it was');
  assert.ok(decreasing(t1), "the zoom before the change only narrows: " + JSON.stringify(t1.map((s) => +s.fov.toFixed(2))));
  assert.ok(near(t1[t1.length - 1].fov, 40, 0.5), 'zoomed to 40 before the change: ' + t1[t1.length - 1].fov);
  // After: zoom in ("zoomout" 2) from "zoomafterinfov" 110, waiting for the blend ("zoomoutpause").
  const blending = t2.filter((s) => s.blend), later = t2.slice(t2.findIndex((s) => !s.blend));
  assert.ok(blending.length > 3 && blending.every((s) => near(s.fov, 110, 0.01)), 'held at 110 while blending');
  assert.ok(t2.findIndex((s) => !s.blend) > 0 && later.every((s) => !s.blend), 'the blend is one stretch at the start');
  assert.ok(later.some((s) => s.fov < 109 && s.fov > 71), 'zooms through the fields between');
  assert.ok(decreasing(later));
  assert.ok(near(later[later.length - 1].fov, 70, 0.01) && near(later[later.length - 1].pan, 0, 0.01));
  assert.deepEqual(errors, []);
  await page.close();
});

test('setTransition sets the zoom effects and the blend of the next node change only', async () => {
  await installClock();
  const cases = [
    { what: 'zoom in towards the hotspot, zoom out after the blend', set: { type: 'crossdissolve', before: 2, after: 3, transitiontime: 1.0 },
      end1: { pan: 30, tilt: 10, fov: 40 }, start2: { fov: 30 }, blend: true, wait: true },
    { what: 'turn to the hotspot\'s pan, zoom in during the wipe (the long form)',
      set: { type: 'wipeleftright', before: 7, after: 2, transitiontime: 1.0, waitfortransition: false, zoomedfov: 50, zoomspeed: 1, softedge: 0 },
      end1: { pan: 30, tilt: 0, fov: 50 }, start2: { fov: 110 }, blend: true, wait: false },
    { what: 'a cut still zooms: into the centre before, out after', set: { type: 'cut', before: 6, after: 3, transitiontime: 1.0 },
      end1: { pan: 0, tilt: 0, fov: 40 }, start2: { fov: 30 }, blend: false },
    { what: 'no zoom before, a fly-in after', set: { type: 1, before: 0, after: 4, transitiontime: 0.5 },
      end1: { pan: 0, tilt: 0, fov: 70 }, flyin: true, blend: true },
  ];
  for (const c of cases) {
    const { page, errors } = await openSmall();
    await settle(page);
    await page.evaluate((t) => pano.setTransition(t), c.set);
    const { t1, t2 } = await clickThrough(page);
    const last = t1[t1.length - 1], first = t2[0];
    assert.ok(near(last.pan, c.end1.pan, 0.5) && near(last.tilt, c.end1.tilt, 0.5) && near(last.fov, c.end1.fov, 0.5),
      c.what + ': the old node ends at ' + JSON.stringify(last));
    assert.equal(t2.some((s) => s.blend), c.blend, c.what + ': blend');
    if (c.flyin) {
      assert.ok(first.tilt < -45 && first.fov > 100 && first.projection !== 4, c.what + ': starts from the fly-in view ' + JSON.stringify(first));
    } else {
      assert.ok(near(first.fov, c.start2.fov, 0.01), c.what + ': the new node starts at ' + first.fov);
      const blending = t2.filter((s) => s.blend);
      if (c.blend) assert.equal(blending.every((s) => near(s.fov, c.start2.fov, 0.01)), c.wait, c.what + ': waits for the blend');
    }
    const end = t2[t2.length - 1];
    assert.deepEqual([end.pan, end.tilt, end.fov, end.projection].map((v) => Math.round(v * 100) / 100), [0, 0, 70, 4], c.what + ': ends in the node\'s view');
    // The next change uses the node's own settings again: the iris, the zoom into the centre.
    // Stepped through on the page's clock as the click was.
    await record(page);
    await pauseClock(page);
    await page.evaluate(() => pano.openNext('{t1}'));
    await stepUntil(page, settled('t1'), { step: 48 });
    await page.clock.resume();
    await waitFor(page, () => pano.getCurrentNode() === 't1', undefined, 20000);
    await settle(page);
    const back = (await recorded(page)).filter((s) => s.node === 't2');
    assert.ok(near(back[back.length - 1].fov, 40, 0.5) && near(back[back.length - 1].pan, 0, 0.01), c.what + ': the next change zooms into the centre ' + JSON.stringify(back[back.length - 1]));
    assert.deepEqual(errors, [], c.what);
    await page.close();
  }
});

/* The start node's fly-in ("flyintransition") at two speeds: from the wide look down into the
   start view (pan 0, tilt 0, fov 70), where the view stays; the fly-in's 170 degrees, clamped
   to the widest view of 120, must not come back once the move is over. */
test('the start fly-in ends in the start view and stays there, at a slow and a fast speed', async () => {
  for (const speed of FLYIN_SPEEDS) {
    const page = await smallPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // Every frame from the node's opening on, so that a fast fly-in is seen from its start.
    await page.addInitScript(() => {
      window.samples = [];
      const step = () => {
        if (window.pano && pano.getCurrentNode())
          samples.push({ pan: pano.getPan(), tilt: pano.getTilt(), fov: pano.getFov(), projection: pano.getProjection() });
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    });
    await page.goto(server.url + '/transitions/flyin' + speed + '.html');
    await waitFor(page, () => window.pano && pano.getCurrentNode() !== '' && samples.length > 0 && !pano.anim && !pano.projAnim,
      undefined, 20000);
    await frames(page, 10);
    const s = await page.evaluate(() => samples);
    const end = s[s.length - 1];
    assert.ok(s[0].tilt < -45, 'speed ' + speed + ': flies in from the look down ' + JSON.stringify(s[0]));
    assert.deepEqual([end.pan, end.tilt, end.fov, end.projection].map((v) => Math.round(v * 100) / 100), [0, 0, 70, 4],
      'speed ' + speed + ': ends in the start view');
    // Once the move has arrived the view holds still: the projection change may not widen it.
    const over = s.findIndex((x) => near(x.tilt, 0, 1e-6));
    assert.ok(s.slice(over).every((x) => near(x.fov, 70, 1e-6)), 'speed ' + speed + ': stays at 70 once there ' +
      JSON.stringify(s.slice(over).map((x) => +x.fov.toFixed(2))));
    await screenshot(page, 'flyin-start-speed' + speed);
    assert.deepEqual(errors, []);
    await page.close();
  }
});

/* Pixels along a line of a mid-blend screenshot M, against the old view A and the new view B:
   'A' or 'B' where M shows one of them, '~' where it shows a mix, '' where A and B look alike. */
function classify(A, M, B, points) {
  return points.map(([x, y]) => {
    const a = A.at(x, y), m = M.at(x, y), b = B.at(x, y);
    const ab = dist(a, b);
    if (ab < 90) return '';
    if (dist(m, a) < 18) return 'A';
    if (dist(m, b) < 18) return 'B';
    // A mix lies on the way from A to B.
    const t = [0, 1, 2].reduce((s, i) => s + (m[i] - a[i]) * (b[i] - a[i]), 0) / (ab * ab);
    const off = dist(m, a.map((v, i) => v + t * (b[i] - v)));
    return t > 0.1 && t < 0.9 && off < 25 ? '~' : '?';
  });
}

test('iris and wipe edges: soft across "softedge" pixels, hard without, the new view opening from the centre or the left', async () => {
  const cases = [
    { what: 'round iris, soft edge 60 (the tour\'s)', set: { type: 'irisround', before: 0, after: 0, transitiontime: 4 }, soft: 60, line: 'iris' },
    { what: 'round iris, hard edge', set: { type: 'irisround', before: 0, after: 0, transitiontime: 4, softedge: 0 }, soft: 0, line: 'iris' },
    { what: 'rectangular iris, soft edge 60', set: { type: 'irisrectangularcenter', before: 0, after: 0, transitiontime: 4 }, soft: 60, line: 'iris' },
    { what: 'wipe from the left, soft edge 80', set: { type: 'wipeleftright', before: 0, after: 0, transitiontime: 4, softedge: 80 }, soft: 80, line: 'wipe' },
    { what: 'wipe from the left, hard edge', set: { type: 'wipeleftright', before: 0, after: 0, transitiontime: 4, softedge: 0 }, soft: 0, line: 'wipe' },
  ];
  await installClock();
  for (const c of cases) {
    const { page, errors } = await openPage();
    await settle(page);
    await page.addStyleTag({ content: '.fhplayer_hotspot, svg { visibility: hidden !important; }' });
    const A = await screenshot(page);
    await pauseClock(page);
    await page.evaluate((t) => { pano.setTransition(t); pano.openNext('{t2}'); }, c.set);
    // The blend starts once the new node's preview is in; then a third of its 4 s.
    await stepUntil(page, masked);
    await waitFor(page, masked, undefined, 20000);
    await page.clock.fastForward(1333);
    const M = await screenshot(page, 'transition-' + c.set.type + '-soft' + c.soft);
    // On to the blend's end, and the clock goes on with the wall clock's again.
    await page.clock.fastForward(4000);
    await page.clock.resume();
    await settle(page);
    const B = await screenshot(page);
    // From the centre to the right edge for an iris, across the whole width for the wipe.
    const xs = c.line === 'iris' ? [...Array(W / 2).keys()].map((i) => W / 2 + i) : [...Array(W).keys()];
    const kinds = classify(A, M, B, xs.map((x) => [x, H / 2 + 7]));
    const at = (k) => xs.filter((x, i) => kinds[i] === k);
    const newer = at('B'), older = at('A'), mixed = at('~');
    assert.ok(newer.length > 20 && older.length > 20, c.what + ': both views show (' + newer.length + ', ' + older.length + ')');
    // The new view inside (towards the centre, or the left), the old one outside.
    assert.ok(Math.max(...newer) < Math.min(...older), c.what + ': new view up to ' + Math.max(...newer) + ', old from ' + Math.min(...older));
    if (c.soft) {
      assert.ok(mixed.length >= 12, c.what + ': intermediate colours across the edge (' + mixed.length + ')');
      assert.ok(Math.max(...mixed) - Math.min(...mixed) <= c.soft + 4, c.what + ': the mix lies within the edge');
      assert.ok(Math.min(...mixed) > Math.max(...newer) - 2 && Math.max(...mixed) < Math.min(...older) + 2, c.what + ': between the views');
    } else {
      assert.ok(mixed.length <= 2, c.what + ': a hard edge has no mix (' + mixed.length + ')');
    }
    assert.deepEqual(errors, [], c.what);
    await page.close();
  }
});

/* The kinds of a classified line, each with its distance from point p along the line. */
function kindsAlong(A, M, B, p, horizontal) {
  const pts = horizontal ? [...Array(W).keys()].map((x) => [x, Math.round(p.y) + 7]) : [...Array(H).keys()].map((y) => [Math.round(p.x) + 7, y]);
  const kinds = classify(A, M, B, pts);
  const along = pts.map(([x, y]) => (horizontal ? Math.abs(x - p.x) : Math.abs(y - p.y)));
  const at = (k) => along.filter((d, i) => kinds[i] === k);
  return { newer: at('B'), older: at('A'), mixed: at('~'), far: kinds.filter((k, i) => along[i] > Math.max(...along) - 40) };
}

test('irises from the click position open from the clicked hotspot or the pointer, and at the end leave nothing of the old view', async () => {
  await installClock();
  const cases = [
    { what: 'round iris from a clicked hotspot, soft edge 60 (the tour\'s)', set: { type: 'irisround' }, soft: 60, click: 'hotspot' },
    { what: 'rectangular iris from a clicked hotspot, hard edge', set: { type: 'irisrectangular', softedge: 0 }, soft: 0, click: 'hotspot' },
    { what: 'round iris from where a skin element was clicked, soft edge 60', set: { type: 'irisround' }, soft: 60, click: 'skin' },
  ];
  for (const c of cases) {
    const { page, errors } = await openPage();
    await settle(page);
    // Hotspots and the skin element stay clickable but show in none of the pictures.
    await page.addStyleTag({ content: '.fhplayer_hotspot, .fhplayer_hotspot_label, svg { opacity: 0 !important; }' });
    await page.evaluate((t) => {
      pano.setTransition({ before: 0, after: 0, transitiontime: 4, ...t });
      // A skin button much larger than the click, so that its middle is not where it was clicked.
      const b = document.createElement('div');
      b.style.cssText = 'position:absolute;left:40px;top:400px;width:200px;height:160px;opacity:0;cursor:pointer;';
      b.onclick = () => pano.openNext('{t2}');
      pano.divSkin.appendChild(b);
      // Every look of the old view's picture, to show it again later.
      window.looks = [];
      window.lookObserver = new MutationObserver((list) => { for (const m of list) looks.push(m.oldValue || ''); });
      lookObserver.observe(pano.overlay, { attributes: true, attributeFilter: ['style'], attributeOldValue: true });
    }, c.set);
    await frames(page, 2);
    const A = await screenshot(page);
    const box = await page.locator('#container').boundingBox();
    await pauseClock(page);
    let p;
    if (c.click === 'hotspot') {
      const h = await page.locator('.fhplayer_hotspot').first().boundingBox();
      p = { x: h.x + h.width / 2 - box.x, y: h.y + h.height / 2 - box.y };
      assert.ok(Math.abs(p.x - W / 2) > 150, c.what + ': the hotspot is well off the centre: ' + JSON.stringify(p));
      await page.locator('.fhplayer_hotspot').first().click();
    } else {
      p = { x: 90, y: 440 };
      await page.mouse.click(box.x + p.x, box.y + p.y);
    }
    await stepUntil(page, masked);
    await waitFor(page, masked, undefined, 20000);
    // Frame by frame to a third of the blend, and on to its end: the observer sees every step.
    await page.clock.runFor(1333);
    const M = await screenshot(page, 'transition-' + c.set.type + '-from-' + c.click);
    await page.clock.runFor(2700);
    await stepUntil(page, () => pano.overlay.style.display === 'none');
    await page.clock.resume();
    await settle(page);
    const B = await screenshot(page);
    for (const horizontal of [true, false]) {
      const line = c.what + (horizontal ? ', across' : ', down') + ' through ' + JSON.stringify(p);
      const { newer, older, mixed, far } = kindsAlong(A, M, B, p, horizontal);
      // The new view around the click; where the old view is left, it lies farther out (the
      // edge may fall a pixel either way on the two sides).
      assert.ok(newer.filter((d) => d < 30).length > 10 && !older.some((d) => d < 30), line + ': the new view shows at the click');
      if (older.length) assert.ok(Math.max(...newer) < Math.min(...older) + 2, line + ': new view out to ' + Math.max(...newer) + ', old from ' + Math.min(...older));
      if (horizontal) assert.ok(far.includes('A') && !far.includes('B'), line + ': the old view stays at the far side ' + far.join(''));
      if (c.soft && horizontal) assert.ok(mixed.length >= 12 && Math.max(...mixed) - Math.min(...mixed) <= c.soft + 4, line + ': a soft edge (' + mixed.length + ')');
      if (!c.soft) assert.ok(mixed.length <= 2, line + ': a hard edge has no mix (' + mixed.length + ')');
    }
    // The old view's picture as the blend left it on its last step (and, to see that showing it
    // again works, as it was midway): nothing of it remains at the end.
    await page.evaluate(() => {
      lookObserver.disconnect();
      window.looks = [...looks, ...lookObserver.takeRecords().map((m) => m.oldValue || ''), pano.overlay.getAttribute('style')]
        .filter((s) => /gradient/.test(s));
    });
    const show = (which) => page.evaluate((w) => {
      pano.overlay.setAttribute('style', w === 'last' ? looks[looks.length - 1] : looks[Math.floor(looks.length / 3)]);
    }, which);
    const grid = [];
    for (let y = 3; y < H; y += 66) for (let x = 3; x < W; x += 88) grid.push([x, y]);
    grid.push([0, 0], [W - 1, 0], [0, H - 1], [W - 1, H - 1]);
    await show('middle');
    await frames(page, 2);
    const again = await screenshot(page);
    assert.ok(grid.some(([x, y]) => dist(again.at(x, y), A.at(x, y)) < 18 && dist(A.at(x, y), B.at(x, y)) > 90), c.what + ': the old view shows again midway');
    await show('last');
    await frames(page, 2);
    const end = await screenshot(page, 'transition-' + c.set.type + '-from-' + c.click + '-last-step');
    const left = grid.filter(([x, y]) => dist(end.at(x, y), B.at(x, y)) > 18);
    assert.deepEqual(left, [], c.what + ': the old view shows on the last step at ' + JSON.stringify(left));
    assert.deepEqual(errors, [], c.what);
    await page.close();
  }
});

test('a node change that waits for the preview or the video keeps the old view until it comes', async () => {
  const cases = [
    { what: 'wait for the preview', path: '/transitions/index.html', to: 't2', hold: '**/*_preview_*',
      set: { type: 'crossdissolve', before: 0, after: 0, transitiontime: 0.5 } },
    { what: 'wait for the video panorama', path: '/transvideo/index.html', to: 'v', hold: '**/*.webm' },
  ];
  await installClock();
  for (const c of cases) {
    const { page, errors } = await openPage(c.path);
    await settle(page);
    await page.addStyleTag({ content: '.fhplayer_hotspot, svg { visibility: hidden !important; }' });
    const A = await screenshot(page);
    let release;
    const held = new Promise((r) => { release = r; });
    let asked = 0;
    await page.route(c.hold, async (route) => { asked++; await held; await route.continue(); });
    await page.evaluate(([t, to]) => { if (t) pano.setTransition(t); pano.openNext('{' + to + '}'); }, [c.set, c.to]);
    // Longer than the blend itself, on the page's clock: without the wait the new node would
    // show by now.
    await step(page, 1600);
    for (const end = Date.now() + 15000; !asked && Date.now() < end;) await new Promise((r) => setTimeout(r, 20));
    assert.ok(asked > 0, c.what + ': the held file was asked for');
    assert.equal(await page.evaluate(() => pano.getCurrentNode()), c.to);
    const still = await screenshot(page, 'transition-' + c.to + '-waiting');
    let same = 0, points = 0;
    for (let y = 40; y < H; y += 80) {
      for (let x = 50; x < W; x += 100) { points++; if (dist(A.at(x, y), still.at(x, y)) < 10) same++; }
    }
    assert.equal(same, points, c.what + ': the old view stays whole while waiting');
    release();
    await waitFor(page, () => pano.overlay.style.display === 'none', undefined, 20000);
    await frames(page, 3);
    const shown = await screenshot(page);
    let changed = 0;
    for (let y = 40; y < H; y += 80) for (let x = 50; x < W; x += 100) if (dist(A.at(x, y), shown.at(x, y)) > 30) changed++;
    assert.ok(changed > points / 3, c.what + ': the new node shows once it came (' + changed + ' of ' + points + ')');
    assert.deepEqual(errors, [], c.what);
    await page.close();
  }
});
