/* Opens an address in headless Chromium as the author's browser would and keeps the page open,
   printing one JSON line per event on stdout: {"event":"response","url":…,"status":…} for every
   answer, {"event":"load","url":…} for every page load (a reload or a move too) and
   {"event":"error","text":…} for script errors. It ends when its standard input closes.
   node livepage.mjs --harness FILE --url ADDRESS */
import { pathToFileURL } from 'node:url';

const args = process.argv.slice(2);
const opt = (name) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : undefined; };
const { launchBrowser } = await import(pathToFileURL(opt('--harness')).href);
const say = (event) => process.stdout.write(JSON.stringify(event) + '\n');

const browser = await launchBrowser();
const page = await browser.context.newPage();
page.on('response', (r) => say({ event: 'response', url: r.url(), status: r.status() }));
page.on('load', () => say({ event: 'load', url: page.url() }));
page.on('pageerror', (e) => say({ event: 'error', text: String(e.message || e) }));
try {
  await page.goto(opt('--url'));
} catch (e) {
  say({ event: 'error', text: String(e && e.message || e) });
}
await new Promise((done) => { process.stdin.on('end', done); process.stdin.on('close', done); process.stdin.resume(); });
await browser.close();
process.exit(0);
