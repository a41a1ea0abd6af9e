/* The bundled sample as ./run.sh makes it, seen as its visitor sees it: the tour opens at its
   start node (the first picture) with room to zoom in on a desktop and on a phone, and a link
   followed there arrives facing a way on, never a blank wall, at the zoom of the node's start
   view. Screenshots are kept. */
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, launchBrowser, waitFor, artifactsDir } from '../../resources/player/test/support/harness.mjs';
import { nextFrames } from '../../resources/player/test/support/tourpage.mjs';
import { buildSampleTour, sampleSkip } from './visitor.mjs';

const skip = sampleSkip;
let work, server, browser;

before(async () => {
  if (skip) return;
  work = buildSampleTour('halvora-sample-views-');
  const tour = join(work, 'tour');
  server = await startServer(join(tour, 'output'));
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

async function open(size) {
  const page = await browser.context.newPage();
  await page.setViewportSize(size);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + '/index.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() && !pano.getIsLoading(), null, 30000);
  return { page, errors };
}

const delta = (a, b) => ((a - b) % 360 + 540) % 360 - 180;

for (const [name, size] of [['desktop', { width: 1280, height: 720 }], ['phone', { width: 390, height: 844 }]]) {
  test('the sample tour opens at the hall with room to zoom in (' + name + ')', { skip }, async () => {
    const { page, errors } = await open(size);
    assert.equal(await page.evaluate(() => pano.getCurrentNode()), await page.evaluate(() => pano.getStartNode()));
    assert.equal(await page.evaluate(() => pano.getNodeTitle(pano.getCurrentNode())), 'Hall');
    const start = await page.evaluate(() => pano.getFov());
    await page.mouse.move(size.width / 2, size.height / 2);
    for (let i = 0; i < 5; i++) await page.mouse.wheel(0, -120);
    await waitFor(page, (f) => pano.getFov() < f - 1, start);
    writeFileSync(join(artifactsDir(), 'sample_tour_zoomed_' + name + '.png'), await page.screenshot());
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('following a link of the sample tour arrives facing a way on', { skip }, async () => {
  const { page, errors } = await open({ width: 1280, height: 720 });
  // Hall, kitchen, garden: each link followed as the skin follows a click.
  const route = [];
  for (let step = 0; step < 2; step++) {
    const here = await page.evaluate(() => pano.getCurrentNode());
    const link = await page.evaluate((from) => pano.getPointHotspotIds().map((id) => pano.getHotspot(id))
      .find((h) => /^\{.*\}$/.test(h.url) && h.url !== '{' + from + '}'), route[route.length - 1] || '');
    assert.ok(link, 'a link leads on from ' + here);
    const next = link.url.slice(1, -1);
    await page.evaluate((h) => pano.openNext(h.url, h.target), link);
    await waitFor(page, (id) => pano.getCurrentNode() === id && !pano.getIsLoading(), next, 30000);
    // Arrived: no blend on screen and the view at rest, and still so a few frames on (a zoom
    // after the blend may follow it).
    const arrived = () => waitFor(page, () => !pano.camera.anim && !pano.camera.projAnim && !pano.camera.velocity &&
      pano.overlay.style.display !== 'block', undefined, 30000);
    await arrived();
    await nextFrames(page, 5);
    await arrived();
    route.push(here);
    // Some link of the node just entered lies well inside the view.
    const view = await page.evaluate(() => ({ pan: pano.getPan(), hfov: pano.getHFov(),
      links: pano.getPointHotspotIds().map((id) => pano.getHotspot(id)).filter((h) => /^\{.*\}$/.test(h.url)).map((h) => h.pan) }));
    assert.ok(view.links.length > 0);
    assert.ok(view.links.some((p) => Math.abs(delta(p, view.pan)) < view.hfov / 2 - 5),
      next + ': no link in view at pan ' + view.pan + ' (links at ' + view.links.join(', ') + ')');
    // At the zoom of the node's start view, as a thumbnail or a deep link arrives there.
    const zoom = await page.evaluate(() => ({ fov: pano.getFov(), start: pano.defaultView.fov }));
    assert.ok(Math.abs(zoom.fov - zoom.start) < 0.5, next + ': arrives at fov ' + zoom.fov + ', its start view has ' + zoom.start);
    writeFileSync(join(artifactsDir(), 'sample_tour_arrival_' + next + '.png'), await page.screenshot());
  }
  assert.deepEqual(errors, []);
  await page.close();
});
