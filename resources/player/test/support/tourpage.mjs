/* What the browser tests do on a tour page: the tests that need the writer's tours, frames,
   a settled view and screenshots of the player's container. */
import { join } from 'node:path';
import { waitFor, artifactsDir, test } from './harness.mjs';
import { decodePng } from './png.mjs';

/* Why the tour tests skip outside CTest, or false. */
export const toursSkip = !(process.env.HALVORA_PLAYER_TOURS || process.env.HALVORA_PLAYER_FIXTURES) &&
  'needs the tours of halvora_player_fixtures (HALVORA_PLAYER_TOURS or HALVORA_PLAYER_FIXTURES); run through CTest';

/* A test on the writer's tours, in a lane of its own (harness.mjs). */
export const tourTest = (name, fn) => test(name, { skip: toursSkip }, fn);

/* Resolves after n animation frames of the page. */
export const nextFrames = (page, n = 3) => page.evaluate((k) => new Promise((r) => {
  const step = () => (k-- <= 0 ? r() : requestAnimationFrame(step));
  step();
}), n);

/* The page's clock (Playwright's, installed on the case's context before its pages open) runs at
   the wall clock's pace until pauseClock stops it a second on; from there only the case moves
   it, so a blend or a rest stands at the point the case looks at however late a busy machine's
   frames come. resume() on the clock lets it run on. */
export const pauseClock = async (page) => page.clock.pauseAt(await page.evaluate(() => Date.now()) + 1000);

/* Moves the paused clock on by `step` ms at a time until fn holds in the page, or a long while
   has passed (the case's own wait then says what did not come). */
export async function stepUntil(page, fn, { step = 16, limit = 30000 } = {}) {
  for (let t = 0; t < limit && !(await page.evaluate(fn)); t += step) await page.clock.runFor(step);
}

/* Waits until the node's images are in and no blend covers them, then a few frames more, so
   the last tiles are on screen. */
export async function settleView(page, { frames = 3, timeout = undefined } = {}) {
  await waitFor(page, () => pano.getPercentLoaded() === 1 && !pano.getIsTileLoading(), undefined, timeout);
  await waitFor(page, () => !pano.overlay || pano.overlay.style.display === 'none', undefined, timeout);
  if (frames > 0) await nextFrames(page, frames);
}

/* The player's container as decoded pixels, kept as an artifact when named. */
export async function containerShot(page, name = null) {
  const opts = { clip: await page.locator('#container').boundingBox() };
  if (name) opts.path = join(artifactsDir(), name + '.png');
  return decodePng(await page.screenshot(opts));
}

/* A new page of the browser at url, once its player has opened a node: { page, errors }, the
   page's uncaught errors collected as they come. */
export async function openTourPage(browser, url) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await waitFor(page, () => window.pano && pano.getCurrentNode() !== '');
  return { page, errors };
}
