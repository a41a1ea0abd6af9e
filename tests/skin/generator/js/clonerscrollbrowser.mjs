/* Opens a tour written by the HTML5 writer, with a generated skin of a node cloner, a scroll area,
   an SVG button and an external image, in headless Chromium (served on 127.0.0.1), and reports what
   the page does as JSON on stdout; screenshots go to PREFIX*.png for the test to read.
   node clonerscrollbrowser.mjs --harness FILE --dir FOLDER --page NAME --shots PREFIX
   Steps: start (three thumbnails, SVG, external image), svghover, wheel, drags of 10 and 11
   pixels, glide after a drag, click on the second thumbnail (opens its node). */
import { runPage } from './browserpage.mjs';

const result = { errors: [], shots: {} };
await runPage(result, async (page, { waitFor, shot, settle, sleep }) => {
  // The scroll area's state as the page has it.
  const scrollState = () => page.evaluate(() => ({ posY: skin._sb.fhScrollPosY, thumbTop: skin._sb__vertScrollFg.offsetTop,
    thumbHeight: skin._sb__vertScrollFg.offsetHeight, contentTop: skin._sb__content.style.top, percent: skin._sb.fhVPercentVisible,
    visible: skin._sb.fhVertScrollVisible, dragging: skin._sb.fhIsDragging }));
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'n1' && window.skin && skin._list && skin._list.fhInstances.length === 3
    && skin._list.fhInstances.every((i) => i._thumb__img.complete && i._thumb__img.naturalWidth > 0)
    && skin._ext__img.complete && skin._ext__img.naturalWidth > 0 && skin._sb.fhVertScrollVisible);
  await settle();
  await shot('start');
  result.thumbs = await page.evaluate(() => skin._list.fhInstances.map((i) => {
    const r = i._thumb.getBoundingClientRect();
    return { node: i.fhNodeId, x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2), src: i._thumb__img.getAttribute('src') };
  }));
  result.external = await page.evaluate(() => ({ width: skin._ext__img.style.width, height: skin._ext__img.style.height,
    natural: skin._ext__img.naturalWidth }));
  result.scrollStart = await scrollState();

  await page.mouse.move(360, 30);
  await waitFor(page, () => skin._svg__imgo.style.visibility === 'inherit');
  await settle();
  await shot('svghover');
  await page.mouse.move(700, 500);
  await waitFor(page, () => skin._svg__imgo.style.visibility === 'hidden');

  // The wheel: only its direction counts.
  await page.mouse.move(60, 200);
  await page.mouse.wheel(0, 120);
  await sleep(500);
  result.wheel = await scrollState();
  await settle();
  await shot('wheel');
  await page.evaluate(() => skin._sb.fhScrollByY(-1000));

  // A press, one move of 10 (then 11) pixels up, the state, the release.
  const drag = async (pixels) => {
    await page.mouse.move(60, 240);
    await page.mouse.down();
    await page.mouse.move(60, 240 - pixels, { steps: 1 });
    const state = await scrollState();
    await page.mouse.up();
    await sleep(600);
    await page.evaluate(() => skin._sb.fhScrollByY(-1000));
    return state;
  };
  result.drag10 = await drag(10);
  result.drag11 = await drag(11);

  // The glide after a drag whose last step is 40 pointer pixels (10 track pixels at a quarter visible).
  await page.mouse.move(60, 240);
  await page.mouse.down();
  await page.mouse.move(60, 200, { steps: 1 });
  result.beforeGlide = await scrollState();
  await page.evaluate(() => {
    window.glide = [];
    const sb = skin._sb, original = sb.fhScrollByY;
    sb.fhScrollByY = function (d) { original(d); window.glide.push({ step: d, at: performance.now(), contentTop: skin._sb__content.style.top, posY: sb.fhScrollPosY }); };
  });
  await page.mouse.up();
  await sleep(800);
  result.glide = await page.evaluate(() => window.glide);
  result.afterGlide = await scrollState();

  // A click on the second thumbnail opens its node.
  const second = result.thumbs[1];
  await page.mouse.click(second.x, second.y);
  await waitFor(page, () => pano.getCurrentNode() === 'n2');
  result.opened = await page.evaluate(() => pano.getCurrentNode());
  await sleep(1000);
  await sleep(500);
  await settle();
  await shot('opened');
}, { state: () => ({ node: window.pano && pano.getCurrentNode(),
    clones: window.skin && skin._list && skin._list.fhInstances.length, bar: window.skin && skin._sb && skin._sb.fhVertScrollVisible }) });
process.stdout.write(JSON.stringify(result));
