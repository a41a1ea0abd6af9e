/* Opens a tour written by the HTML5 writer with a generated skin of texts, in headless Chromium
   (served on 127.0.0.1), and reports the font each text's inner node is drawn with, as the page
   computes it, and a screenshot, as JSON on stdout.
   node textfontbrowser.mjs --harness FILE --dir FOLDER --page NAME --shots PREFIX --ids JSON
   --ids lists the texts' code names. */
import { opt, runPage } from './browserpage.mjs';

const ids = JSON.parse(opt('--ids', '[]'));

const result = { errors: [], shots: {}, fonts: {} };
await runPage(result, async (page, { waitFor, shot, settle }) => {
  await waitFor(page, (names) => window.pano && pano.getCurrentNode() === 'n1' && window.skin
    && names.every((n) => skin['_' + n] && skin['_' + n].fhTextDiv), ids);
  await settle();
  result.fonts = await page.evaluate((names) => {
    const out = {};
    for (const n of names) {
      const s = getComputedStyle(skin['_' + n].fhTextDiv);
      out[n] = { family: s.fontFamily, size: s.fontSize, style: s.fontStyle, weight: s.fontWeight };
    }
    return out;
  }, ids);
  await shot('texts');
});
process.stdout.write(JSON.stringify(result));
