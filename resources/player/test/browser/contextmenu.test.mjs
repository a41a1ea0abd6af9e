/* The panorama's context menu and the rubber band at the view limits in a real browser
   (headless Chromium), against tours written by the HTML5 writer (halvora_player_fixtures):
   "menu" changes every context-menu setting and has the rubber band on, "tour" keeps the
   writer's defaults. Screenshots of the open menu go to the test artifacts. */
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { equiColor, equiMargin } from '../support/patterns.mjs';
import { startServer, launchBrowser, pageHtml, waitFor, writerTours } from '../support/harness.mjs';
import { containerShot, settleView, tourTest, toursSkip } from '../support/tourpage.mjs';

const W = 800, H = 600;
const skip = toursSkip;
const test = tourTest;
let tours, server, browser;

before(async () => {
  if (skip) return;
  tours = await writerTours();
  if (!existsSync(join(tours.dir, 'menu', 'tour.xml'))) throw new Error('The tours lack menu/: rerun halvora_player_fixtures');
  server = await startServer(tours.dir, {
    '/menu/index.html': { body: pageHtml({ config: 'tour.xml' }), type: 'text/html' },
    '/menu/imprint.html': { body: '<!DOCTYPE html><title>Imprint</title>', type: 'text/html' },
    '/tour/index.html': { body: pageHtml({ config: 'tour.xml' }), type: 'text/html' },
  });
  // The menu's web link leaves the machine; every context a case opens answers it here.
  browser = await launchBrowser({
    setup: (context) => context.route('https://example.com/**', (r) => r.fulfill({ status: 200, contentType: 'text/html', body: '<title>Visit</title>' })),
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (tours) tours.dispose();
});

// A WebXR stand-in that offers immersive sessions and records the requests (and refuses them).
const XR_STANDIN = `Object.defineProperty(navigator, 'xr', { value: {
  isSessionSupported: (mode) => Promise.resolve(mode === 'immersive-vr'),
  requestSession: (mode) => { (window.xrRequests = window.xrRequests || []).push(mode); return Promise.reject(new Error('no headset here')); },
} });`;

async function openPage(path, init = null) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  if (init) await page.addInitScript(init);
  await page.goto(server.url + path);
  await waitFor(page, () => window.pano && pano.getCurrentNode() !== '');
  await page.evaluate(() => {
    window.events = [];
    for (const n of ['projectionchanged', 'fullscreenenter', 'fullscreenexit']) pano.addListener(n, () => events.push(n));
  });
  const box = await page.locator('#container').boundingBox();
  return { page, errors, box };
}

const settle = (page) => settleView(page, { frames: 2 });

const screenshot = containerShot;

/* The open menu as the visitor reads it: entries (separators as "-"), checked ones with "*". */
const readMenu = (page) => page.evaluate(() => {
  const m = document.querySelector('.fhplayer_menu');
  if (!m) return null;
  const r = m.getBoundingClientRect(), c = pano.container.getBoundingClientRect();
  return {
    entries: [...m.children].map((e) => (e.getAttribute('role') === 'separator' ? '-' : e.textContent + (e.getAttribute('aria-checked') === 'true' ? '*' : ''))),
    links: [...m.querySelectorAll('a')].map((a) => ({ text: a.textContent, href: a.getAttribute('href'), target: a.target, rel: a.rel })),
    box: { x: r.left - c.left, y: r.top - c.top, w: r.width, h: r.height },
  };
});

const item = (page, text) => page.locator('.fhplayer_menu [role^="menuitem"]', { hasText: text });
const close = (a, b, tol = 16) => a.every((v, i) => Math.abs(v - b[i]) <= tol);

test('a right click on the panorama opens the menu the tour switches on, at the pointer; a projection item switches the projection', async () => {
  const { page, errors, box } = await openPage('/menu/index.html');
  await settle(page);
  assert.equal(await readMenu(page), null);
  await page.mouse.click(box.x + 200, box.y + 150, { button: 'right' });
  const m = await readMenu(page);
  // The script link is not offered; the projections follow the tour's start projection.
  assert.deepEqual(m.entries, ['Visit us', 'Imprint', '-', 'Rectilinear*', 'Stereographic', 'Fisheye', 'Fullscreen']);
  assert.deepEqual([m.box.x, m.box.y], [200, 150]);
  // A right click on the menu itself leaves it as it is.
  await page.mouse.click(box.x + 220, box.y + 160, { button: 'right' });
  assert.deepEqual((await readMenu(page)).box, m.box);
  assert.equal(await page.evaluate(() => document.querySelectorAll('.fhplayer_menu').length), 1);
  const shot = await screenshot(page, 'context-menu');
  assert.ok(close(shot.at(200 + m.box.w / 2, 150 + m.box.h - 6), [32, 32, 32], 24), 'the menu shows over the panorama: ' + shot.at(200 + m.box.w / 2, 150 + m.box.h - 6));
  await item(page, 'Stereographic').click();
  assert.equal(await readMenu(page), null, 'choosing an entry closes the menu');
  await waitFor(page, () => events.includes('projectionchanged'));
  assert.equal(await page.evaluate(() => pano.getProjection()), 9);
  // Near the far corner the menu opens to the left and upwards, inside the player.
  await page.mouse.click(box.x + W - 4, box.y + H - 4, { button: 'right' });
  const m2 = await readMenu(page);
  assert.deepEqual(m2.entries.slice(3, 6), ['Rectilinear', 'Stereographic*', 'Fisheye']);
  assert.ok(m2.box.x + m2.box.w <= W && m2.box.y + m2.box.h <= H && m2.box.x > 0 && m2.box.y > 0, JSON.stringify(m2.box));
  // Escape closes it, and so does a press on the panorama, which does not turn the view.
  await page.keyboard.press('Escape');
  assert.equal(await readMenu(page), null);
  await page.mouse.click(box.x + 300, box.y + 300, { button: 'right' });
  assert.notEqual(await readMenu(page), null);
  const pan = await page.evaluate(() => pano.getPan());
  await page.mouse.click(box.x + 600, box.y + 500);
  assert.equal(await readMenu(page), null);
  assert.equal(await page.evaluate(() => pano.getPan()), pan);
  assert.deepEqual(errors, []);
  await page.close();
});

test('menu links open their page in a new window without a hold on the tour', async () => {
  const { page, errors, box } = await openPage('/menu/index.html');
  await page.mouse.click(box.x + 400, box.y + 300, { button: 'right' });
  const m = await readMenu(page);
  assert.deepEqual(m.links, [
    { text: 'Visit us', href: 'https://example.com/visit?a=1&b=2', target: '_blank', rel: 'noopener' },
    { text: 'Imprint', href: server.url + '/menu/imprint.html', target: '_blank', rel: 'noopener' },
  ]);
  for (const [text, url, title] of [['Visit us', 'https://example.com/visit?a=1&b=2', 'Visit'], ['Imprint', server.url + '/menu/imprint.html', 'Imprint']]) {
    if (!(await readMenu(page))) await page.mouse.click(box.x + 400, box.y + 300, { button: 'right' });
    const [popup] = await Promise.all([browser.context.waitForEvent('page'), item(page, text).click()]);
    await popup.waitForLoadState();
    assert.equal(popup.url(), url);
    assert.equal(await popup.title(), title);
    assert.equal(await popup.evaluate(() => window.opener), null, text + ': the new page cannot reach the tour');
    await popup.close();
    assert.equal(await readMenu(page), null);
  }
  // The tour stays where it was.
  assert.equal(new URL(page.url()).pathname, '/menu/index.html');
  assert.deepEqual(errors, []);
  await page.close();
});

test('with the writer\'s defaults the menu offers full screen, VR where the browser has it and the about line; each does what it says', async () => {
  const plain = await openPage('/tour/index.html');
  await plain.page.mouse.click(plain.box.x + 100, plain.box.y + 100, { button: 'right' });
  const hasVR = await plain.page.evaluate(() => pano.hasVR());
  assert.deepEqual((await readMenu(plain.page)).entries, hasVR ? ['Fullscreen', 'VR', '-', 'Created with Halvora'] : ['Fullscreen', '-', 'Created with Halvora']);
  await plain.page.close();

  const { page, errors, box } = await openPage('/tour/index.html', XR_STANDIN);
  await waitFor(page, () => pano.hasVR());
  await settle(page);
  const at = [box.x + 100, box.y + 100];
  await page.mouse.click(...at, { button: 'right' });
  assert.deepEqual((await readMenu(page)).entries, ['Fullscreen', 'VR', '-', 'Created with Halvora']);
  await screenshot(page, 'context-menu-defaults');
  // Full screen: the player's container fills the screen, and the menu still opens there.
  await item(page, 'Fullscreen').click();
  await waitFor(page, () => document.fullscreenElement === pano.container);
  assert.equal(await page.evaluate(() => pano.getIsFullscreen()), true);
  await page.mouse.click(box.x + 100, box.y + 100, { button: 'right' });
  assert.deepEqual((await readMenu(page)).entries.slice(0, 1), ['Fullscreen*']);
  await item(page, 'Fullscreen').click();
  await waitFor(page, () => !document.fullscreenElement && events.includes('fullscreenexit'));
  assert.deepEqual(await page.evaluate(() => events.filter((e) => /fullscreen/.test(e))), ['fullscreenenter', 'fullscreenexit']);
  // VR asks the browser for an immersive session.
  await page.mouse.click(...at, { button: 'right' });
  await item(page, 'VR').click();
  await waitFor(page, () => window.xrRequests && window.xrRequests.length === 1);
  assert.deepEqual(await page.evaluate(() => window.xrRequests), ['immersive-vr']);
  // The about line opens a box that names the program; a click closes it.
  await page.mouse.click(...at, { button: 'right' });
  await item(page, 'Created with Halvora').click();
  const about = await page.evaluate(() => [...document.querySelectorAll('.fhplayer_about')].map((e) => e.innerText));
  assert.equal(about.length, 1);
  assert.match(about[0], /^Created with Halvora\n7\.0\.7\/\d+$/);
  await screenshot(page, 'context-menu-about');
  await page.mouse.click(box.x + 400, box.y + 300);
  assert.equal(await page.evaluate(() => document.querySelectorAll('.fhplayer_about').length), 0);
  // A right click on a skin element keeps the browser's own menu.
  const own = await page.evaluate(() => {
    const b = document.createElement('div');
    b.style.cssText = 'position:absolute;left:0;top:0;width:50px;height:50px';
    pano.divSkin.appendChild(b);
    const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 10, clientY: 10 });
    return [b.dispatchEvent(e), !!document.querySelector('.fhplayer_menu')];
  });
  assert.deepEqual(own, [true, false]);
  assert.deepEqual(errors, []);
  await page.close();
});

