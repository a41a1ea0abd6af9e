/* The bundled sample as ./run.sh makes it: the console export of samples/template.hlvr with its
   three pictures, in a fresh home, so the first run installs the built-in skins. The tour wears
   the full skin: its script passes node --check, and its page in headless Chromium shows the
   node title and the skin's buttons without a script error; a thumbnail opens another node.
   As a visitor meets it at 1280 x 720 and on a 390 x 844 touch phone: the page has the tour's
   title and every label its own (each node its own title, never the tour's, and no
   placeholder); only the controls for what the tour has show (no floor plan, sound or
   languages here); the projection goes there and back, no VR button shows where VR cannot start,
   the information popup closes from its button, a tap beside it and Escape; no request fails.
   Screenshots are kept. */
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, launchBrowser, waitFor, artifactsDir } from '../../resources/player/test/support/harness.mjs';
import { install, press, pressControl, idCentre, waitShown, waitOpen, thumbnails, strayRequests, buildSampleTour, sampleSkip } from './visitor.mjs';

const SAMPLES = process.env.HALVORA_SAMPLES;
const skip = sampleSkip;
let work, server, browser, phone;

before(async () => {
  if (skip) return;
  work = buildSampleTour('halvora-sample-');
  const tour = join(work, 'tour');
  server = await startServer(join(tour, 'output'));
  browser = await launchBrowser();
  phone = await launchBrowser({ context: { hasTouch: true, isMobile: true } });
});

