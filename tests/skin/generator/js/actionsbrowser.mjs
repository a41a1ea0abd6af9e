/* Opens a tour written by the HTML5 writer, with a generated skin whose buttons act on other
   elements, in headless Chromium (served on 127.0.0.1, sound allowed without a gesture), clicks
   the buttons one after the other and reports screenshots and what the page says, as JSON on
   stdout.
   node actionsbrowser.mjs --harness FILE --dir FOLDER --page NAME --shots PREFIX --buttons JSON
   --buttons maps step names to the page point of their button ({ "hide": [x, y], ... }); the
   steps run in this order: hide, move, toggle (twice), size, sound (then once more until it ends). */
import { opt, runPage } from './browserpage.mjs';

const buttons = JSON.parse(opt('--buttons', '{}'));

const result = { errors: [], shots: {}, boxes: {}, sound: {} };
await runPage(result, async (page, { waitFor, shot, settle, server }) => {
  const press = async (step) => {
    const [x, y] = buttons[step];
    await page.mouse.click(x, y);
  };
  const box = (name) => page.evaluate((n) => {
    const r = skin['_' + n].getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  }, name);
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'n1' && window.skin && skin._label);
  await settle();
  result.sound.before = await page.evaluate(() => ({ has: pano.getHasSounds(), playing: pano.isPlaying('click'),
    known: !!(pano.getMediaBufferSourceObject('click') || pano.getMediaObject('click')), buffer: !!pano.getMediaBufferSourceObject('click') }));
  result.sound.requestedBefore = server.requests.some((r) => r.path.endsWith('skin_snd_click.mp3'));
  await shot('before');

  await press('hide');
  await settle();
  await shot('hidden');

  result.boxes.moverBefore = await box('mover');
  await press('move');
  // The move takes 200 ms; the screenshot comes once it is over.
  await page.waitForTimeout(500);
  await settle();
  result.boxes.moverAfter = await box('mover');
  await shot('moved');

  await press('toggle');
  await settle();
  await shot('toggled');
  await press('toggle');
  await settle();
  await shot('restored');

  result.boxes.growerBefore = await box('grower');
  await press('size');
  await settle();
  result.boxes.growerAfter = await box('grower');
  await shot('sized');

  await page.evaluate(() => { window.ended = []; pano.addListener('mediaended', (e) => window.ended.push(e && e.id)); });
  await press('sound');
  await waitFor(page, () => pano.isPlaying('click'), undefined, 15000);
  result.sound.after = await page.evaluate(() => ({ playing: pano.isPlaying('click'), time: pano.soundGetTime('click'),
    loop: (pano.getMediaBufferSourceObject('click') || pano.getMediaObject('click')).loop }));
  await page.evaluate(() => pano.stopSound('click'));
  result.sound.stopped = await page.evaluate(() => pano.isPlaying('click'));
  // Played once, it ends and says so.
  await page.evaluate(() => pano.playSound('click', 1));
  await waitFor(page, () => window.ended.length > 0, undefined, 15000);
  result.sound.ended = await page.evaluate(() => ({ ids: window.ended, playing: pano.isPlaying('click') }));
}, { launch: { args: ['--autoplay-policy=no-user-gesture-required'] } });
process.stdout.write(JSON.stringify(result));
