/* The built-in VR skins in VR on the WebXR emulation runtime (iwer) in headless Chromium, on the
   three-node tours of halvora_builtin_skin_tours: entering VR builds the skin with its node menu,
   the node hotspot takes the skin's template, and the controller ray pointed at it with the
   trigger pulled opens the linked node, as does a picture of the node menu, all without a script error. On a tour of 40 nodes
   the node menu pages with its arrows, so the later nodes open too, and entering VR warns of no colour. Screenshots are kept. */
import { test as nodeTest, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, launchBrowser, pageHtml, waitFor, artifactsDir, MODULES } from '../../resources/player/test/support/harness.mjs';
import { bigTour } from './visitor.mjs';

const TOURS = process.env.HALVORA_BUILTIN_SKIN_TOURS;
const skip = !(TOURS && existsSync(TOURS)) && 'needs the tours of halvora_builtin_skin_tours; run through CTest';
const skins = skip ? [] : readdirSync(TOURS).filter((d) => existsSync(join(TOURS, d, 'skin_vr.js'))).sort();
// The page and the window: in VR the emulated headset draws both eyes into a canvas of the
// window's size every frame, and no case reads a pixel, so the window is small.
const VIEW = [320, 240];
let server, browser;

const SETUP = 'window.xrDevice = new IWER.XRDevice(IWER.metaQuest3, { stereoEnabled: true, ipd: 0 });' +
  'xrDevice.installRuntime({ forceInstall: true });';

