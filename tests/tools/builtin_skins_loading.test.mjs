/* The built-in skins while a tour is not (or no longer) on screen, at 1280 x 720 with a mouse
   and at 390 x 844 on a touch screen, on the tours of halvora_builtin_skin_tours: on a slow
   network the page says that the tour is loading and no control shows as a broken image;
   opened from a file the page says in a sentence that the tour needs a web server, over the
   skin; and a WebGL context the browser takes away and gives back costs nothing but the
   pictures meanwhile: no script error, and the view is drawn again. Screenshots of each
   skin's loading state are kept. */
import { test as nodeTest, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { startServer, pageHtml, waitFor, artifactsDir, tempDir, timed, stepUntil } from '../../resources/player/test/support/harness.mjs';
import { decodePng } from '../../resources/player/test/support/png.mjs';
import { nextFrames } from '../../resources/player/test/support/tourpage.mjs';
import { install, visitorBrowsers } from './visitor.mjs';

const TOURS = process.env.HALVORA_BUILTIN_SKIN_TOURS;
const skip = !(TOURS && existsSync(TOURS)) && 'needs the tours of halvora_builtin_skin_tours; run through CTest';
const skins = skip ? [] : readdirSync(TOURS).filter((d) => existsSync(join(TOURS, d, 'skin.js')) && !existsSync(join(TOURS, d, 'skin_vr.js'))).sort();
const SIZES = [{ w: 1280, h: 720, touch: false }, { w: 390, h: 844, touch: true }];
// How long the panorama's pictures take on the slow network.
const SLOW_MS = 4000;
let server, browsers, desktop, phone, files;

before(async () => {
  if (skip) return;
  const pages = {};
  files = tempDir('halvora-file-tours-');
  for (const { w, h } of SIZES) {
    const html = pageHtml({ skin: true, config: 'tour.xml', size: [w, h] });
    for (const s of skins) {
      pages['/' + s + '/loading_' + w + '.html'] = { body: html, type: 'text/html' };
      // The page as a visitor opens it from the disk: the tour beside it, read as files.
      const base = pathToFileURL(join(TOURS, s)).href + '/';
      writeFileSync(join(files, s + '_' + w + '.html'), html.replace('src="halvora_player.js"', 'src="' + base + 'halvora_player.js"')
        .replace('src="skin.js"', 'src="' + base + 'skin.js"').replace('readConfigUrl("tour.xml")', 'readConfigUrl("' + base + 'tour.xml")'));
    }
  }
  server = await startServer(TOURS, pages);
  browsers = await visitorBrowsers();
  ({ desktop, phone } = browsers);
});

after(async () => {
  if (browsers) await browsers.close(server);
});

async function newPage({ w, h, touch }) {
  const page = await (touch ? phone : desktop).context.newPage();
  await page.setViewportSize({ width: w, height: h });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  return { page, errors };
}

/* Pictures of the skin that show as broken: on screen without a source, or loaded as nothing. */
const brokenPictures = (page) => page.evaluate(() => [...document.querySelectorAll('#container img')].filter((i) =>
  i.checkVisibility({ visibilityProperty: true, opacityProperty: true }) && i.getBoundingClientRect().width > 0 &&
  (!i.getAttribute('src') || (i.complete && i.naturalWidth === 0))).map((i) => (i.parentElement && i.parentElement.fhId) || i.className));

const loadingSign = () => [...document.querySelectorAll('#container [role="status"]')].some((e) =>
  e.checkVisibility() && /loading/i.test(e.textContent));
const loadingShown = (page) => page.evaluate(loadingSign);

// One pixel of the page as it shows: a screenshot of that pixel alone, which the page composes
// as a whole one and costs none of its encoding.
const pixel = async (page, x, y) => decodePng(await page.screenshot({ clip: { x, y, width: 1, height: 1 } })).at(0, 0);
const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 24);

