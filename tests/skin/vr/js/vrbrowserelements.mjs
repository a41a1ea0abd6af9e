/* Opens a tour with a VR skin of panels, text, a cloner, a marker, a video and a timer in
   headless Chromium with the real player and a WebXR device stand-in, enters VR and plays it:
   the text is painted, pages and keeps its border after a colour change, the cloner pages both
   ways, the marker swaps its look on a node change, the video shows its frames, the timer runs
   out on the VR clock. The skin group is drawn head on after each step (the test reads the
   pixels); what the page reports goes to stdout as JSON.
   node vrbrowserelements.mjs --harness FILE --dir FOLDER --page NAME --shots PREFIX */
import { writeFileSync } from 'node:fs';
import { opt, runPage } from '../../generator/js/browserpage.mjs';
import { FAKE_XR, drawSkin } from './vrxr.mjs';

const result = { errors: [], shots: {} };
await runPage(result, async (page, { waitFor, sleep }) => {
  const keep = async (name) => {
    const url = await page.evaluate(drawSkin);
    const file = opt('--shots') + name + '.png';
    writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
    result.shots[name] = file;
  };
  const nodesOf = (id) => page.evaluate((i) => vrSkin.findElements(i, false)[0].userData.fhInstances.map((x) => x.fhNodeId), id);
  await waitFor(page, () => window.pano && pano.hasVR() && pano.getCurrentNode() === 'n1');
  await page.evaluate(() => pano.enterVR());
  await waitFor(page, () => pano.isInVR() && pano.getSkinGroup().children.length > 0);
  result.timerAtStart = await page.evaluate(() => vrSkin.findElements('tm', false)[0].userData.fhIsActive());
  // The video has a frame to show.
  await waitFor(page, () => { const v = vrSkin._vid__vid; return v && v.readyState >= 2; });
  // Autoplay without a user gesture is up to the browser's policy: start it by hand if needed.
  result.autoplayed = await page.evaluate(() => !vrSkin._vid__vid.paused);
  await page.evaluate(() => vrSkin._vid__vid.play().catch(() => {}));
  await waitFor(page, () => !vrSkin._vid__vid.paused);
  await sleep(300);
  result.videoState = await page.evaluate(() => ({ src: vrSkin._vid__source.getAttribute('src'), paused: vrSkin._vid__vid.paused,
    active: vrSkin.findElements('vid', false)[0].userData.fhIsActive() }));
  result.stripFirst = await nodesOf('strip');
  result.markerBefore = await page.evaluate(() => vrSkin.findElements('mk', false)[0].userData.fhIsActive());
  await keep('start');

  // One page down in the long text.
  await page.evaluate(() => vrSkin.findElements('long', false)[0].userData.scrollbarPageUp.userData.onclick());
  await keep('paged');

  // A new text colour repaints; the border stays.
  await page.evaluate(() => {
    const t = vrSkin.findElements('txt', false)[0];
    t.userData.setTextColor(new THREE.Color(1, 0, 0));
    t.userData.fhUpdateText(true);
  });
  await keep('recoloured');

  // The cloner's second page, then back.
  await page.evaluate(() => vrSkin.findElements('strip', false)[0].userData.fhGoUp());
  result.stripSecond = await nodesOf('strip');
  await keep('page2');
  await page.evaluate(() => vrSkin.findElements('strip', false)[0].userData.fhGoDown());
  result.stripBack = await nodesOf('strip');

  // The marker's node becomes the current one.
  await page.evaluate(() => pano.openNext('{n2}'));
  await waitFor(page, () => pano.getCurrentNode() === 'n2');
  await waitFor(page, () => vrSkin.findElements('mk', false)[0].userData.fhIsActive());
  result.markerAfter = true;
  await keep('marked');

  // The eight seconds of the timer run out on the VR timer's clock.
  await waitFor(page, () => !vrSkin.findElements('tm', false)[0].userData.fhIsActive(), undefined, 30000).catch(() => {});
  result.timerAtEnd = await page.evaluate(() => vrSkin.findElements('tm', false)[0].userData.fhIsActive());
  await page.evaluate(() => pano.exitVR());
}, { prepare: (page) => page.addInitScript(FAKE_XR),
  state: () => ({ inVr: window.pano && pano.isInVR(), node: window.pano && pano.getCurrentNode() }) });
process.stdout.write(JSON.stringify(result));