after(async () => {
  if (browser) await browser.close();
  if (phone) await phone.close();
  if (server) await server.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

test('the sample tour\'s skin script passes node --check', { skip }, () => {
  const script = join(work, 'tour', 'output', 'skin.js');
  assert.ok(existsSync(script), 'skin.js was written');
  const check = spawnSync(process.execPath, ['--check', script], { encoding: 'utf8' });
  assert.equal(check.status, 0, check.stderr);
});

test('the sample tour shows the full skin', { skip }, async () => {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1280, height: 720 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + '/index.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() && document.querySelector('[aria-label="Full screen"]'), null, 30000);
  const first = await page.evaluate(() => pano.getCurrentNode());
  const title = await page.evaluate(() => pano.getNodeUserdata(pano.getCurrentNode()).title);
  assert.ok(title, 'the first node has a title');
  await waitFor(page, (t) => [...document.querySelectorAll('div')].some((d) => d.textContent.trim() === t &&
    getComputedStyle(d).visibility === 'visible' && d.getBoundingClientRect().width > 0), title);
  for (const label of ['Full screen', 'Auto rotate', 'Enter VR', 'Floor plan', 'All views', 'Language'])
    assert.equal(await page.locator('[role="button"][aria-label="' + label + '"]').count(), 1, label);
  writeFileSync(join(artifactsDir(), 'sample_tour.png'), await page.screenshot());

  // The thumbnail menu lists the three nodes; another one opens on a click.
  await page.locator('[role="button"][aria-label="All views"]').click();
  const other = await page.evaluate((f) => {
    const d = [...document.querySelectorAll('div')].find((e) => e.fhNodeId && e.fhNodeId !== f &&
      getComputedStyle(e).visibility === 'visible');
    if (!d) return null;
    const r = d.getBoundingClientRect();
    return { id: d.fhNodeId, x: r.x + r.width / 2, y: r.y + r.height / 2 };
  }, first);
  assert.ok(other, 'a thumbnail of another node shows');
  await page.mouse.click(other.x, other.y);
  await waitFor(page, (id) => pano.getCurrentNode() === id, other.id);
  writeFileSync(join(artifactsDir(), 'sample_tour_thumbnails.png'), await page.screenshot());
  assert.deepEqual(errors, []);
  await page.close();
});

// The tour's own title, as the template names it.
const tourTitle = () => /<title>([^<]*)<\/title>/.exec(readFileSync(join(SAMPLES, 'template.hlvr'), 'utf8'))[1];

for (const { w, h, touch } of [{ w: 1280, h: 720, touch: false }, { w: 390, h: 844, touch: true }]) {
  test('the sample tour as a visitor meets it at ' + w + ' x ' + h, { skip }, async () => {
    const page = await (touch ? phone : browser).context.newPage();
    await page.setViewportSize({ width: w, height: h });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(server.url + '/index.html');
    await waitFor(page, () => window.pano && pano.getCurrentNode() && document.querySelector('[aria-label="Full screen"]'), null, 30000);
    await install(page);
    const tour = tourTitle();
    assert.equal(await page.title(), tour, 'the page has the tour\'s title');

    // Every node has a title of its own.
    const titles = await page.evaluate(() => Object.fromEntries(pano.getNodeIds().map((id) => [id, pano.getNodeUserdata(id).title])));
    const current = await page.evaluate(() => pano.getCurrentNode());
    for (const [id, t] of Object.entries(titles)) assert.ok(t && t !== tour, id + ' has a title of its own: "' + t + '"');
    assert.equal(new Set(Object.values(titles)).size, Object.keys(titles).length, 'the node titles differ');
    await waitFor(page, (t) => visitor.texts().includes(t), titles[current]);
    assert.ok(!(await page.evaluate(() => visitor.texts())).includes(tour), 'no label says the tour\'s title');
    assert.deepEqual(await page.evaluate(() => visitor.placeholders()), [], 'no placeholder reaches the page');

    // A node hotspot names the node it leads to, on its marker and in its tooltip.
    const spot = await page.evaluate(() => {
      const id = pano.getPointHotspotIds().find((i) => /^\{.*\}$/.test(pano.getHotspot(i).url));
      const hs = pano.getHotspot(id);
      pano.setPanTiltFov(hs.pan, hs.tilt, 70);
      return { url: hs.url, title: hs.title };
    });
    assert.equal(spot.title, titles[spot.url.slice(1, -1)], 'the hotspot title is its target\'s');
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const marker = await page.evaluate((t) => {
      const m = [...document.querySelectorAll('#container [role="button"]')].find((b) => b.getAttribute('aria-label') === t && visitor.shown(b));
      return m ? m.getBoundingClientRect().toJSON() : null;
    }, spot.title);
    assert.ok(marker, 'the marker is labelled with its target\'s title');
    if (!touch) {
      await page.mouse.move(marker.x + marker.width / 2, marker.y + marker.height / 2);
      await waitFor(page, (t) => visitor.texts().includes(t), spot.title);
      await page.mouse.move(2, h / 2);
    }

    const shown = await page.evaluate(() => visitor.shownControls());
    for (const label of ['Full screen', 'Auto rotate', 'Change projection', 'About this view', 'All views'])
      assert.ok(shown.includes(label), label + ' shows');
    for (const label of ['Floor plan', 'Language', 'Sound on or off'])
      assert.ok(!shown.includes(label), label + ' stays away: the tour has none');
    assert.ok(!shown.includes('Enter VR'), 'Enter VR stays away: VR cannot start in this browser');
    writeFileSync(join(artifactsDir(), 'sample_tour_' + w + 'x' + h + '.png'), await page.screenshot());

    // The thumbnails name their nodes, keep their aspect and mark the current one.
    await pressControl(page, 'All views', touch);
    await waitShown(page, 'thumbnail_menu');
    await waitFor(page, () => [...document.querySelectorAll('#container div')].filter((d) => d.fhNodeId && d.fhSubElement)
      .every((d) => d.fhSubElement.complete && d.fhSubElement.naturalWidth > 0));
    for (const t of await thumbnails(page)) {
      assert.equal(t.caption, titles[t.node], t.node + ' caption');
      assert.ok(Math.abs(t.picture / t.box - 1) < 0.03, t.node + ': picture ' + t.picture.toFixed(3) + ' in a box of ' + t.box.toFixed(3));
      assert.equal(t.marked, t.node === current, t.node + ' marked as current');
    }
    writeFileSync(join(artifactsDir(), 'sample_tour_' + w + 'x' + h + '_thumbnails.png'), await page.screenshot());

    // The node's information: it tells the node's title and closes every way.
    await pressControl(page, 'About this view', touch);
    await waitOpen(page, ['popup_node_info']);
    assert.ok((await page.evaluate(() => visitor.texts())).includes(titles[current]), 'the popup tells the node\'s title');
    writeFileSync(join(artifactsDir(), 'sample_tour_' + w + 'x' + h + '_info.png'), await page.screenshot());
    await press(page, await idCentre(page, 'popup_node_info_close'), touch, 'popup_node_info_close');
    await waitOpen(page, []);
    await pressControl(page, 'About this view', touch);
    await waitOpen(page, ['popup_node_info']);
    await press(page, [4, h / 2], touch, 'popup_veil');
    await waitOpen(page, []);
    if (!touch) {
      await pressControl(page, 'About this view', touch);
      await waitOpen(page, ['popup_node_info']);
      await page.keyboard.press('Escape');
      await waitOpen(page, []);
    }

    // The projection goes there and back.
    const start = await page.evaluate(() => pano.getProjection());
    await pressControl(page, 'Change projection', touch);
    await waitFor(page, (p) => pano.getProjection() !== p && !pano.projAnim, start);
    await pressControl(page, 'Change projection', touch);
    await waitFor(page, (p) => pano.getProjection() === p && !pano.projAnim, start);

    assert.deepEqual(strayRequests(server), [], 'no request failed');
    assert.deepEqual(errors, []);
    await page.close();
  });
}
