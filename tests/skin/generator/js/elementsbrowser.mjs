/* Opens a tour written by the HTML5 writer, with a generated skin, in headless Chromium (served on
   127.0.0.1) and walks through the element checks: screenshots at each step (the test reads their
   pixels) and what the page reports, as JSON on stdout.
   node elementsbrowser.mjs --harness FILE --dir FOLDER --page NAME --shots PREFIX
   Steps: start (node n1), hover (over the button), pressed (mouse held on it), timer (after the
   timer's period), second (node n2). */
import { pathToFileURL } from 'node:url';

const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const { startServer, launchBrowser, waitFor } = await import(pathToFileURL(opt('--harness')).href);

const result = { errors: [], shots: {}, texts: {}, timing: {} };
const server = await startServer(opt('--dir'));
const browser = await launchBrowser();
let page = null;
const shot = async (name) => {
  const path = opt('--shots') + name + '.png';
  await page.screenshot({ path });
  result.shots[name] = path;
};
// Two animation frames, so what the skin changed is painted.
const settle = () => page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
try {
  page = await browser.context.newPage();
  page.on('pageerror', (e) => result.errors.push(String(e.message || e)));
  page.on('console', (m) => { if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) result.errors.push(m.text()); });
  await page.goto(server.url + '/' + opt('--page'));
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'n1' && window.skin && skin._pic__img && skin._pic__img.complete
    && skin._pic__img.naturalWidth > 0 && document.querySelectorAll('.fhskin_hotspot').length > 0);
  result.timing.lateAtStart = await page.evaluate(() => skin._late.style.visibility);
  await settle();
  await shot('start');
  result.texts.start = await page.evaluate(() => skin._title__text.textContent);
  result.hotspots = await page.evaluate(() => [...document.querySelectorAll('.fhskin_hotspot')].map((h) => h.fhElementNodeId()));

  await page.mouse.move(90, 25);
  await waitFor(page, () => skin._btn__img.src.endsWith(skin._btn__img.fhOverSrc) && skin._btn__img.complete);
  await settle();
  await shot('hover');
  await page.mouse.down();
  await waitFor(page, () => skin._btn__img.src.endsWith(skin._btn__img.fhDownSrc) && skin._btn__img.complete);
  await settle();
  await shot('pressed');
  await page.mouse.up();
  await page.mouse.move(500, 500);

  await waitFor(page, () => skin._late.style.visibility === 'inherit', undefined, 15000);
  // The page notes when the skin was built and when the element turned visible.
  result.timing.shownAfterMs = await page.evaluate(() => window.lateShownAt - window.skinBuiltAt);
  await settle();
  await shot('timer');

  await page.evaluate(() => pano.openNext('{n2}'));
  await waitFor(page, () => pano.getCurrentNode() === 'n2' && skin._title__text.textContent.indexOf('Two') >= 0);
  await settle();
  await shot('second');
  result.texts.second = await page.evaluate(() => skin._title__text.textContent);
  await page.close();
} catch (e) {
  result.errors.push(String(e && e.stack || e));
  try {
    if (page) result.state = await page.evaluate(() => ({ node: window.pano && pano.getCurrentNode(),
      late: window.skin && skin._late && skin._late.style.visibility, hotspots: document.querySelectorAll('.fhskin_hotspot').length }));
  } catch (e2) { /* the page is gone */ }
} finally {
  await browser.close();
  await server.close();
}
result.failedRequests = server.requests.filter((r) => r.status >= 400 && r.path !== '/favicon.ico').map((r) => r.path);
result.requested = server.requests.map((r) => r.path).filter((p) => p.startsWith('/images/'));
process.stdout.write(JSON.stringify(result));
