/* Camera clips with additional tracks in a real browser (headless Chromium), against the
   anim/ tour written by the HTML5 writer (halvora_player_fixtures): skin variables and a
   hotspot's position follow the tracks, and the sequence passes on with the clip's
   transition to another clip, in random order. Screenshots go to the test artifacts. */
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, pageHtml, waitFor, writerTours } from '../support/harness.mjs';
import { containerShot, tourTest, toursSkip } from '../support/tourpage.mjs';

const W = 800, H = 600;
const skip = toursSkip;
const test = tourTest;
let tours, server, browser;

before(async () => {
  if (skip) return;
  tours = await writerTours();
  server = await startServer(tours.dir, { '/anim/index.html': { body: pageHtml({ config: 'tour.xml' }), type: 'text/html' } });
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (tours) tours.dispose();
});

const screenshot = containerShot;

const D = Math.PI / 180;

test('a clip\'s additional tracks drive skin variables and a hotspot; the sequence goes on with its transition to another clip', async () => {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // The page's clock runs as the wall clock's while the tour loads, then only as the test moves
  // it, a frame of 16 ms at a time: a busy machine's late or long frames can neither stretch the
  // blend past the clip it shows nor let the sequence play on while the test looks.
  await page.clock.install();
  await page.goto(server.url + '/anim/index.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'a1' && pano.getPercentLoaded() === 1);
  // Stopped a little ahead of now: the page's clock goes on with the wall clock's until then.
  await page.clock.pauseAt(Date.now() + 2000);
  // Moves the page's time on by ms, a few frames at a time, so that what the frames start
  // (the next node's pictures) comes in between.
  const play = async (ms) => { for (let t = 0; t < ms; t += 48) await page.clock.runFor(Math.min(48, ms - t)); };
  await page.evaluate(() => {
    window.changes = [];
    for (const name of ['level', 'caption']) pano.addListener('varchanged_' + name, (v) => changes.push([name, v, frames.length]));
    // Each frame, after the player's own step: the variables, where the hotspot stands on
    // screen, the view and the transition overlay.
    window.frames = [];
    const spot = document.querySelector('.fhplayer_hotspot').parentElement;
    const grab = () => {
      const m = /translate\(([-\d.]+)px, *([-\d.]+)px\)/.exec(spot.style.transform) || [];
      const ov = pano.overlay;
      frames.push({ level: pano.getVariableValue('level'), caption: pano.getVariableValue('caption'), x: Number(m[1]), y: Number(m[2]),
        node: pano.getCurrentNode(), pan: pano.getPan(), fov: pano.getFov(), animating: pano.getIsAnimating(),
        overlay: ov.style.display === 'block' ? Number(ov.style.opacity) : null });
      requestAnimationFrame(grab);
    };
    requestAnimationFrame(grab);
    pano.startAnimation('Tour');
  });
  await play(1000);
  await screenshot(page, 'animation-tracks');
  // The clip lasts two seconds; the pass to the next clip follows.
  const passed = () => page.evaluate(() => frames.some((f) => f.node === 'a2' || Math.abs(f.pan - 90) < 1));
  for (let t = 0; t < 5000 && !(await passed()); t += 48) await play(48);
  assert.ok(await passed(), 'the sequence passes to the next clip');
  await play(150);
  await screenshot(page, 'animation-transition');
  const frames = await page.evaluate(() => frames);
  const end = frames.findIndex((f) => f.node === 'a2' || Math.abs(f.pan - 90) < 1);
  const during = frames.slice(0, end).filter((f) => typeof f.level === 'number' && f.level > 0.5 && f.level < 19.5 && f.node === 'a1' && Math.abs(f.pan) < 0.5);
  assert.ok(during.length >= 10, 'frames inside the clip: ' + during.length);
  // The number track runs linearly from 0 to 20 over the clip; the hotspot's tracks put it at
  // pan 2 x level and tilt level / 2: on screen (rectilinear, the view at pan 0, tilt 0, the
  // small faces hold the vertical fov a little above the clip's 90) with the focal length
  // k = H/2 / tan(fov/2): x = W/2 - k tan(pan), y = H/2 - k tan(tilt) / cos(pan).
  for (const f of during) {
    const pan = 2 * f.level * D, tilt = f.level / 2 * D, k = H / 2 / Math.tan(f.fov / 2 * D);
    assert.ok(Math.abs(f.x - (W / 2 - k * Math.tan(pan))) < 1.5 && Math.abs(f.y - (H / 2 - k * Math.tan(tilt) / Math.cos(pan))) < 1.5,
      'hotspot at level ' + f.level + ': ' + f.x + ',' + f.y);
    // The text track holds "first" for one second (level 10), then "second".
    if (f.level < 9.5) assert.equal(f.caption, 'first', 'caption at level ' + f.level);
    if (f.level > 10.5) assert.equal(f.caption, 'second', 'caption at level ' + f.level);
  }
  assert.ok(during.some((f) => f.level < 5) && during.some((f) => f.level > 15), 'the level rises through the clip');
  const changes = (await page.evaluate(() => changes)).filter((c) => c[2] <= end).map((c) => c.slice(0, 2));
  assert.deepEqual(changes.filter((c) => c[0] === 'caption'), [['caption', 'first'], ['caption', 'second']]);
  assert.ok(changes.filter((c) => c[0] === 'level').length >= 10, 'the skin hears the level change: ' + changes.length);
  // Random order: the next clip is another one (Clip02 on a1 at pan 90, or Clip03 on a2),
  // reached with Clip01's cross dissolve: the old picture over the new, fading out.
  const after = end;
  // The one blend that follows. A later pass of the sequence may blend again, and on a busy
  // machine that next blend can start in the very frame this one ends: the overlay then
  // comes back opaque without a frame between, so a rise ends this blend too.
  const blendFrom = frames.findIndex((f, i) => i >= after && f.overlay !== null);
  const blendTo = blendFrom < 0 ? -1 : frames.findIndex((f, i) => i > blendFrom
    && (f.overlay === null || f.overlay > frames[i - 1].overlay + 1e-6));
  const fading = blendFrom < 0 ? [] : frames.slice(blendFrom, blendTo < 0 ? frames.length : blendTo);
  assert.ok(fading.length >= 3, 'the transition shows for some frames: ' + JSON.stringify(frames.slice(after, after + 5)));
  assert.ok(fading.some((f) => f.overlay > 0.05 && f.overlay < 0.95), 'the old view fades: ' + fading.map((f) => f.overlay));
  for (let i = 1; i < fading.length; i++) assert.ok(fading[i].overlay <= fading[i - 1].overlay + 1e-6, 'fading out: ' + JSON.stringify(fading));
  assert.equal(frames[after].animating, true, 'the next clip plays');
  assert.equal(fading[fading.length - 1].level, frames[after].level, 'variables keep the last values of their clip');
  assert.deepEqual(errors, []);
  await page.close();
});
