/* Opens a tour with a VR skin in headless Chromium with the real player and a WebXR device
   stand-in, enters VR and plays the skin: the pictures load from the image folder, hovering the
   button swaps its picture, clicking it fades the panel. The skin group is drawn from the front
   after each step (the test reads the pixels); what the page reports goes to stdout as JSON.
   node vrbrowser.mjs --harness FILE --dir FOLDER --page NAME --shots PREFIX
   (browserpage.mjs of the skin generator tests does the serving and the screenshots) */
import { writeFileSync } from 'node:fs';
import { opt, runPage } from '../../generator/js/browserpage.mjs';
import { FAKE_XR, drawSkin } from './vrxr.mjs';

const result = { errors: [], shots: {} };
const server = await runPage(result, async (page, { waitFor, sleep }) => {
  const keep = async (name) => {
    const url = await page.evaluate(drawSkin);
    const file = opt('--shots') + name + '.png';
    writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
    result.shots[name] = file;
  };
  await waitFor(page, () => window.pano && pano.hasVR() && pano.getCurrentNode() === 'n1');
  result.builtBeforeVr = await page.evaluate(() => pano.getSkinGroup().children.length);
  await page.evaluate(() => pano.enterVR());
  await waitFor(page, () => pano.isInVR() && pano.getSkinGroup().children.length > 0);
  // Every picture is a texture whose image has arrived.
  await waitFor(page, () => ['btn', 'ni', 'logo'].every((id) => {
    const o = vrSkin.findElements(id, false)[0];
    return o && o.material && o.material.map && o.material.map.image && o.material.map.image.complete;
  }));
  result.names = await page.evaluate(() => pano.getSkinGroup().children.map((c) => c.name));
  result.nodeId = await page.evaluate(() => vrSkin.findElements('ni', false)[0].userData.fhNodeId);
  await keep('start');
  await page.evaluate(() => vrSkin.findElements('btn', false)[0].userData.onmouseover());
  await keep('hover');
  await page.evaluate(() => vrSkin.findElements('btn', false)[0].userData.onmouseout());
  await page.evaluate(() => vrSkin.findElements('btn', false)[0].userData.onclick());
  await sleep(1300);
  result.panelOpacity = await page.evaluate(() => vrSkin.findElements('panel', false)[0].material.opacity);
  await keep('faded');
  await page.evaluate(() => pano.exitVR());
}, { prepare: (page) => page.addInitScript(FAKE_XR),
  state: () => ({ inVr: window.pano && pano.isInVR(), group: window.pano && pano.getSkinGroup() && pano.getSkinGroup().children.length }) });
result.requested = server.requests.filter((r) => r.path.startsWith('/images_vr/')).map((r) => r.path + ' ' + r.status);
process.stdout.write(JSON.stringify(result));
