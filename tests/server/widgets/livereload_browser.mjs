// Drives headless Chromium (HALVORA_CHROMIUM, which the build chooses) against the preview server that tst_livereloadbrowser
// runs: a page registers over the WebSocket, is reloaded from the server side,
// registers again and restores the player state; the same over HTTPS; a page
// of another origin cannot connect. Argument: a JSON object with the URLs.
// Prints one line "OK" when all checks pass; any failure throws.
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { mkdtempSync, rmSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import assert from 'node:assert/strict';

const cfg = JSON.parse(process.argv[2]);
const require = createRequire(join(process.env.HALVORA_NODE_MODULES, 'index.js'));
const { chromium } = require('playwright-core');

async function control(what) {
  const res = await fetch(cfg.control + what);
  return (await res.text()).trim();
}

async function until(check, what, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    if (await check()) return;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 50));
  }
}

const profile = mkdtempSync(join(tmpdir(), 'halvora-livereload-'));
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--ignore-certificate-errors'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.HALVORA_CHROMIUM,
  headless: true, ignoreHTTPSErrors: true, viewport: { width: 900, height: 600 }, args,
});

try {
  for (const [label, url, prefix] of [['http', cfg.page, cfg.prefix], ['https', cfg.securePage, cfg.prefix]]) {
    const page = await context.newPage();
    page.on('console', (m) => console.error(label + ' console: ' + m.text()));
    await page.goto(url);
    await until(async () => (await control('/test/open?prefix=' + prefix)) === '1', label + ' registration');
    await page.evaluate(() => { window.currentNode = 'node7'; window.pan = 42; });

    const loaded = page.waitForEvent('load');
    assert.equal(await control('/test/reload?prefix=' + prefix), '1', label + ': one page gets the reload');
    await loaded;
    await until(async () => (await page.evaluate(() => window.restored !== undefined)), label + ' restore');
    const state = await page.evaluate(() => ({ start: pano.startNode, restored: window.restored }));
    assert.deepEqual(state, { start: 'node7', restored: { currentNode: 'node7', pan: 42 } }, label + ' state');
    await until(async () => (await control('/test/open?prefix=' + prefix)) === '1', label + ' second registration');

    // Two tabs of one output both reload.
    const second = await context.newPage();
    await second.goto(url);
    await until(async () => (await control('/test/count?prefix=' + prefix)) === '2', label + ' two tabs');
    const both = Promise.all([page.waitForEvent('load'), second.waitForEvent('load')]);
    assert.equal(await control('/test/reload?prefix=' + prefix), '2', label + ': two tabs');
    await both;
    if (label === 'http') {
      mkdirSync(cfg.artifacts, { recursive: true });
      await page.goto(cfg.index);
      await page.screenshot({ path: join(cfg.artifacts, 'root-index.png') });
    }
    await second.close();
    await page.close();
  }

  // A page of another origin is refused by the WebSocket server.
  const foreign = await context.newPage();
  await foreign.goto(cfg.foreignPage);
  await until(async () => (await foreign.evaluate(() => window.result !== undefined)), 'foreign result');
  assert.notEqual(await foreign.evaluate(() => window.result), 'open', 'foreign origin must not connect');
  assert.equal(await control('/test/open?prefix=foreign'), '0');
  await foreign.close();
  console.log('OK');
} finally {
  await context.close();
  rmSync(profile, { recursive: true, force: true });
}