before(async () => {
  if (skip) return;
  const esbuild = createRequire(join(MODULES, 'index.js'))('esbuild');
  const bundle = await esbuild.build({
    stdin: { contents: "import { XRDevice, metaQuest3 } from 'iwer'; window.IWER = { XRDevice, metaQuest3 };", resolveDir: MODULES },
    bundle: true, format: 'iife', target: 'es2020', write: false, nodePaths: [MODULES], logLevel: 'warning',
  });
  const pages = {};
  const scripts = ['/iwer.js', '/iwer-setup.js', 'webxr/three.min.js'];
  for (const s of skins) {
    pages['/' + s + '/vr.html'] = { body: pageHtml({ config: 'tour.xml', skin: true, vrSkin: true, scripts, size: VIEW }), type: 'text/html' };
    pages['/' + s + '/vr_big.html'] = { body: pageHtml({ config: 'big.xml', skin: true, vrSkin: true, scripts, size: VIEW }), type: 'text/html' };
    pages['/' + s + '/big.xml'] = { body: bigTour(readFileSync(join(TOURS, s, 'tour.xml'), 'utf8')), type: 'text/xml' };
  }
  pages['/iwer.js'] = { body: Buffer.from(bundle.outputFiles[0].text), type: 'text/javascript' };
  pages['/iwer-setup.js'] = { body: SETUP, type: 'text/javascript' };
  server = await startServer(TOURS, pages);
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

const frames = (page, n = 3) => page.evaluate((k) => new Promise((r) => {
  const step = () => (k-- <= 0 ? r() : requestAnimationFrame(step));
  step();
}), n);

/* Points the right controller from the head along pan (from the entry pan) and tilt. */
async function aim(page, relPan, tilt) {
  await page.evaluate(([p, t]) => {
    const d = new THREE.Vector3(-Math.sin(p * Math.PI / 180) * Math.cos(t * Math.PI / 180), Math.sin(t * Math.PI / 180),
      -Math.cos(p * Math.PI / 180) * Math.cos(t * Math.PI / 180));
    const q = new THREE.Quaternion().setFromUnitVectors(new THREE.Vector3(0, 0, -1), d);
    const c = xrDevice.controllers.right, h = xrDevice.position;
    c.position.set(h.x, h.y, h.z);
    c.quaternion.set(q.x, q.y, q.z, q.w);
  }, [relPan, tilt]);
  await frames(page, 3);
}

async function pull(page) {
  await page.evaluate(() => xrDevice.controllers.right.updateButtonValue('trigger', 1));
  await frames(page, 3);
  await page.evaluate(() => xrDevice.controllers.right.updateButtonValue('trigger', 0));
  await frames(page, 3);
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': in VR the controller ray opens a node hotspot and a picture of the node menu', { skip }, async () => {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: VIEW[0], height: VIEW[1] });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error' && !/^Failed to load resource/.test(m.text())) errors.push(m.text()); });
    await page.goto(server.url + '/' + skin + '/vr.html');
    await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && pano.hasVR());
    await page.evaluate(() => pano.enterVR());
    await waitFor(page, () => pano.isInVR() && pano.vr.lastEyes === 2);
    await frames(page, 6);
    const built = await page.evaluate(() => ({
      added: !!vrSkin.vrSkinAdded,
      menu: !!pano.getSkinGroup().getObjectByName('vr_node_menu'),
      hotspot: pano.vr.hotspotObjects.filter((o) => o.userData.hotspot.id === 'to_room').map((o) => [!!o.userData.fromSkin, o.name]),
    }));
    assert.deepEqual(built, { added: true, menu: true, hotspot: [[true, 'ht_node']] });
    await page.screenshot({ path: join(artifactsDir(), skin + '_in_vr.png') });

    // The hotspot "to_room" lies straight ahead, 5 degrees down.
    await aim(page, 0, -5);
    await pull(page);
    await waitFor(page, () => pano.getCurrentNode() === 'room');
    await page.screenshot({ path: join(artifactsDir(), skin + '_in_vr_room.png') });

    // The node menu below: its third picture, right of the middle and further down, opens the yard.
    await aim(page, -12, -13);
    await pull(page);
    await waitFor(page, () => pano.getCurrentNode() === 'yard');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

/* Points the right controller from the head at the middle of a named object of the skin. */
async function aimAt(page, name) {
  await page.evaluate((n) => {
    const o = pano.getSkinGroup().getObjectByName(n);
    const box = new THREE.Box3().setFromObject(o), at = new THREE.Vector3();
    box.getCenter(at);
    // The scene is drawn around the viewer: its directions are those from the head.
    const h = xrDevice.position;
    const q = new THREE.Quaternion().setFromUnitVectors(new THREE.Vector3(0, 0, -1), at.normalize());
    const c = xrDevice.controllers.right;
    c.position.set(h.x, h.y, h.z);
    c.quaternion.set(q.x, q.y, q.z, q.w);
  }, name);
  await frames(page, 3);
}

/* The nodes of the node menu's pictures in the scene. */
const menuNodes = (page) => page.evaluate(() => {
  const found = [];
  pano.getSkinGroup().getObjectByName('vr_node_cloner').traverse((o) => { if (o.name === 'vr_node_image' && o.userData.fhNodeId) found.push(o.userData.fhNodeId); });
  return found;
});

/* A page of the skin's folder in VR: the page, its script errors and three.js's warnings. */
async function inVr(skin, file) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: VIEW[0], height: VIEW[1] });
  const errors = [], warnings = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error' && !/^Failed to load resource/.test(m.text())) errors.push(m.text());
    if (m.type() === 'warning' && /THREE/.test(m.text())) warnings.push(m.text());
  });
  await page.goto(server.url + '/' + skin + '/' + file);
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && pano.hasVR());
  await page.evaluate(() => pano.enterVR());
  await waitFor(page, () => pano.isInVR() && pano.vr.lastEyes === 2);
  await frames(page, 6);
  return { page, errors, warnings };
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': entering VR warns of no colour', { skip }, async () => {
    const { page, errors, warnings } = await inVr(skin, 'vr.html');
    assert.deepEqual(warnings, [], 'no three.js warning');
    assert.deepEqual(errors, []);
    await page.close();
  });

  nodeTest(skin + ': on a tour of 40 nodes the VR node menu pages to every node', { skip }, async () => {
    const { page, errors } = await inVr(skin, 'vr_big.html');
    const first = await menuNodes(page);
    assert.ok(first.length >= 3 && first[0] === 'hall', 'the first page: ' + first.join(' '));
    await page.screenshot({ path: join(artifactsDir(), skin + '_in_vr_menu_page1.png') });
    await aimAt(page, 'vr_node_next');
    await pull(page);
    await waitFor(page, (f) => {
      const now = [];
      pano.getSkinGroup().getObjectByName('vr_node_cloner').traverse((o) => { if (o.name === 'vr_node_image') now.push(o.userData.fhNodeId); });
      return now.length > 0 && now[0] !== f;
    }, first[0]);
    const second = await menuNodes(page);
    assert.equal(second[0], 'node' + (first.length + 1), 'the next page follows the first: ' + second.join(' '));
    await page.screenshot({ path: join(artifactsDir(), skin + '_in_vr_menu_page2.png') });
    // A picture of the second page opens its node.
    await page.evaluate((id) => {
      let hit = null;
      pano.getSkinGroup().getObjectByName('vr_node_cloner').traverse((o) => { if (o.name === 'vr_node_image' && o.userData.fhNodeId === id) hit = o; });
      hit.name = 'vr_node_image_aimed';
    }, second[0]);
    await aimAt(page, 'vr_node_image_aimed');
    await pull(page);
    await waitFor(page, (id) => pano.getCurrentNode() === id, second[0]);
    assert.deepEqual(errors, []);
    await page.close();
  });

  nodeTest(skin + ': on a tour of 40 nodes the VR node menu shows "previous" past the first page, "next" up to the last, and pages back', { skip }, async () => {
    const { page, errors } = await inVr(skin, 'vr_big.html');
    const arrows = () => page.evaluate(() => Object.fromEntries(['vr_node_prev', 'vr_node_next'].map((n) => {
      let shown = true;
      for (let o = pano.getSkinGroup().getObjectByName(n); o; o = o.parent) shown = shown && o.visible;
      return [n === 'vr_node_prev' ? 'prev' : 'next', shown];
    })));
    const waitArrows = (want) => waitFor(page, (w) => ['prev', 'next'].every((k) => {
      let shown = true;
      for (let o = pano.getSkinGroup().getObjectByName('vr_node_' + k); o; o = o.parent) shown = shown && o.visible;
      return shown === w[k];
    }), want);
    const first = await menuNodes(page);
    assert.deepEqual(await arrows(), { prev: false, next: true }, 'the first page offers only the next');
    // Forwards page by page to the last, which offers only the previous.
    const pages = [first[0]];
    for (let i = 0; i < 40 && (await arrows()).next; i++) {
      await aimAt(page, 'vr_node_next');
      await pull(page);
      await waitFor(page, (seen) => {
        const now = [];
        pano.getSkinGroup().getObjectByName('vr_node_cloner').traverse((o) => { if (o.name === 'vr_node_image' && o.userData.fhNodeId) now.push(o.userData.fhNodeId); });
        return now.length > 0 && !seen.includes(now[0]);
      }, pages);
      pages.push((await menuNodes(page))[0]);
      await waitArrows({ prev: true, next: (await menuNodes(page)).slice(-1)[0] !== 'node40' });
    }
    assert.ok((await menuNodes(page)).includes('node40'), 'the last page holds the last node');
    assert.deepEqual(await arrows(), { prev: true, next: false }, 'the last page offers only the previous');
    await page.screenshot({ path: join(artifactsDir(), skin + '_in_vr_menu_last_page.png') });
    // And back to the first.
    await aimAt(page, 'vr_node_prev');
    await pull(page);
    await waitFor(page, (p) => {
      const now = [];
      pano.getSkinGroup().getObjectByName('vr_node_cloner').traverse((o) => { if (o.name === 'vr_node_image' && o.userData.fhNodeId) now.push(o.userData.fhNodeId); });
      return now[0] === p;
    }, pages[pages.length - 2]);
    assert.deepEqual(errors, []);
    await page.close();
  });
}
