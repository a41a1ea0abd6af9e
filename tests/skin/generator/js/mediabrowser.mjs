/* Opens a tour written by the HTML5 writer, with a generated skin of media elements, in headless
   Chromium (served on 127.0.0.1, media allowed to play without a gesture; the YouTube and Vimeo
   hosts answered by local stand-in pages) and reports screenshots and what the page says, as
   JSON on stdout.
   node mediabrowser.mjs --harness FILE --dir FOLDER --page NAME --shots PREFIX
   Steps: playing (the video has played a little), later (more, then paused), seeked (a click at
   75 % of its bar), sound (the skin sound's bar after a click at its middle), services (the YouTube
   and Vimeo players told that they play). The lottie and PDF elements are read along the way. */
import { runPage } from './browserpage.mjs';

const result = { errors: [], shots: {}, video: {}, sound: {}, lottie: {}, pdf: {}, services: { frames: [] } };
const fraction = (name) => `skin._${name}.currentTime / skin._${name}.duration`;

await runPage(result, async (page, { waitFor, shot, settle }) => {
  const box = (name) => page.evaluate((n) => { const r = skin['_' + n].getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; }, name);
  const clickAt = async (name, part) => { const b = await box(name); await page.mouse.click(b.x + part * b.w, b.y + b.h / 2); };

  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'n1' && window.skin && skin._clip__vid && skin._clip__vid.readyState >= 2
    && skin._anim.fhLottie && skin._anim.fhLottie.isLoaded, undefined, 20000);
  result.video.registered = await page.evaluate(() => pano.getMediaObject('clip') === skin._clip__vid);
  result.video.source = await page.evaluate(() => skin._clip__source.getAttribute('src'));
  result.video.poster = await page.evaluate(() => skin._clip__vid.getAttribute('poster'));
  await waitFor(page, () => skin._clip__vid.currentTime > 0.3 && skin._clip_bar.style.background.indexOf('gradient') >= 0, undefined, 15000);
  await page.evaluate(() => skin._clip__vid.pause());
  result.video.playing = await page.evaluate(fraction('clip__vid'));
  await settle();
  await shot('playing');
  const pausedAt = await page.evaluate(() => skin._clip__vid.currentTime);
  await page.evaluate(() => skin._clip__vid.play());
  await waitFor(page, (t) => skin._clip__vid.currentTime > t + 1.5, pausedAt, 15000);
  await page.evaluate(() => skin._clip__vid.pause());
  await waitFor(page, () => skin._clip__vid.paused);
  result.video.later = await page.evaluate(fraction('clip__vid'));
  await settle();
  await shot('later');

  await clickAt('clip_bar', 0.75);
  await waitFor(page, () => !skin._clip__vid.seeking && Math.abs(skin._clip__vid.currentTime / skin._clip__vid.duration - 0.75) < 0.05);
  await page.evaluate(() => new Promise((ok) => setTimeout(ok, 300)));
  result.video.seeked = await page.evaluate(fraction('clip__vid'));
  await settle();
  await shot('seeked');

  // The skin's sound plays from a decoded buffer: the bar binds to the player's buffer source.
  const soundObject = () => pano.getMediaBufferSourceObject('click') || pano.getMediaObject('click');
  await page.evaluate(`window.soundObject = ${soundObject.toString()}`);
  result.sound.bound = await page.evaluate(() => ({ connected: skin._sound_bar.fhConnected, same: skin._sound_bar.mediaEl === soundObject(),
    bufferSource: skin._sound_bar.fromBufferSource }));
  await page.evaluate(() => pano.playSound('click', 0));
  await waitFor(page, () => pano.isPlaying('click') && skin._sound_bar.style.background.indexOf('gradient') >= 0, undefined, 15000);
  await page.evaluate(() => pano.pauseSound('click'));
  await clickAt('sound_bar', 0.5);
  await waitFor(page, () => Math.abs(soundObject().currentTime / soundObject().duration - 0.5) < 0.05);
  result.sound.seeked = await page.evaluate(() => soundObject().currentTime / soundObject().duration);
  result.sound.active = await page.evaluate(() => skin._sound_bar.fhIsActive());

  result.lottie = await page.evaluate(() => ({ frames: skin._anim.fhLottie.totalFrames, svg: !!skin._anim.querySelector('svg') }));

  const viewer = page.frames().find((f) => f.url().includes('/3rdparty/pdfjs/web/viewer.html'));
  if (!viewer) throw new Error('the PDF frame did not open the viewer');
  await viewer.waitForFunction(() => window.documentHead !== undefined, undefined, { timeout: 15000 });
  result.pdf = await viewer.evaluate(() => ({ url: window.viewerUrl, file: window.documentFile, status: window.documentStatus, head: window.documentHead }));
  await page.evaluate(() => skin._doc.fhSetCurrentPage(3));
  result.pdf.page = await viewer.evaluate(() => PDFViewerApplication.page);

  // The interface announces itself after the page has loaded; the skin makes its player a second later.
  await waitFor(page, () => window.standins.youtube.length > 0, undefined, 15000);
  result.services.youtube = await page.evaluate(() => ({ src: skin._yt__vid.getAttribute('src'), id: skin._yt__vid.id,
    node: window.standins.youtube[0].node === skin._yt__vid, count: window.standins.youtube.length, type: skin._yt.fhApiPlayerType }));
  result.services.vimeo = await page.evaluate(() => ({ src: skin._vm__vid.getAttribute('src'), node: window.standins.vimeo[0].node === skin._vm__vid,
    count: window.standins.vimeo.length, type: skin._vm.fhApiPlayerType }));
  await page.evaluate(() => {
    window.standins.youtube[0].options.events.onReady({});
    window.standins.youtube[0].options.events.onStateChange({ data: 1 });
    window.standins.vimeo[0].player.fire('play');
  });
  result.services.ready = await page.evaluate(() => skin._yt.fhApiPlayerReady);
  await settle();
  await shot('services');
}, {
  launch: { args: ['--autoplay-policy=no-user-gesture-required'] },
  prepare: async (page) => {
    // The services' embedding pages stand in for the real ones.
    await page.route(/^https:\/\/(www\.youtube\.com|player\.vimeo\.com)\//, (route) => {
      result.services.frames.push(route.request().url());
      route.fulfill({ status: 200, contentType: 'text/html', body: '<!DOCTYPE html><html><body style="background:#808080"></body></html>' });
    });
  },
  state: () => ({ node: window.pano && pano.getCurrentNode(), video: window.skin && skin._clip__vid && { ready: skin._clip__vid.readyState,
    time: skin._clip__vid.currentTime, error: skin._clip__vid.error && skin._clip__vid.error.code }, bar: window.skin && skin._clip_bar.style.background,
    lottie: window.skin && skin._anim.fhLottie && skin._anim.fhLottie.isLoaded, standins: window.standins }),
});
process.stdout.write(JSON.stringify(result));
