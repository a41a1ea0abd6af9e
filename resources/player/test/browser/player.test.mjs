/* The player in a real browser (headless Chromium) against tours written by the HTML5 writer
   (halvora_player_fixtures) and served from 127.0.0.1. Each tour's pages load the runtime
   copy the writer put beside its configuration. */
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { equiColor, equiMargin, cubeColor, cubeMargin, whichFace } from '../support/patterns.mjs';
import { startServer, launchBrowser, pageHtml, waitFor, writerTours, PLAYER_JS } from '../support/harness.mjs';
import { containerShot, openTourPage, settleView, tourTest, toursSkip } from '../support/tourpage.mjs';

const W = 800, H = 600;
// A plain `node --test` (no build at hand) runs the unit tests only; CTest always passes the tours.
const skip = toursSkip;
const test = tourTest;
let tours, server, browser, cubeTiles;

/* The cube node's levels and tile names, as its configuration announces them. */
function cubeInput(dir) {
  const xml = readFileSync(join(dir, 'tour', 'tour.xml'), 'utf8');
  const node = xml.slice(xml.indexOf('<panorama id="cube"'));
  const input = node.slice(0, node.indexOf('</input>'));
  const attr = (name) => input.match(new RegExp(' ' + name + '="([^"]*)"'))[1];
  const levels = [...input.matchAll(/<level [^>]*>/g)].map((m) => Number(m[0].match(/ width="(\d+)"/)[1]));
  const url = attr('leveltileurl');
  return { levels, tileSize: Number(attr('leveltilesize')), prefix: '/tour/' + url.slice(0, url.indexOf('cf_%c')) };
}

/* The start node's input and view as the writer puts them into its page: a configuration of
   that node alone; `change` alters the input's text. */
function startExcerpt(dir, change = (s) => s) {
  const xml = readFileSync(join(dir, 'tour', 'tour.xml'), 'utf8');
  const start = xml.match(/<tour\b[^>]*\bstart="([^"]*)"/)[1];
  const node = xml.slice(xml.indexOf('<panorama id="' + start + '"'));
  const part = (tag) => {
    const from = node.indexOf('<' + tag + ' ');
    return node.slice(from, node.indexOf('</' + tag + '>', from) + tag.length + 3);
  };
  return '<tour start="' + start + '"><panorama id="' + start + '">' + change(part('input')) + part('view') + '</panorama></tour>';
}

/* Records every fetch the page makes, its address and page time, in window.asked, from before
   the page's own script runs. */
function recordFetches(page) {
  return page.addInitScript(() => {
    const fetch0 = window.fetch;
    window.asked = [];
    window.fetch = function (url, ...rest) {
      window.asked.push({ url: String(url), at: performance.now() });
      return fetch0.call(this, url, ...rest);
    };
  });
}

