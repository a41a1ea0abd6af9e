/* Opens a tour written by the HTML5 writer with a generated skin whose "needle" follows the pan
   through a modifier and whose "swatch" changes its background colour through a logic block on
   the variable v, in headless Chromium (served on 127.0.0.1). Drags the view, then sets v, and
   reports boxes, view values, the swatch's transition and screenshots as JSON on stdout.
   node logicbrowser.mjs --harness FILE --dir FOLDER --page NAME --shots PREFIX */
import { runPage } from './browserpage.mjs';

const result = { errors: [], shots: {}, view: {}, boxes: {}, swatch: {} };
await runPage(result, async (page, { waitFor, shot, settle, sleep }) => {
  const box = (name) => page.evaluate((n) => {
    const r = skin['_' + n].getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  }, name);
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'n1' && window.skin && skin._needle && skin._swatch);
  await settle();
  await sleep(100);
  result.view.panBefore = await page.evaluate(() => pano.getPanN());
  result.boxes.needleBefore = await box('needle');
  await shot('before');

  // Drag the view to the right: the pan changes and the needle follows on the skin's timer.
  await page.mouse.move(400, 320);
  await page.mouse.down();
  for (let i = 1; i <= 10; ++i) await page.mouse.move(400 - i * 15, 320);
  await page.mouse.up();
  await waitFor(page, () => !pano.velocity && !pano.anim, undefined, 10000).catch(() => {});
  await sleep(300);
  await settle();
  result.view.panAfter = await page.evaluate(() => pano.getPanN());
  result.boxes.needleAfter = await box('needle');
  await shot('dragged');

  await page.evaluate(() => pano.setVariableValue('v', true));
  result.swatch.transition = await page.evaluate(() => skin._swatch.style.transition);
  // The colour is read once the 300 ms transition is over.
  await sleep(800);
  await settle();
  result.swatch.colour = await page.evaluate(() => getComputedStyle(skin._swatch).backgroundColor);
  await shot('coloured');
});
process.stdout.write(JSON.stringify(result));