for (const skin of skins.length ? skins : ['none']) {
  for (const size of SIZES) {
    const { w, h } = size;
    const name = skin + ' at ' + w + ' x ' + h;

    nodeTest(name + ': on a slow network the page says it is loading, and no control is a broken image', { skip }, async () => {
      const { page, errors } = await newPage(size);
      // The pictures are held until the test has seen the loading state, or SLOW_MS at most:
      // as slow a network as the test needs, and no slower.
      let released = false, release;
      const held = new Promise((r) => { release = r; });
      const due = setTimeout(release, SLOW_MS);
      await page.route(/\/images\/|\/tiles\//, async (route) => {
        await held;
        released = true;
        await route.continue();
      });
      await page.goto(server.url + '/' + skin + '/loading_' + w + '.html');
      await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall');
      // The sign, while the slow network still holds every picture back (the
      // assertions below say which is missing when it does not come).
      await waitFor(page, loadingSign, undefined, SLOW_MS).catch(() => {});
      assert.equal(released, false, 'the pictures are still on their way');
      assert.equal(await loadingShown(page), true, 'the page says that the tour is loading');
      assert.deepEqual(await brokenPictures(page), [], 'no broken pictures while the tour loads');
      writeFileSync(join(artifactsDir(), 'loading_' + skin + '_' + w + 'x' + h + '.png'), await page.screenshot());
      clearTimeout(due);
      release();
      await waitFor(page, () => pano._imagesReadyFired, undefined, SLOW_MS + 15000);
      assert.equal(await loadingShown(page), false, 'the sign goes with the first complete view');
      assert.deepEqual(await brokenPictures(page), [], 'no broken pictures once loaded');
      assert.deepEqual(errors, []);
      await page.close();
    });

    nodeTest(name + ': opened from a file, the page says the tour needs a web server', { skip }, async () => {
      const { page } = await newPage(size);
      await page.goto(pathToFileURL(join(files, skin + '_' + w + '.html')).href);
      await waitFor(page, () => /web server/.test(document.body.innerText));
      const said = await page.evaluate(() => document.querySelector('[role="alert"]').textContent);
      assert.match(said, /^[^.:]*: open it through a web server\.$/, 'one sentence: ' + said);
      assert.doesNotMatch(await page.evaluate(() => document.body.innerText), /Failed to fetch/);
      assert.equal(await loadingShown(page), false, 'no loading sign stays');
      // The skin's controls are covered: a press meets the message, not a button.
      await install(page);
      const hits = await page.evaluate(() => [...document.querySelectorAll('#container [role="button"]')].filter((b) =>
        b.getBoundingClientRect().width > 0).map((b) => {
        const r = b.getBoundingClientRect();
        const at = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
        return at && at.closest('[role="button"]') === b ? b.getAttribute('aria-label') : null;
      }).filter((l) => l));
      assert.deepEqual(hits, [], 'no control of the skin can be pressed');
      writeFileSync(join(artifactsDir(), 'file_' + skin + '_' + w + 'x' + h + '.png'), await page.screenshot());
      await page.close();
    });

    nodeTest(name + ': a WebGL context taken away and given back draws the view again', { skip }, async () => {
      const { page, errors } = await newPage(size);
      // The blends without a context draw nothing: their time is stepped, not waited for.
      await timed(page);
      await page.goto(server.url + '/' + skin + '/loading_' + w + '.html');
      await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && pano._imagesReadyFired);
      // Above the horizon band, left of any control: the sky of the hall.
      const at = [Math.round(w * 0.5), Math.round(h * 0.3)];
      const sky = await pixel(page, ...at);
      await page.evaluate(() => { window.loseContext = pano.renderer.gl.getExtension('WEBGL_lose_context'); loseContext.loseContext(); });
      await waitFor(page, () => pano.renderer.gl.isContextLost());
      // Meanwhile the visitor turns the view and changes nodes: nothing fails.
      for (const pan of [20, 40, 0]) {
        await page.evaluate((p) => pano.setPanTiltFov(p, 0, 90), pan);
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      }
      await page.evaluate(() => pano.openNext('{room}'));
      await page.evaluate(() => pano.openNext('{yard}'));
      await page.evaluate(() => pano.openNext('{hall}'));
      // The changes' blends run their course without a context; then a few frames more.
      await stepUntil(page, () => pano.getCurrentNode() === 'hall' && pano.overlay.style.display !== 'block');
      await nextFrames(page, 10);
      await page.evaluate(() => loseContext.restoreContext());
      await waitFor(page, () => !pano.renderer.gl.isContextLost());
      await waitFor(page, () => pano.images && pano.images.isComplete(), undefined, 20000);
      await page.evaluate(() => pano.setPanTiltFov(0, 0, 90));
      // Until the first frames of the new context show it, for as long as the pictures took.
      let again;
      for (const end = Date.now() + SLOW_MS + 15000; ;) {
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        again = await pixel(page, ...at);
        if (near(again, sky) || Date.now() > end) break;
      }
      assert.ok(near(again, sky), 'the view is drawn again: ' + again + ' where ' + sky + ' was');
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
}