/* The direction seen at row y of the view's centre column (rectilinear, vertical fov vfov). */
function directionAtRow(v, y) {
  const up = Math.atan((1 - 2 * y / H) * Math.tan(v.vfov * Math.PI / 360)) + v.tilt * Math.PI / 180, pan = v.pan * Math.PI / 180;
  return [-Math.sin(pan) * Math.cos(up), Math.sin(up), -Math.cos(pan) * Math.cos(up)];
}

/* The rows of the centre column, away from the pattern's edges, whose colour is not the
   pattern's for the view. */
function wrongRows(shot, v, c) {
  const bad = [];
  let checked = 0;
  for (let y = 2; y < H; y += 8) {
    const d = directionAtRow(v, y);
    if (c.marginOf(d) < c.margin) continue;
    checked++;
    if (!close(shot.at(W / 2, y), c.colorOf(d))) bad.push(y + ': ' + shot.at(W / 2, y) + ' not ' + c.colorOf(d));
  }
  assert.ok(checked > 40, 'rows checked: ' + checked);
  return bad;
}

test('rubber band: a drag past the tilt limit moves the view on a little while held, and it springs back when let go; without it the limit holds', async () => {
  const cases = [
    // The menu tour: tilt -30..30 seen with a vertical fov of 40, so the view's tilt stops at 10;
    // above 30 degrees the pattern turns to its light cap, which the band brings into view.
    { path: '/menu/index.html', band: true, pan: 20, colorOf: equiColor, marginOf: equiMargin, margin: 1, limit: 10 },
    // The cube node of the default tour: tilt -45..45 at a vertical fov of 90, no band.
    { path: '/tour/index.html', node: 'cube', band: false, pan: 30, limit: 0 },
  ];
  for (const c of cases) {
    const { page, errors, box } = await openPage(c.path);
    if (c.node) {
      await page.evaluate((id) => pano.openNext('{' + id + '}', ''), c.node);
      await waitFor(page, (id) => pano.getCurrentNode() === id, c.node);
    }
    await page.addStyleTag({ content: '.fhplayer_hotspot, svg { visibility: hidden !important; }' });
    await page.evaluate((p) => pano.setPan(p), c.pan);
    await settle(page);
    const view = () => page.evaluate(() => ({ pan: pano.getPan(), tilt: pano.getTilt(), vfov: pano.getVFov() }));
    const cx = box.x + W / 2, cy = box.y + H / 2;
    await page.mouse.move(cx, cy - 250);
    await page.mouse.down();
    await page.mouse.move(cx, cy + 250, { steps: 8 });
    await settle(page);
    const held = await view();
    const heldShot = await screenshot(page, 'rubberband-' + (c.band ? 'held' : 'hard-limit'));
    await page.mouse.up();
    if (c.band) {
      // The drag asks for 33 degrees past the limit; the view gives way by less, a few degrees.
      assert.ok(held.tilt > c.limit + 2 && held.tilt < c.limit + held.vfov * 0.15, 'held at ' + held.tilt);
      await waitFor(page, (l) => Math.abs(pano.getTilt() - l) < 1e-3, c.limit, 3000);
    } else {
      assert.ok(Math.abs(held.tilt - c.limit) < 1e-9, 'held at ' + held.tilt);
    }
    await settle(page);
    const rest = await view();
    assert.ok(Math.abs(rest.tilt - c.limit) < 1e-3, 'back at ' + rest.tilt);
    const restShot = await screenshot(page);
    // The visitor sees the view as held, past the limit (the light cap at the top rows),
    // then the view at the limit again.
    if (c.band) {
      assert.deepEqual(wrongRows(heldShot, held, c), [], 'held view');
      assert.deepEqual(wrongRows(restShot, rest, c), [], 'view at the limit');
      // Row 10 looks above 30 degrees (the cap) while held, below it at the limit.
      const lat = (v) => Math.asin(directionAtRow(v, 10)[1]) * 180 / Math.PI;
      assert.ok(lat(held) > 31 && lat(rest) < 30, [lat(held), lat(rest)].join(' '));
      assert.ok(!close(heldShot.at(W / 2, 10), restShot.at(W / 2, 10)), 'the top rows change back');
    } else {
      // The picture did not move: the centre column is the same while held and after.
      for (let y = 0; y < H; y += 4) assert.deepEqual(heldShot.at(W / 2, y), restShot.at(W / 2, y), 'row ' + y);
    }
    assert.deepEqual(errors, []);
    await page.close();
  }
});
