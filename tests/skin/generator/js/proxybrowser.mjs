/* Opens a tour folder with its generated skin in headless Chromium (served on 127.0.0.1), hovers
   and double-clicks the polygon hotspot and reports what the skin recorded as JSON on stdout.
   node proxybrowser.mjs --harness FILE --dir FOLDER --shot FILE
   The harness (the player's browser test support) reads HALVORA_NODE_MODULES (playwright-core)
   and HALVORA_CHROMIUM from the environment. */
import { pathToFileURL } from 'node:url';

const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const { startServer, launchBrowser, waitFor } = await import(pathToFileURL(opt('--harness')).href);

const result = { errors: [], hits: [], polygons: 0 };
const server = await startServer(opt('--dir'));
const browser = await launchBrowser();
let page = null;
try {
  page = await browser.context.newPage();
  page.on('pageerror', (e) => result.errors.push(String(e.message || e)));
  page.on('console', (m) => { if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) result.errors.push(m.text()); });
  await page.goto(server.url + '/index.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'n1' && document.querySelectorAll('svg polygon').length === 1);
  result.polygons = await page.locator('svg polygon').count();
  const poly = page.locator('svg polygon').first();
  await poly.hover();
  await waitFor(page, () => (window.hits || []).length > 0);
  await poly.dblclick();
  await waitFor(page, () => (window.hits || []).some((h) => h.startsWith('dbl')));
  result.hits = await page.evaluate(() => window.hits.filter((h, i, a) => a.indexOf(h) === i));
  await page.screenshot({ path: opt('--shot') });
  await page.close();
} catch (e) {
  result.errors.push(String(e && e.stack || e));
  try {
    if (page) result.state = await page.evaluate(() => ({ node: window.pano && pano.getCurrentNode(), polys: document.querySelectorAll('svg polygon').length, hits: window.hits }));
  } catch (e2) { /* the page is gone */ }
} finally {
  await browser.close();
  await server.close();
}
result.failedRequests = server.requests.filter((r) => r.status >= 400 && r.path !== '/favicon.ico').map((r) => r.path);
process.stdout.write(JSON.stringify(result));
