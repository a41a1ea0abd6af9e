/* Opens a tour written by the HTML5 writer, with a generated skin, in headless Chromium (served on
   127.0.0.1) and walks through the element checks: screenshots at each step (the test reads their
   pixels) and what the page reports, as JSON on stdout.
   node elementsbrowser.mjs --harness FILE --dir FOLDER --page NAME --shots PREFIX
   Steps: start (node n1), hover (over the button), pressed (mouse held on it), timer (after the
   timer's period), second (node n2). */
import { runPage } from './browserpage.mjs';

const result = { errors: [], shots: {}, texts: {}, timing: {} };
const server = await runPage(result, async (page, { waitFor, shot, settle }) => {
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
}, { state: () => ({ node: window.pano && pano.getCurrentNode(),
    late: window.skin && skin._late && skin._late.style.visibility, hotspots: document.querySelectorAll('.fhskin_hotspot').length }) });
result.requested = server.requests.map((r) => r.path).filter((p) => p.startsWith('/images/'));
process.stdout.write(JSON.stringify(result));
