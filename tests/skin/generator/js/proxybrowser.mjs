/* Opens a tour folder with its generated skin in headless Chromium (served on 127.0.0.1), hovers
   and double-clicks the polygon hotspot and reports what the skin recorded as JSON on stdout.
   node proxybrowser.mjs --harness FILE --dir FOLDER --shot FILE
   The harness (the player's browser test support) reads HALVORA_NODE_MODULES (playwright-core)
   and HALVORA_CHROMIUM from the environment. */
import { opt, runPage } from './browserpage.mjs';

const result = { errors: [], hits: [], polygons: 0 };
await runPage(result, async (page, { waitFor }) => {
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'n1' && document.querySelectorAll('svg polygon').length === 1);
  result.polygons = await page.locator('svg polygon').count();
  const poly = page.locator('svg polygon').first();
  await poly.hover();
  await waitFor(page, () => (window.hits || []).length > 0);
  await poly.dblclick();
  await waitFor(page, () => (window.hits || []).some((h) => h.startsWith('dbl')));
  result.hits = await page.evaluate(() => window.hits.filter((h, i, a) => a.indexOf(h) === i));
  await page.screenshot({ path: opt('--shot') });
}, { path: 'index.html',
  state: () => ({ node: window.pano && pano.getCurrentNode(), polys: document.querySelectorAll('svg polygon').length, hits: window.hits }) });
process.stdout.write(JSON.stringify(result));
