/* Shows the player fixtures' "faces" tour (the sector pattern as cube faces) in headless
   Chromium with the tour's own player at the given views and size, and saves a screenshot
   of each: node player_views.mjs TOURS OUTDIR VIEWS_JSON
   VIEWS_JSON: [{"pan":..,"tilt":..,"vfov":..,"projection":4}], size 640 x 480. Writes
   OUTDIR/player-<i>.png and OUTDIR/views.json with the views the player reports. */
import { writeFileSync } from 'node:fs';
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..', '..');
const { startServer, launchBrowser, pageHtml, waitFor } = await import(join(root, 'resources', 'player', 'test', 'support', 'harness.mjs'));

const [tours, out, viewsText] = process.argv.slice(2);
const views = JSON.parse(viewsText);
const page = pageHtml({ config: 'tour.xml', size: [640, 480] });
const server = await startServer(tours, { '/faces/agree.html': { body: page, type: 'text/html' } });
const browser = await launchBrowser();
const seen = [];
const errors = [];
try {
  const tab = await browser.context.newPage();
  tab.on('pageerror', (e) => errors.push(e.message));
  await tab.goto(server.url + '/faces/agree.html');
  await waitFor(tab, () => window.pano && pano.getCurrentNode() !== '');
  for (let i = 0; i < views.length; i++) {
    const v = views[i];
    const projection = await tab.evaluate((p) => { if (pano.setProjection) pano.setProjection(p); return pano.getProjection ? pano.getProjection() : 4; }, v.projection);
    await tab.evaluate((w) => pano.setPanTiltFov(w.pan, w.tilt, w.vfov), v);
    await waitFor(tab, () => pano.getPercentLoaded() === 1 && !pano.getIsTileLoading());
    await tab.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(r)))));
    const box = await tab.locator('#container').boundingBox();
    await tab.screenshot({ clip: box, path: join(out, 'player-' + i + '.png') });
    seen.push(await tab.evaluate((p) => ({ pan: pano.getPan(), tilt: pano.getTilt(), vfov: pano.getVFov(), projection: p }), projection));
  }
} finally {
  await browser.close();
  await server.close();
}
writeFileSync(join(out, 'views.json'), JSON.stringify({ views: seen, errors }));
