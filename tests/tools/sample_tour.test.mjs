/* The bundled sample as ./run.sh makes it: the console export of samples/template.hlvr with its
   three pictures, in a fresh home, so the first run installs the built-in skins. The tour wears
   the full skin: its script passes node --check, and its page in headless Chromium shows the
   node title and the skin's buttons without a script error; a thumbnail opens another node.
   A screenshot is kept. */
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, launchBrowser, waitFor, tempDir, artifactsDir } from '../../resources/player/test/support/harness.mjs';

const HALVORA = process.env.HALVORA_EXECUTABLE;
const SAMPLES = process.env.HALVORA_SAMPLES;
const skip = !(HALVORA && existsSync(HALVORA) && SAMPLES && existsSync(SAMPLES)) &&
  'needs the halvora program and the samples folder; run through CTest';
let work, server, browser;

before(async () => {
  if (skip) return;
  work = tempDir('halvora-sample-');
  const tour = join(work, 'tour');
  mkdirSync(tour);
  for (const f of readdirSync(SAMPLES).filter((f) => f.endsWith('.jpg') || f === 'template.hlvr'))
    copyFileSync(join(SAMPLES, f), join(tour, f));
  const env = { ...process.env, HOME: join(work, 'home'), XDG_CONFIG_HOME: join(work, 'config'), XDG_DATA_HOME: join(work, 'data') };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  delete env.QT_QPA_PLATFORM;
  const run = spawnSync(HALVORA, ['--cli', '--createtour', '--createprojectfile', '--autolink', '-t', 'template.hlvr',
    'hall.jpg', 'kitchen.jpg', 'garden.jpg'], { cwd: tour, env, encoding: 'utf8', timeout: 240000 });
  assert.equal(run.status, 0, run.stderr);
  server = await startServer(join(tour, 'output'));
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

test('the sample tour\'s skin script passes node --check', { skip }, () => {
  const script = join(work, 'tour', 'output', 'skin.js');
  assert.ok(existsSync(script), 'skin.js was written');
  const check = spawnSync(process.execPath, ['--check', script], { encoding: 'utf8' });
  assert.equal(check.status, 0, check.stderr);
});

test('the sample tour shows the full skin', { skip }, async () => {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1280, height: 720 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + '/index.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() && document.querySelector('[aria-label="Full screen"]'), null, 30000);
  const first = await page.evaluate(() => pano.getCurrentNode());
  const title = await page.evaluate(() => pano.getNodeUserdata(pano.getCurrentNode()).title);
  assert.ok(title, 'the first node has a title');
  await waitFor(page, (t) => [...document.querySelectorAll('div')].some((d) => d.textContent.trim() === t &&
    getComputedStyle(d).visibility === 'visible' && d.getBoundingClientRect().width > 0), title);
  for (const label of ['Full screen', 'Auto rotate', 'Enter VR', 'Floor plan', 'All views', 'Language'])
    assert.equal(await page.locator('[role="button"][aria-label="' + label + '"]').count(), 1, label);
  writeFileSync(join(artifactsDir(), 'sample_tour.png'), await page.screenshot());

  // The thumbnail menu lists the three nodes; another one opens on a click.
  await page.locator('[role="button"][aria-label="All views"]').click();
  const other = await page.evaluate((f) => {
    const d = [...document.querySelectorAll('div')].find((e) => e.fhNodeId && e.fhNodeId !== f &&
      getComputedStyle(e).visibility === 'visible');
    if (!d) return null;
    const r = d.getBoundingClientRect();
    return { id: d.fhNodeId, x: r.x + r.width / 2, y: r.y + r.height / 2 };
  }, first);
  assert.ok(other, 'a thumbnail of another node shows');
  await page.mouse.click(other.x, other.y);
  await waitFor(page, (id) => pano.getCurrentNode() === id, other.id);
  writeFileSync(join(artifactsDir(), 'sample_tour_thumbnails.png'), await page.screenshot());
  assert.deepEqual(errors, []);
  await page.close();
});
