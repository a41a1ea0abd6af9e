/* Opens a tour with a VR skin in headless Chromium with the real player and a WebXR device
   stand-in, enters VR and plays the skin: the pictures load from the image folder, hovering the
   button swaps its picture, clicking it fades the panel. The skin group is drawn from the front
   after each step (the test reads the pixels); what the page reports goes to stdout as JSON.
   node vrbrowser.mjs --harness FILE --dir FOLDER --page NAME --shots PREFIX
   (browserpage.mjs of the skin generator tests does the serving and the screenshots) */
import { writeFileSync } from 'node:fs';
import { opt, runPage } from '../../generator/js/browserpage.mjs';

const FAKE_XR = `
(() => {
  const ident = () => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
  const proj = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.002, -1, 0, 0, -0.02002, 0];
  class Session extends EventTarget {
    constructor() { super(); this.renderState = {}; this.ended = false; }
    updateRenderState(s) { Object.assign(this.renderState, s); }
    requestReferenceSpace() { return Promise.resolve({}); }
    requestAnimationFrame(cb) {
      return setTimeout(() => {
        if (this.ended) return;
        cb(performance.now(), {
          getViewerPose: () => ({ views: ['left', 'right'].map((eye) => ({ eye, projectionMatrix: proj, transform: { inverse: { matrix: ident() } } })) }),
        });
      }, 16);
    }
    end() { this.ended = true; setTimeout(() => this.dispatchEvent(new Event('end'))); return Promise.resolve(); }
  }
  window.XRWebGLLayer = class {
    constructor(session, gl) { this.gl = gl; this.framebuffer = null; }
    getViewport(view) {
      const w = this.gl.drawingBufferWidth, h = this.gl.drawingBufferHeight;
      return { x: view.eye === 'left' ? 0 : w / 2, y: 0, width: w / 2, height: h };
    }
  };
  Object.defineProperty(navigator, 'xr', { value: {
    isSessionSupported: (mode) => Promise.resolve(mode === 'immersive-vr'),
    requestSession: () => { window.xrSession = new Session(); return Promise.resolve(window.xrSession); },
  } });
})();`;

/* Draws the skin group onto an 800 x 600 canvas of its own, the VR canvas seen head on, and
   returns it as a PNG data URL. */
const drawSkin = () => {
  if (!window.skinView) {
    const canvas = document.createElement('canvas');
    canvas.width = 800;
    canvas.height = 600;
    window.skinView = { renderer: new THREE.WebGLRenderer({ canvas, preserveDrawingBuffer: true }), canvas,
      camera: new THREE.OrthographicCamera(-4, 4, 3, -3, -10, 10), scene: new THREE.Scene() };
    window.skinView.scene.background = new THREE.Color(0, 0, 0);
    // The pictures' own values, without a colour-space conversion, so the test compares them.
    window.skinView.renderer.outputColorSpace = THREE.LinearSRGBColorSpace;
  }
  const v = window.skinView;
  const group = pano.getSkinGroup();
  const parent = group.parent;
  v.scene.add(group);
  v.renderer.render(v.scene, v.camera);
  if (parent) parent.add(group); else v.scene.remove(group);
  return v.canvas.toDataURL('image/png');
};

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