function earlyPage(prefetch, config, excerpt = '') {
  const hint = excerpt ? ',' + JSON.stringify(excerpt).replace(/<\//g, '<\\/') : '';
  return '<!DOCTYPE html><html><head><meta charset="utf-8"><style>html,body{margin:0;height:100%;background:#000}</style></head><body>' +
    '<script src="halvora_player.js"></script><div id="container" style="width:' + W + 'px;height:' + H + 'px"></div><img src="held.png">' +
    '<script>window.marks={};pano=new halvoraPlayer("container");pano.startView="20/0/50";pano.prefetchConfigUrl("' + prefetch + '"' + hint + ');' +
    'pano.addListener("configloaded",function(){marks.config=performance.now();});' +
    'window.addEventListener("load",function(){marks.load=performance.now();pano.readConfigUrl("' + config + '");});</script></body></html>';
}

before(async () => {
  if (skip) return;
  tours = await writerTours();
  cubeTiles = cubeInput(tours.dir);
  server = await startServer(tours.dir, {
    '/tour/index.html': { body: pageHtml({ config: 'tour.xml' }), type: 'text/html' },
    '/faces/index.html': { body: pageHtml({ config: 'tour.xml' }), type: 'text/html' },
    '/tour/narrow.html': { body: pageHtml({ config: 'tour.xml', beforeSkin: 'pano.startView="20/0/50";' }), type: 'text/html' },
    // As the output templates make it: the configuration read at once, applied once the page
    // has loaded; the page's load waits for an image the test holds back.
    '/tour/early.html': { body: earlyPage('tour.xml', 'tour.xml'), type: 'text/html' },
    '/tour/other.html': { body: earlyPage('missing.xml', 'tour.xml'), type: 'text/html' },
    // The page carries the start node's images and view, as the writer's page does; the
    // second one's differ from the configuration's.
    '/tour/excerpt.html': { body: earlyPage('tour.xml', 'tour.xml', startExcerpt(tours.dir)), type: 'text/html' },
    '/tour/stale.html': {
      body: earlyPage('tour.xml', 'tour.xml', startExcerpt(tours.dir, (s) => s.replace(/ color="[^"]*"/, ' color="0x102030"'))),
      type: 'text/html',
    },
  });
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (tours) tours.dispose();
});

const openPage = (path = '/tour/index.html') => openTourPage(browser, server.url + path);

// A node change blends from a picture of the old view for the transition's time (1 s).
const settle = (page) => settleView(page, { frames: 2 });

const screenshot = containerShot;

/* Direction seen at a screen point, worked out from the view: x right, y up, -z ahead,
   positive pan turns left, positive tilt up. */
function directionAt(x, y, view) {
  const tv = Math.tan(view.vfov * Math.PI / 360);
  const th = tv * W / H;
  const v = [(2 * x / W - 1) * th, (1 - 2 * y / H) * tv, -1];
  const t = view.tilt * Math.PI / 180, p = view.pan * Math.PI / 180;
  const a = [v[0], v[1] * Math.cos(t) - v[2] * Math.sin(t), v[1] * Math.sin(t) + v[2] * Math.cos(t)];
  return [a[0] * Math.cos(p) + a[2] * Math.sin(p), a[1], -a[0] * Math.sin(p) + a[2] * Math.cos(p)];
}

function checkColours(shot, view, colorOf, marginOf, minMargin, what) {
  let checked = 0;
  for (let y = 30; y < H; y += 60) {
    for (let x = 40; x < W; x += 80) {
      const d = directionAt(x, y, view);
      if (marginOf(d) < minMargin) continue;
      const want = colorOf(d);
      const got = shot.at(x, y);
      const ok = want.every((c, i) => Math.abs(c - got[i]) <= 14);
      assert.ok(ok, what + ' at ' + x + ',' + y + ': expected ' + want + ' got ' + got);
      checked++;
    }
  }
  assert.ok(checked >= 40, 'enough sample points away from pattern edges (' + checked + ')');
}

/* Looking up and down, so that the top and bottom faces show their turn: the pattern's four
   cap sectors meet at the poles. */
async function checkCaps(page, what) {
  for (const tilt of [55, -55]) {
    await page.evaluate((t) => pano.setPanTiltFov(45, t, 70), tilt);
    await settle(page);
    const v = await page.evaluate(() => ({ pan: pano.getPan(), tilt: pano.getTilt(), vfov: pano.getVFov() }));
    assert.deepEqual([v.pan, v.tilt, Math.round(v.vfov * 1e6) / 1e6], [45, tilt, 70]);
    checkColours(await screenshot(page), v, equiColor, equiMargin, 3, what + ' at tilt ' + tilt);
  }
}

test('the start views show the test patterns: equirectangular and cube nodes as multiresolution cubes', async () => {
  const { page, errors } = await openPage();
  await settle(page);
  const v1 = await page.evaluate(() => ({ pan: pano.getPan(), tilt: pano.getTilt(), vfov: pano.getVFov(), node: pano.getCurrentNode() }));
  assert.deepEqual([v1.node, v1.pan, v1.tilt, Math.round(v1.vfov * 1e6) / 1e6], ['equi', 20, 0, 90]);
  // Hide the hotspots so that only the panorama is sampled.
  await page.addStyleTag({ content: '.fhplayer_hotspot, svg { visibility: hidden !important; }' });
  checkColours(await screenshot(page), v1, equiColor, equiMargin, 3, 'equirectangular node');
  await checkCaps(page, 'equirectangular node');

  await page.evaluate(() => pano.openNext('{cube}', '25/-5/75'));
  await waitFor(page, () => pano.getCurrentNode() === 'cube');
  await settle(page);
  const v2 = await page.evaluate(() => ({ pan: pano.getPan(), tilt: pano.getTilt(), vfov: pano.getVFov(), level: pano.images.level }));
  assert.deepEqual([v2.pan, v2.tilt, Math.round(v2.vfov * 1e6) / 1e6], [25, -5, 75]);
  assert.equal(v2.level, 0, 'a 75 degree view on 600 pixels needs the 1024 level');
  const shot = await screenshot(page);
  checkColours(shot, v2, cubeColor, cubeMargin, 0.03, 'multiresolution node');
  // Every pixel of two rows, so a seam where tiles meet (at a quarter of a face) would show.
  let seen = 0;
  for (const y of [170, 430]) {
    for (let x = 0; x < W; x++) {
      const d = directionAt(x + 0.5, y + 0.5, v2);
      if (cubeMargin(d) < 0.012) continue;
      const want = cubeColor(d), got = shot.at(x, y);
      assert.ok(want.every((c, i) => Math.abs(c - got[i]) <= 14), 'row ' + y + ' pixel ' + x + ': expected ' + want + ' got ' + got);
      seen++;
    }
  }
  assert.ok(seen > 1400);
  assert.deepEqual(server.requests.filter((r) => r.status >= 400 && r.path !== '/favicon.ico'), []);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the cube node shows every face in its place: top and bottom at several pans, and the sides at the widest level view', async () => {
  const { page, errors } = await openPage();
  await page.evaluate(() => pano.openNext('{cube}', '0/0/90'));
  await waitFor(page, () => pano.getCurrentNode() === 'cube');
  await page.addStyleTag({ content: '.fhplayer_hotspot, svg { visibility: hidden !important; }' });
  // [pan, tilt, vfov, faces that must be among the checked points]. Looking up and down
  // shows the top (4) and bottom (5) faces in their turn; the node's own widest view (90
  // degrees, tilt held at 0 by its range of -45..45) shows the 512 level, whose tiles beside
  // and above the viewer have corners on the eye's plane.
  const views = [
    [0, 0, 90, [1, 3]], [30, 0, 90, [3, 4, 5]], [45, 0, 90, [0, 3, 4]], [200, 0, 90, [1, 2, 4]],
    [0, 75, 70, [4]], [30, 75, 70, [4]], [90, 75, 70, [4]], [180, 75, 70, [4]], [250, 75, 70, [4]],
    [0, -75, 70, [5]], [30, -75, 70, [5]], [90, -75, 70, [5]], [180, -75, 70, [5]], [250, -75, 70, [5]],
  ];
  const norm = (p) => ((p % 360) + 360) % 360;
  for (const [pan, tilt, vfov, faces] of views) {
    // The node keeps its view within -45..45; the caps need the whole range.
    await page.evaluate((t) => { pano.node.view.min.tilt = -t; pano.node.view.max.tilt = t; }, tilt === 0 ? 45 : 90);
    await page.evaluate(([p, t, f]) => pano.setPanTiltFov(p, t, f), [pan, tilt, vfov]);
    await settle(page);
    const v = await page.evaluate(() => ({ pan: pano.getPan(), tilt: pano.getTilt(), vfov: pano.getVFov() }));
    assert.deepEqual([norm(v.pan), v.tilt, Math.round(v.vfov * 1e6) / 1e6], [norm(pan), tilt, vfov]);
    const what = 'cube node at ' + pan + '/' + tilt + '/' + vfov;
    checkColours(await screenshot(page, 'cube-faces_' + pan + '_' + tilt), v, cubeColor, cubeMargin, 0.03, what);
    const seen = new Set();
    for (let y = 30; y < H; y += 60) {
      for (let x = 40; x < W; x += 80) {
        const d = directionAt(x, y, v);
        if (cubeMargin(d) >= 0.03) seen.add(whichFace(d).face);
      }
    }
    assert.ok(faces.every((f) => seen.has(f)), what + ': checked faces ' + [...seen].sort() + ', wanted ' + faces);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('the equirectangular node written as single-resolution cube faces shows its pattern', async () => {
  const { page, errors } = await openPage('/faces/index.html');
  await settle(page);
  const v = await page.evaluate(() => ({ pan: pano.getPan(), tilt: pano.getTilt(), vfov: pano.getVFov(), node: pano.getCurrentNode() }));
  assert.deepEqual([v.node, v.pan, v.tilt], ['equi', 20, 0]);
  checkColours(await screenshot(page), v, equiColor, equiMargin, 3, 'single-resolution faces');
  await checkCaps(page, 'single-resolution faces');
  assert.deepEqual(server.requests.filter((r) => r.status >= 400 && r.path !== '/favicon.ico'), []);
  assert.deepEqual(errors, []);
  await page.close();
});

test('dragging, wheel and pinch move the view by the expected angles within the limits', async () => {
  const { page } = await openPage();
  await page.evaluate(() => pano.openNext('{cube}', '0/0/60'));
  await waitFor(page, () => pano.getCurrentNode() === 'cube');
  const box = await page.locator('#container').boundingBox();
  const cx = box.x + W / 2, cy = box.y + H / 2;
  const view = () => page.evaluate(() => ({ pan: pano.getPan(), tilt: pano.getTilt(), fov: pano.getFov(), vfov: pano.getVFov() }));
  const v0 = await view();
  // Grabbing the image: 60 degrees over 600 pixels, so 100 pixels right is 10 degrees of pan.
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  await page.mouse.move(cx + 50, cy + 20, { steps: 3 });
  await page.mouse.move(cx + 100, cy + 40, { steps: 3 });
  await page.mouse.up();
  const v1 = await view();
  assert.ok(Math.abs(v1.pan - (v0.pan + 10)) < 0.01, 'pan ' + v1.pan);
  assert.ok(Math.abs(v1.tilt - (v0.tilt + 4)) < 0.01, 'tilt ' + v1.tilt);
  // The node's tilt range is -45..45: the top edge of the view stops at 45.
  await page.mouse.move(cx, cy - 250);
  await page.mouse.down();
  await page.mouse.move(cx, cy + 250, { steps: 5 });
  await page.mouse.up();
  const v2 = await view();
  assert.ok(Math.abs(v2.tilt - (45 - v2.vfov / 2)) < 0.01, 'tilt limited to ' + v2.tilt);
  // One wheel notch zooms out by a factor of 1.1 in the tangent of the half field of view.
  await page.mouse.move(cx, cy);
  await page.evaluate(() => pano.setPanTiltFov(0, 0, 60));
  await page.mouse.wheel(0, 100);
  await waitFor(page, () => Math.abs(pano.getFov() - 60) > 0.1);
  const v3 = await view();
  const expected = 2 * Math.atan(Math.tan(30 * Math.PI / 180) * 1.1) * 180 / Math.PI;
  assert.ok(Math.abs(v3.fov - expected) < 0.01, 'fov after one notch ' + v3.fov + ' expected ' + expected);
  // Zooming out far stops at 90: the maximum is 100, but the view scales to fit the node's tilt
  // range of 90 degrees. Zooming in far stops where one pixel of the 1024 level is 2 screen
  // pixels large.
  for (let i = 0; i < 20; i++) await page.mouse.wheel(0, 300);
  await waitFor(page, () => pano.getFov() > 89.99);
  assert.ok(Math.abs((await view()).fov - 90) < 1e-6);
  for (let i = 0; i < 40; i++) await page.mouse.wheel(0, -300);
  const minFov = 2 * Math.atan(300 / (2 * 512)) * 180 / Math.PI;
  await waitFor(page, (m) => pano.getFov() < m + 0.01, minFov);
  assert.ok(Math.abs((await view()).fov - minFov) < 1e-6);
  // A two-finger pinch that doubles the distance halves the tangent.
  await page.evaluate(() => pano.setPanTiltFov(0, 0, 80));
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, pts) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: pts.map(([x, y], id) => ({ x, y, id })) });
  await touch('touchStart', [[cx - 50, cy], [cx + 50, cy]]);
  await touch('touchMove', [[cx - 75, cy], [cx + 75, cy]]);
  await touch('touchMove', [[cx - 100, cy], [cx + 100, cy]]);
  await touch('touchEnd', []);
  const v4 = await view();
  const pinched = 2 * Math.atan(Math.tan(40 * Math.PI / 180) / 2) * 180 / Math.PI;
  assert.ok(Math.abs(v4.fov - pinched) < 0.01, 'fov after pinch ' + v4.fov + ' expected ' + pinched);
  // Keyboard: holding the left arrow turns left.
  const before = (await view()).pan;
  await page.keyboard.down('ArrowLeft');
  await page.waitForTimeout(300);
  await page.keyboard.up('ArrowLeft');
  assert.ok((await view()).pan > before + 1);
  await page.close();
});

test('a zoomed-in view requests the large level, only its visible tiles, and nothing that is missing', async () => {
  const start = server.requests.length;
  const { page } = await openPage();
  await page.evaluate(() => pano.openNext('{cube}', '0/0/90'));
  await waitFor(page, () => pano.getCurrentNode() === 'cube');
  await settle(page);
  assert.deepEqual(cubeTiles.levels, [1024, 512, 256]);
  // Tile name parts: face, level (0 smallest), column, row.
  const tiles = (from) => server.requests.slice(from).filter((r) => r.path.startsWith(cubeTiles.prefix)).map((r) => {
    const m = r.path.match(/cf_(\d+)\/l_(\d+)\/c_(\d+)\/tile_(\d+)\.\w+$/);
    assert.ok(m, 'a tile name: ' + r.path);
    return { path: r.path, face: Number(m[1]), level: Number(m[2]), x: Number(m[3]), y: Number(m[4]) };
  });
  const largest = cubeTiles.levels.length - 1;
  const mark = server.requests.length;
  assert.deepEqual(tiles(start).filter((t) => t.level === largest), [], 'a 90 degree view stays on the 512 level');
  assert.ok(tiles(start).filter((t) => t.level === 1).length > 0);
  await page.evaluate(() => pano.setPanTiltFov(0, 0, 30));
  await settle(page);
  const requested = tiles(mark).filter((t) => t.level === largest);
  assert.deepEqual([...new Set(requested.map((t) => t.face))], [0], 'only the front face is in view');
  // 30 degrees high, 40 wide, looking at the middle of the front face: columns and rows 1 and 2.
  const cells = new Set(requested.map((t) => t.x + ',' + t.y));
  assert.deepEqual([...cells].sort(), ['1,1', '1,2', '2,1', '2,2']);
  assert.equal(requested.length, cells.size, 'every tile once');
  const n = Math.ceil(cubeTiles.levels[0] / cubeTiles.tileSize);
  assert.ok(requested.length < n * n);
  assert.deepEqual(server.requests.filter((r) => r.status >= 400 && r.path !== '/favicon.ico'), []);
  await page.close();
});

test('while the view\'s tiles load, the preview and the smallest level fill their places, and are asked for first', async () => {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // The order in which the player asks for tiles, as its fetch calls show it.
  await recordFetches(page);
  // A 50 degree view shows the 1024 level; its tiles are held back until the check is done.
  const held = [];
  let hold = true;
  await page.route(/\/tour\/tiles\/equi\/cf_\d+\/l_2\//, (route) => (hold ? held.push(route) : route.continue()));
  await page.goto(server.url + '/tour/narrow.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'equi');
  await waitFor(page, () => {
    const all = [...pano.images.entries.values()];
    const strip = pano.images.entries.get('strip');
    return strip && strip.state === 'ready' && all.some((e) => e.key.startsWith('0/')) &&
      all.filter((e) => e.key.startsWith('2/') && e.state !== 'new').every((e) => e.state === 'ready');
  });
  assert.ok(held.length > 0);
  assert.equal(await page.evaluate(() => pano.getIsTileLoading()), true);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.addStyleTag({ content: '.fhplayer_hotspot, svg { visibility: hidden !important; }' });
  const v = await page.evaluate(() => ({ pan: pano.getPan(), tilt: pano.getTilt(), vfov: pano.getVFov() }));
  assert.deepEqual([v.pan, v.tilt, Math.round(v.vfov * 1e6) / 1e6], [20, 0, 50]);
  assert.equal(await page.evaluate(() => pano.images.level), 0);
  // Only the strip and the 256 level are there; they fill the whole view.
  checkColours(await screenshot(page), v, equiColor, equiMargin, 3, 'the smallest level in place of loading tiles');

  hold = false;
  for (const r of held) await r.continue();
  await settle(page);
  checkColours(await screenshot(page), v, equiColor, equiMargin, 3, 'the loaded view');
  // The strip first, then the smallest level where the view looks, the view's tiles, and
  // only then the rest of the smallest level. Tile name parts: face (6 the preview strip),
  // level (0 smallest), column, row.
  const asked = (await page.evaluate(() => window.asked.map((a) => a.url))).map((u) => u.match(/tiles\/equi\/cf_(\d+)\/l_(\d+)\/c_(\d+)\/tile_(\d+)\.\w+$/))
    .filter((m) => m).map((m) => ({ face: Number(m[1]), level: Number(m[2]), key: m.slice(1).join('/') }));
  assert.equal(asked[0].face, 6, 'the preview strip first');
  const firstTarget = asked.findIndex((t) => t.level === 2);
  const smallest = asked.filter((t) => t.level === 0 && t.face < 6);
  assert.ok(firstTarget > 0);
  assert.ok(asked.slice(1, firstTarget).every((t) => t.level === 0), 'nothing but the smallest level before the view\'s tiles');
  assert.ok(firstTarget - 1 <= 2, 'only the smallest level\'s tiles in view come before the view\'s own');
  assert.equal(new Set(smallest.map((t) => t.key)).size, 6, 'the whole smallest level is loaded all the same');
  assert.ok(asked.findLastIndex((t) => t.level === 0) > firstTarget);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a configuration read while the page loads is applied once it has loaded, the start view\'s tiles asked for before', async () => {
  for (const [path, early] of [['/tour/early.html', true], ['/tour/other.html', false]]) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: W, height: H });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // When the player asks for each file (page time).
    await recordFetches(page);
    let release;
    const held = new Promise((r) => { release = r; });
    await page.route(/\/tour\/held\.png$/, async (route) => { await held; route.fulfill({ status: 404, body: '' }); });
    const from = server.requests.length;
    await page.goto(server.url + path, { waitUntil: 'commit' });
    if (early) await waitFor(page, () => window.asked.some((a) => /\/l_2\//.test(a.url)));
    else await waitFor(page, () => window.asked.length > 0);
    assert.equal(await page.evaluate(() => window.marks.config), undefined, 'nothing is applied before the page has loaded');
    release();
    await waitFor(page, () => pano.getCurrentNode() === 'equi' && pano.images && pano.images.isComplete());
    await settle(page);
    const { asked, marks } = await page.evaluate(() => ({ asked: window.asked, marks: window.marks }));
    assert.ok(marks.config > marks.load, 'the configuration is applied after the load event');
    const configs = server.requests.slice(from).filter((r) => r.path === '/tour/tour.xml');
    assert.equal(configs.length, 1, 'the configuration is read once');
    const tiles = asked.filter((a) => /(^|\/)tiles\//.test(a.url));
    assert.equal(new Set(tiles.map((a) => a.url)).size, tiles.length, 'every tile once');
    const before = tiles.filter((a) => a.at < marks.load);
    if (early) assert.ok(before.some((a) => /\/l_2\//.test(a.url)), 'the start view\'s level is asked for before the page has loaded');
    else assert.deepEqual(before, [], 'a configuration other than the one read early is read after the load');
    // The same view as the page that reads at its load, and the pattern in place.
    const v = await page.evaluate(() => ({ pan: pano.getPan(), tilt: pano.getTilt(), vfov: pano.getVFov() }));
    assert.deepEqual([v.pan, v.tilt, Math.round(v.vfov * 1e6) / 1e6], [20, 0, 50]);
    await page.addStyleTag({ content: '.fhplayer_hotspot, svg { visibility: hidden !important; }' });
    checkColours(await screenshot(page), v, equiColor, equiMargin, 3, path);
    assert.deepEqual(errors, []);
    await page.close();
  }
});

test('the start view\'s tiles are asked for from the page\'s part of the configuration, before the configuration is in', async () => {
  for (const [path, same] of [['/tour/excerpt.html', true], ['/tour/stale.html', false]]) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: W, height: H });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await recordFetches(page);
    // The configuration's reply waits until the start view's level has been asked for.
    let release;
    const held = new Promise((r) => { release = r; });
    await page.route(/\/tour\/tour\.xml(\?|$)/, async (route) => { await held; await route.continue(); });
    await page.route(/\/tour\/held\.png$/, (route) => route.fulfill({ status: 404, body: '' }));
    await page.goto(server.url + path, { waitUntil: 'commit' });
    await waitFor(page, () => window.asked.some((a) => /\/l_2\//.test(a.url)));
    assert.equal(await page.evaluate(() => window.pano.getCurrentNode()), '', path + ': no node is open before the configuration is in');
    // Until its first frame the canvas is left out of the page's frames, already at the
    // container's size, and the viewer shows the black an empty canvas shows.
    const canvasOf = () => page.evaluate(() => ({ display: getComputedStyle(pano.canvas).display, size: [pano.canvas.width, pano.canvas.height],
      behind: getComputedStyle(pano.viewer).backgroundColor }));
    assert.deepEqual(await canvasOf(), { display: 'none', size: [W, H], behind: 'rgb(0, 0, 0)' }, path);
    const waiting = await screenshot(page);
    // Black but for the sign in the middle that the tour is loading.
    assert.deepEqual([waiting.at(W / 2, H / 5), waiting.at(10, H - 10)], [[0, 0, 0], [0, 0, 0]], path + ': black while the configuration is out');
    assert.match(await page.evaluate(() => document.querySelector('[role="status"]').textContent), /Loading/, path + ': says it is loading');
    release();
    await waitFor(page, () => pano.getCurrentNode() === 'equi' && pano.images && pano.images.isComplete());
    await settle(page);
    const tiles = (await page.evaluate(() => window.asked.map((a) => a.url))).filter((a) => /(^|\/)tiles\//.test(a));
    // The node takes the tiles asked for early when its images are the same, else it asks anew.
    if (same) assert.equal(new Set(tiles).size, tiles.length, 'every tile once');
    else assert.ok(new Set(tiles).size < tiles.length, 'the tiles of a different reading are asked for again');
    assert.deepEqual(await canvasOf(), { display: 'block', size: [W, H], behind: 'rgba(0, 0, 0, 0)' }, path);
    const v = await page.evaluate(() => ({ pan: pano.getPan(), tilt: pano.getTilt(), vfov: pano.getVFov() }));
    assert.deepEqual([v.pan, v.tilt, Math.round(v.vfov * 1e6) / 1e6], [20, 0, 50]);
    await page.addStyleTag({ content: '.fhplayer_hotspot, svg { visibility: hidden !important; }' });
    checkColours(await screenshot(page), v, equiColor, equiMargin, 3, path);
    assert.deepEqual(errors, []);
    await page.close();
  }
});

test('without WebGL the player says so over the page, which shows through', async () => {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.addInitScript(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) { return /webgl/.test(type) ? null : get.call(this, type, ...rest); };
  });
  await page.goto(server.url + '/tour/index.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() !== '');
  const seen = await page.evaluate(() => ({ text: [...pano.viewer.children].map((c) => c.textContent).find((t) => /WebGL/.test(t)),
    canvas: getComputedStyle(pano.canvas).display,
    behind: getComputedStyle(pano.viewer).backgroundColor }));
  assert.deepEqual(seen, { text: 'This tour needs a browser with WebGL.', canvas: 'block', behind: 'rgba(0, 0, 0, 0)' });
  assert.deepEqual(errors, []);
  await page.close();
});

test('tiles the browser decodes to planes show the colours of its own conversion', async () => {
  // The same view twice: tiles decoded to planes and turned to RGB on the GPU, and tiles the
  // browser turns to bitmaps itself (its streaming decoder taken away).
  const shots = [];
  for (const own of [false, true]) {
    const page = await browser.context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.addInitScript(([own]) => {
      if (own) delete window.ImageDecoder;
      else if (window.VideoFrame) {
        const copy = VideoFrame.prototype.copyTo;
        window.planesCopied = 0;
        VideoFrame.prototype.copyTo = function (...a) { window.planesCopied++; return copy.apply(this, a); };
      }
    }, [own]);
    await page.goto(server.url + '/tour/narrow.html');
    await waitFor(page, () => window.pano && pano.getCurrentNode() !== '');
    // Up to the light cap, so that the view crosses both horizontal and vertical edges of the
    // pattern: a tile turned or mirrored shows.
    await page.evaluate(() => pano.setTilt(22));
    await settle(page);
    const planes = own ? 0 : await page.evaluate(() => window.planesCopied);
    await page.addStyleTag({ content: '.fhplayer_hotspot, svg { visibility: hidden !important; }' });
    shots.push(await screenshot(page, own ? 'player-tiles-bitmaps' : 'player-tiles-planes'));
    assert.deepEqual(errors, []);
    if (!own) assert.ok(planes > 0, 'the tiles came as planes');
    await page.close();
  }
  let worst = 0;
  for (let y = 2; y < H; y += 7) {
    for (let x = 2; x < W; x += 7) {
      const a = shots[0].at(x, y), b = shots[1].at(x, y);
      worst = Math.max(worst, ...a.map((c, i) => Math.abs(c - b[i])));
    }
  }
  assert.ok(worst <= 3, 'largest difference of a colour channel: ' + worst);
});

test('the viewer\'s size follows the container: in the next run of script, and at once after a resize the page reports', async () => {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // Every size change the player reports, counted from the player's making on.
  await page.addInitScript(() => {
    let p;
    window.sizeChanges = [];
    Object.defineProperty(window, 'pano', { configurable: true, get() { return p; }, set(v) {
      p = v;
      v.addListener('sizechanged', () => window.sizeChanges.push(v.getViewerSize()));
    } });
  });
  await page.goto(server.url + '/tour/index.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() !== '');
  await settle(page);
  // The page's first layout keeps the size the player was made with: nothing to report.
  assert.deepEqual(await page.evaluate(() => window.sizeChanges), []);
  const size = () => page.evaluate(() => pano.getViewerSize());
  assert.deepEqual(await size(), { width: W, height: H });
  const seen = await page.evaluate(() => {
    const c = document.getElementById('container');
    const before = pano.getViewerSize();
    c.style.width = '640px';
    // The template's fix for Safari on iOS sets the height and says so by a resize event.
    c.style.height = '480px';
    window.dispatchEvent(new Event('resize'));
    return [before, pano.getViewerSize()];
  });
  assert.deepEqual(seen, [{ width: W, height: H }, { width: 640, height: 480 }]);
  await page.evaluate(() => { document.getElementById('container').style.width = '500px'; });
  assert.deepEqual(await size(), { width: 500, height: 480 });
  // A change with no resize event is reported once the page has laid it out.
  await waitFor(page, () => window.sizeChanges.some((s) => s.width === 500));
  assert.deepEqual(await page.evaluate(() => window.sizeChanges.at(-1)), { width: 500, height: 480 });
  assert.deepEqual(errors, []);
  await page.close();
});

test('clicking a node hotspot without a skin opens the target node at its target view', async () => {
  const { page, errors } = await openPage();
  await settle(page);
  const marker = page.locator('.fhplayer_hotspot').first();
  assert.equal(await marker.getAttribute('aria-label'), 'Go to the cube');
  const box = await marker.boundingBox();
  // The hotspot sits at pan 20, tilt -10: in the middle column, below the centre.
  assert.ok(Math.abs(box.x + box.width / 2 - W / 2) < 3);
  assert.ok(box.y + box.height / 2 > H / 2 + 40);
  assert.equal(await page.locator('svg polygon').count(), 1);
  await marker.click();
  await waitFor(page, () => pano.getCurrentNode() === 'cube');
  const v = await page.evaluate(() => [pano.getPan(), pano.getTilt(), pano.getFov(), pano.getLastVisitedNode(), pano.nodeVisited('equi')]);
  assert.deepEqual(v, [30, 4, 80, 'equi', true]);
  await page.close();
  assert.deepEqual(errors, []);
});

test('the runtime file holds the version placeholder and no line that starts with two slashes', () => {
  const text = readFileSync(PLAYER_JS, 'latin1');
  assert.ok(text.includes('Halvora-version-###'));
  assert.ok(!text.split('\n').some((l) => l.startsWith('//')));
});
