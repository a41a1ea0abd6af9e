/* What the browser scripts share: their options, the served tour folder, headless Chromium from
   the player's harness and one page on it that collects script errors.
   runPage(result, steps, { launch, path, state }) serves --dir, opens PATH (default --page) and
   runs steps(page, tools); a failure lands in result.errors (with state(), read in the page, as
   result.state), and result.failedRequests lists what the server could not serve. It returns the
   server, whose requests the caller may read. tools: shot(name) saves --shots PREFIX name.png
   into result.shots, settle() waits two animation frames so what the skin changed is painted,
   sleep(ms) waits in the page, waitFor is the harness's, server the one serving the tour.
   prepare(page, server), when given, runs before the page is opened (routes, init scripts). */
import { pathToFileURL } from 'node:url';

const args = process.argv.slice(2);
export const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const { startServer, launchBrowser, waitFor } = await import(pathToFileURL(opt('--harness')).href);

export async function runPage(result, steps, { launch = {}, path = opt('--page'), state = null, prepare = null } = {}) {
  const server = await startServer(opt('--dir'));
  const browser = await launchBrowser(launch);
  let page = null;
  const tools = {
    waitFor,
    server,
    shot: async (name) => {
      const file = opt('--shots') + name + '.png';
      await page.screenshot({ path: file });
      result.shots[name] = file;
    },
    settle: () => page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)))),
    sleep: (ms) => page.evaluate((t) => new Promise((ok) => setTimeout(ok, t)), ms),
  };
  try {
    page = await browser.context.newPage();
    page.on('pageerror', (e) => result.errors.push(String(e.message || e)));
    page.on('console', (m) => { if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) result.errors.push(m.text()); });
    if (prepare) await prepare(page, server);
    await page.goto(server.url + '/' + path);
    await steps(page, tools);
    await page.close();
  } catch (e) {
    result.errors.push(String(e && e.stack || e));
    try {
      if (page && state) result.state = await page.evaluate(state);
    } catch (e2) { /* the page is gone */ }
  } finally {
    await browser.close();
    await server.close();
  }
  result.failedRequests = server.requests.filter((r) => r.status >= 400 && r.path !== '/favicon.ico').map((r) => r.path);
  return server;
}
