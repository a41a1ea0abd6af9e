/* The player in VR on the WebXR emulation runtime (iwer, two eyes side by side on the page's
   canvas), in headless Chromium, on the vr/ tour of halvora_player_fixtures: its VR skin
   "skin_vr.js" comes from the real generator and its three.js from the tours' script
   libraries (with the earlier names VR skins use). Screenshots go to the test artifacts. */
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { equiColor } from '../support/patterns.mjs';
import { startServer, launchBrowser, pageHtml, waitFor, writerTours, artifactsDir, MODULES, PLAYER_JS } from '../support/harness.mjs';
import { nextFrames, tourTest, toursSkip } from '../support/tourpage.mjs';
import { decodePng } from '../support/png.mjs';

const skip = toursSkip;
const test = tourTest;
const D = Math.PI / 180;
// The window, which the runtime's canvas fills in VR: each eye gets half of it.
const WIN = { width: 1000, height: 700 };
const EYES = [[WIN.width / 4, WIN.height / 2], [(3 * WIN.width) / 4, WIN.height / 2]];
let tours, server, browser;

// Two eyes, 90 degrees high, no distance between them, so both see the same picture; in
// place of Chromium's own WebXR, which has no device here.
const SETUP = 'window.xrDevice = new IWER.XRDevice(IWER.metaQuest3, { stereoEnabled: true, ipd: 0 });' +
  'xrDevice.installRuntime({ forceInstall: true });';

before(async () => {
  if (skip) return;
  tours = await writerTours();
  const esbuild = createRequire(join(MODULES, 'index.js'))('esbuild');
  const bundle = await esbuild.build({
    stdin: { contents: "import { XRDevice, metaQuest3 } from 'iwer'; window.IWER = { XRDevice, metaQuest3 };", resolveDir: MODULES },
    bundle: true, format: 'iife', target: 'es2020', write: false, nodePaths: [MODULES], logLevel: 'warning',
  });
  const scripts = ['iwer.js', 'iwer-setup.js', 'webxr/three.min.js'];
  server = await startServer(tours.dir, {
    '/vr/index.html': { body: pageHtml({ config: 'tour.xml', vrSkin: true, scripts, size: [800, 600] }), type: 'text/html' },
    '/vr/iwer.js': { body: Buffer.from(bundle.outputFiles[0].text), type: 'text/javascript' },
    '/vr/iwer-setup.js': { body: SETUP, type: 'text/javascript' },
    // The hotspot tour has no VR skin; three.js draws its custom images and markers.
    '/hotspots/vr.html': { body: pageHtml({ config: 'tour.xml', scripts: ['/vr/iwer.js', '/vr/iwer-setup.js', 'webxr/three.min.js'] }), type: 'text/html' },
    // The video panoramas, with the runtime under test in place of the one the tour was written with.
    '/vrvideo/index.html': { body: pageHtml({ config: 'tour.xml', scripts: ['/vr/iwer.js', '/vr/iwer-setup.js', 'webxr/three.min.js'] }), type: 'text/html' },
    '/vrvideo/halvora_player.js': PLAYER_JS,
    '/vrmedia/index.html': { body: pageHtml({ config: 'tour.xml', vrSkin: true, scripts: ['/vr/iwer.js', '/vr/iwer-setup.js', 'webxr/three.min.js'] }), type: 'text/html' },
    '/vrmedia/halvora_player.js': PLAYER_JS,
  });
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (tours) tours.dispose();
});

async function openPage(blockTiles = false) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // The player's own reports (a skin that cannot be drawn, a failing hotspot); the browser's
  // note of a missing resource (the page has no icon) is none of them.
  page.on('console', (m) => { if (m.type() === 'error' && !/^Failed to load resource/.test(m.text())) errors.push(m.text()); });
  // Without the cube faces and their previews only the node's VR image can show.
  if (blockTiles) await page.route(/\/vr\/images\/[a-z]+_o_(preview_)?\d\.jpg/, (r) => r.abort());
  await page.goto(server.url + '/vr/index.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'equi' && pano.hasVR());
  await page.evaluate(() => {
    window.events = [];
    for (const n of ['entervr', 'exitvr', 'vrchanged', 'hsproxyclick', 'changenode'])
      pano.addListener(n, (a) => events.push(n === 'hsproxyclick' ? n + ':' + a.id : n));
  });
  return { page, errors };
}

const frames = nextFrames;

/* A page for a case that counts what the renderer holds and reads no pixel: both eyes drawn
   every frame at a size that costs little. */
async function smallPage() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 320, height: 240 });
  return page;
}

async function enter(page) {
  await page.evaluate(() => pano.enterVR());
  await waitFor(page, () => pano.isInVR() && pano.vr.lastEyes === 2);
  await frames(page, 4);
}

async function screenshot(page, name) {
  return decodePng(await page.screenshot({ path: join(artifactsDir(), name + '.png') }));
}

const close = (a, b, tol) => a.every((v, i) => Math.abs(v - b[i]) <= tol);
const green = (c) => c[0] < 40 && c[1] > 215 && c[2] < 40;

test('VR: the writer\'s VR skin builds once on entering, its timer runs only in VR, a mesh of the skin group shows in both eyes', async () => {
  const { page, errors } = await openPage();
  // Before VR: the script is there and registered, nothing is built, its timer does nothing.
  await frames(page, 10);
  assert.deepEqual(await page.evaluate(() => [pano.vrSkinObj === vrSkin, !!vrSkin.vrSkinAdded, pano.getSkinGroup().children.length,
    typeof vrSkin.fhCurrentTime]), [true, false, 0, 'undefined']);
  await page.evaluate(() => {
    window.addSkinCalls = 0;
    const add = vrSkin.addSkin;
    vrSkin.addSkin = function () { window.addSkinCalls++; return add.apply(this, arguments); };
    // A square turned by 45 degrees through the earlier names the skin code uses.
    const m = new THREE.Mesh(new THREE.PlaneBufferGeometry(1, 1), new THREE.MeshBasicMaterial({ color: 0x00ff00 }));
    m.rotation.z = THREE.Math.degToRad(45);
    m.name = 'test_mesh';
    pano.getSkinGroup().add(m);
  });
  await enter(page);
  const built = await page.evaluate(() => {
    const g = pano.getSkinGroup();
    window.firstPanel = vrSkin._vr_panel;
    return { added: vrSkin.vrSkinAdded, calls: addSkinCalls, children: g.children.length,
      panel: g.getObjectByName('vr_panel') === vrSkin._vr_panel && vrSkin._vr_panel.parent === g,
      box: vrSkin._vr_box.parent === vrSkin._vr_panel, ticker: !!g.getObjectByName('vr_ticker') };
  });
  assert.deepEqual(built, { added: true, calls: 1, children: built.children, panel: true, box: true, ticker: true });
  assert.ok(built.children >= 3, 'skin objects and the test mesh: ' + built.children);
  // The timer runs in VR.
  const t1 = await page.evaluate(() => vrSkin.fhCurrentTime);
  assert.equal(typeof t1, 'number');
  await page.waitForTimeout(150);
  await frames(page, 2);
  assert.ok(await page.evaluate((t) => vrSkin.fhCurrentTime > t, t1));

  const shot = await screenshot(page, 'vr-skin-mesh');
  const f = WIN.height / 2; // pixels per unit of the tangent plane (90 degrees high)
  for (const [x, y] of EYES) {
    assert.ok(green(shot.at(x, y)), 'mesh at the centre of the eye at ' + x + ': ' + shot.at(x, y));
    // Inside the diamond but outside the square it was before turning, and the other way round.
    const half = 0.5 / 8 * f;
    assert.ok(green(shot.at(Math.round(x + 1.25 * half), y)), 'diamond tip: ' + shot.at(Math.round(x + 1.25 * half), y));
    assert.ok(!green(shot.at(Math.round(x + 0.85 * half), Math.round(y + 0.85 * half))), 'square corner: ' + shot.at(Math.round(x + 0.85 * half), Math.round(y + 0.85 * half)));
    // Around it, the panorama at the entry pan (20).
    const want = equiColor([-Math.sin(20 * D), 0, -Math.cos(20 * D)]);
    assert.ok(close(shot.at(x, y - 100), want, 20), 'panorama above the mesh: ' + shot.at(x, y - 100));
  }

  // Out of VR the timer stops; entering again builds nothing new.
  await page.evaluate(() => pano.exitVR());
  await waitFor(page, () => !pano.isInVR());
  const t2 = await page.evaluate(() => vrSkin.fhCurrentTime);
  await page.waitForTimeout(200);
  await frames(page, 5);
  assert.equal(await page.evaluate(() => vrSkin.fhCurrentTime), t2);
  await enter(page);
  assert.deepEqual(await page.evaluate(() => [addSkinCalls, pano.getSkinGroup().children.length, vrSkin._vr_panel === firstPanel]),
    [2, built.children, true]);
  await page.evaluate(() => pano.exitVR());
  await waitFor(page, () => !pano.isInVR());
  assert.deepEqual(await page.evaluate(() => events.filter((e) => /vr/.test(e))),
    ['entervr', 'vrchanged', 'exitvr', 'vrchanged', 'entervr', 'vrchanged', 'exitvr', 'vrchanged']);
  // Back on the page, the player's own drawing is unharmed by three.js sharing its context.
  await frames(page, 4);
  const flat = decodePng(await page.screenshot({ clip: await page.locator('#container').boundingBox() }));
  const ahead = equiColor([-Math.sin(20 * D), 0, -Math.cos(20 * D)]);
  assert.ok(close(flat.at(400, 300), ahead, 16), 'page view after VR: ' + flat.at(400, 300));
  assert.deepEqual(errors, []);
  await page.close();
});

/* Points the right controller from the head along a panorama direction seen from the entry
   pan (pan relative to it, tilt), in the page. */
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

test('VR: hotspots become the skin\'s objects; the controller ray hits only what isVisible() lets it, a click runs the object\'s own handlers; the skin\'s button hides and shows it; a polygon shows by the polygon mode and opens its target', async () => {
  const { page, errors } = await openPage();
  await page.evaluate(() => {
    window.seen = [];
    window.targetVisible = false;
    const m = new THREE.Mesh(new THREE.PlaneBufferGeometry(1, 1), new THREE.MeshBasicMaterial({ color: 0xff00ff }));
    m.name = 'target';
    Object.assign(m.userData, {
      isVisible: () => targetVisible,
      onmouseover: () => seen.push('over'), onmouseout: () => seen.push('out'),
      onmousedown: () => seen.push('down'), onmouseup: () => seen.push('up'), onclick: () => seen.push('click'),
    });
    pano.getSkinGroup().add(m);
  });
  await enter(page);
  // One object per point hotspot: the skin's template for the node link, the player's disc
  // for the info hotspot, which the skin has no template for.
  const objs = await page.evaluate(() => pano.vr.hotspotObjects.filter((o) => !o.userData.fhPolygon).map((o) => {
    const w = o.getWorldPosition(new THREE.Vector3()).sub(pano.vr.t.root.position);
    return { id: o.userData.hotspot.id, fromSkin: o.userData.fromSkin, use3d: !!o.userData.fhUse3d,
      distance: Math.round(w.length() * 100) / 100, template: o === (o.userData.fromSkin ? o : null) && o.name };
  }));
  assert.deepEqual(objs, [
    { id: 'toCube', fromSkin: true, use3d: true, distance: 5, template: 'ht_node' },
    { id: 'info1', fromSkin: false, use3d: false, distance: 10, template: false },
  ]);

  // Straight ahead: the hidden target is not hit; once it shows, it is.
  await aim(page, 0, 0);
  await pull(page);
  assert.deepEqual(await page.evaluate(() => seen), []);
  await page.evaluate(() => { targetVisible = true; });
  await frames(page, 3);
  await pull(page);
  await aim(page, 0, 20);
  assert.deepEqual(await page.evaluate(() => seen), ['over', 'down', 'up', 'click', 'out']);

  // The node hotspot's object (given something to hit) runs the skin's own click code and
  // opens nothing; the player's disc opens its hotspot.
  await page.evaluate(() => {
    const o = pano.vr.hotspotObjects[0];
    o.add(new THREE.Mesh(new THREE.PlaneBufferGeometry(1, 1), new THREE.MeshBasicMaterial({ color: 0xffffff, side: THREE.DoubleSide })));
  });
  await aim(page, 0, -10);
  await pull(page);
  await aim(page, -80, 5);
  await pull(page);
  await frames(page, 3);
  assert.deepEqual(await page.evaluate(() => [events.filter((e) => e.startsWith('hsproxy')), pano.getCurrentNode()]),
    [['hsproxyclick:toCube', 'hsproxyclick:info1'], 'equi']);
  assert.deepEqual(await page.evaluate(() => pano.vr.hotspotObjects.map((o) => o.userData.hotspot.id)), ['toCube', 'info1', 'door']);
  await screenshot(page, 'vr-hotspots');

  // The button below the skin hides it, with the other icon, and shows it again.
  await waitFor(page, () => pano.vr.t.toggle && pano.vr.t.toggle.visible && pano.vr.t.toggle.material.map);
  const magenta = (c) => c[0] > 215 && c[1] < 40 && c[2] > 215;
  assert.ok(magenta((await screenshot(page, 'vr-skin-shown')).at(...EYES[0])));
  await aim(page, 0, -Math.atan(3.5 / 8) / D);
  await pull(page);
  const hidden = await page.evaluate(() => [pano.getSkinGroup().visible, /vrSkinShow/.test(pano.vr.t.toggle.material.map.image.src)]);
  await aim(page, 0, 20);
  assert.deepEqual(hidden, [false, true]);
  assert.ok(!magenta((await screenshot(page, 'vr-skin-hidden')).at(...EYES[0])), 'the skin is hidden');
  await aim(page, 0, -Math.atan(3.5 / 8) / D);
  await pull(page);
  assert.deepEqual(await page.evaluate(() => [pano.getSkinGroup().visible, /vrSkinHide/.test(pano.vr.t.toggle.material.map.image.src)]), [true, true]);

  // The polygon hotspot: drawn only in the polygon mode that shows it; a click opens its target.
  const poly = () => page.evaluate(() => {
    const o = pano.vr.hotspotObjects.find((x) => x.userData.fhPolygon);
    return o && [o.userData.hotspot.id, o.material.opacity];
  });
  await page.evaluate(() => pano.changePolygonMode(0));
  await frames(page, 3);
  assert.deepEqual(await poly(), ['door', 0]);
  // Its middle: 30 degrees right of the entry pan, 17.5 up.
  const f = WIN.height / 2;
  const inside = [Math.round(EYES[0][0] + f * Math.tan(30 * D)), Math.round(EYES[0][1] - f * Math.tan(17.5 * D) / Math.cos(30 * D))];
  const before = (await screenshot(page, 'vr-polygon-hidden')).at(...inside);
  await page.evaluate(() => pano.changePolygonMode(1));
  await frames(page, 3);
  const [, alpha] = await poly();
  assert.ok(alpha > 0, 'shown in mode 1: ' + alpha);
  const after = (await screenshot(page, 'vr-polygon-shown')).at(...inside);
  assert.ok(after[2] > before[2] + 10 || after[0] < before[0] - 10, 'the polygon tints the panorama: ' + before + ' then ' + after);
  await aim(page, -30, 17.5);
  await pull(page);
  await waitFor(page, () => pano.getCurrentNode() === 'cube');
  await page.evaluate(() => pano.exitVR());
  await waitFor(page, () => !pano.isInVR());
  assert.deepEqual(await page.evaluate(() => pano.vr.hotspotObjects.length), 0);
  assert.deepEqual(errors, []);
  await page.close();
});

test('VR: while the cube faces cannot load, the node shows from its VR image', async () => {
  const { page, errors } = await openPage(true);
  assert.match(await page.evaluate(() => pano.node.input.vrUrl), /\S/);
  await enter(page);
  await waitFor(page, () => pano.vr.vrImage && pano.vr.vrImage.tex);
  await frames(page, 4);
  const shot = await screenshot(page, 'vr-image');
  // The entry pan (20) ahead, 30 degrees to the right (pan -10) and 40 degrees up, in both eyes.
  const f = WIN.height / 2;
  const dir = (pan, tilt) => [-Math.sin(pan * D) * Math.cos(tilt * D), Math.sin(tilt * D), -Math.cos(pan * D) * Math.cos(tilt * D)];
  for (const [x, y] of EYES) {
    for (const [dx, dy, d] of [[0, 0, dir(20, 0)], [f * Math.tan(30 * D), 0, dir(-10, 0)], [0, -f * Math.tan(40 * D), dir(20, 40)]]) {
      const want = equiColor(d);
      const got = shot.at(Math.round(x + dx), Math.round(y + dy));
      assert.ok(close(got, want, 24), 'at ' + [dx, dy].map(Math.round) + ' in the eye at ' + x + ': ' + got + ' for ' + want);
    }
  }
  await page.evaluate(() => pano.exitVR());
  await waitFor(page, () => !pano.isInVR());
  assert.deepEqual(errors, []);
  await page.close();
});

test('VR: the player\'s own hotspot objects (custom images, markers, polygons) are freed when the node changes and when the session ends', async () => {
  const cases = [
    { what: 'custom images and a marker', path: '/hotspots/vr.html', nodes: ['first', 'second'], own: 3, images: true },
    // The VR skin's hotspot template draws a label: a texture on the first node too.
    { what: 'a marker and a polygon beside the VR skin\'s objects', path: '/vr/index.html', nodes: ['equi', 'cube'], own: 2, images: true },
  ];
  for (const c of cases) {
    const page = await smallPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error' && !/^Failed to load resource/.test(m.text())) errors.push(m.text()); });
    await page.goto(server.url + c.path);
    await waitFor(page, (n) => window.pano && pano.getCurrentNode() === n && pano.hasVR(), c.nodes[0]);
    await enter(page);
    // The ray down at the floor, where it meets nothing, so its dot never adds to the count.
    await aim(page, 0, -85);
    // In a node once its images are on the objects and drawn: the GPU memory three.js holds
    // and the objects hanging in the scene.
    const visit = async (node) => {
      if (await page.evaluate(() => pano.getCurrentNode()) !== node) await page.evaluate((n) => pano.openNext('{' + n + '}'), node);
      await waitFor(page, (n) => pano.getCurrentNode() === n && pano.vr.t && pano.vr.hotspotObjects.every((o) => o.userData.fromSkin !== false ||
        o.userData.fhPolygon || o.geometry.type !== 'PlaneGeometry' || o.material.map) && (!pano.vr.t.toggle || pano.vr.t.toggle.material.map), node);
      await frames(page, 4);
      return page.evaluate(() => {
        const { geometries, textures } = pano.vr.t.r.info.memory;
        return { geometries, textures, objects: pano.vr.t.hotspots.children.length,
          own: pano.vr.hotspotObjects.filter((o) => o.userData.fromSkin === false).length };
      });
    };
    const first = await visit(c.nodes[0]);
    const second = await visit(c.nodes[1]);
    assert.equal(first.own, c.own, c.what + ': the player\'s own objects');
    // The second node has fewer objects of the player's own (none with an image): leaving the
    // first lets go of what its objects held.
    assert.ok(first.geometries > second.geometries && (first.textures > second.textures) === c.images,
      c.what + ': leaving the first node frees its objects ' + JSON.stringify([first, second]));
    // Back and forth: what the first node's objects hold is let go each time it is left.
    for (let i = 0; i < 3; i++) {
      assert.deepEqual(await visit(c.nodes[0]), first, c.what + ': on the first node again, round ' + i);
      assert.deepEqual(await visit(c.nodes[1]), second, c.what + ': on the second node again, round ' + i);
    }
    await visit(c.nodes[0]);
    await screenshot(page, 'vr-hotspots-freed-' + c.nodes[0]);
    await page.evaluate(() => pano.exitVR());
    await waitFor(page, () => !pano.isInVR());
    const left = await page.evaluate(() => ({ ...pano.vr.t.r.info.memory, objects: pano.vr.t.hotspots.children.length }));
    assert.ok(left.objects === 0 && left.geometries <= second.geometries && left.textures <= second.textures,
      c.what + ': leaving VR frees the hotspot objects ' + JSON.stringify([left, second]));
    assert.deepEqual(errors, [], c.what);
    await page.close();
  }
});

test('VR: the VR skin\'s own hotspot objects are freed on every node change and when the session ends: the renderer\'s live geometries and textures stay level over ten node changes', async () => {
  const page = await smallPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error' && !/^Failed to load resource/.test(m.text())) errors.push(m.text()); });
  await page.goto(server.url + '/vr/index.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'equi' && pano.hasVR());
  await enter(page);
  await aim(page, 0, -85);
  const memory = async (node) => {
    if (await page.evaluate(() => pano.getCurrentNode()) !== node) await page.evaluate((n) => pano.openNext('{' + n + '}'), node);
    await waitFor(page, (n) => pano.getCurrentNode() === n && pano.vr.t && (!pano.vr.t.toggle || pano.vr.t.toggle.material.map), node);
    await frames(page, 4);
    return page.evaluate(() => {
      const { geometries, textures } = pano.vr.t.r.info.memory;
      return { geometries, textures, skinObjects: pano.vr.hotspotObjects.filter((o) => o.userData.fromSkin !== false).length };
    });
  };
  const seen = { equi: [], cube: [] };
  for (let i = 0; i <= 10; i++) {
    const node = i % 2 === 0 ? 'equi' : 'cube';
    seen[node].push(await memory(node));
  }
  assert.ok(seen.equi[0].skinObjects > 0, 'the first node has objects of the VR skin: ' + JSON.stringify(seen.equi[0]));
  // The skin's template draws a framed box and a label: more to hold on the first node.
  assert.ok(seen.equi[0].geometries > seen.cube[0].geometries && seen.equi[0].textures > seen.cube[0].textures,
    'the skin\'s objects hold geometries and textures: ' + JSON.stringify([seen.equi[0], seen.cube[0]]));
  for (const node of ['equi', 'cube']) {
    for (const m of seen[node]) assert.deepEqual(m, seen[node][0], node + ' over ten node changes: ' + JSON.stringify(seen[node]));
  }
  await page.evaluate(() => pano.exitVR());
  await waitFor(page, () => !pano.isInVR());
  const left = await page.evaluate(() => ({ ...pano.vr.t.r.info.memory }));
  assert.ok(left.geometries <= seen.cube[0].geometries && left.textures <= seen.cube[0].textures,
    'leaving VR frees the skin\'s hotspot objects: ' + JSON.stringify([left, seen.cube[0]]));
  assert.deepEqual(errors, []);
  await page.close();
});

test('VR: a cloner over the node\'s hotspots has its items; a YouTube video shows its poster in both eyes and a click opens the video\'s page', async () => {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error' && !/^Failed to load resource/.test(m.text())) errors.push(m.text()); });
  await page.goto(server.url + '/vrmedia/index.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'm' && pano.hasVR());
  await page.evaluate(() => { window.opened = []; window.open = (url, target) => { opened.push([url, target]); return null; }; });
  await enter(page);
  await waitFor(page, () => { const t = vrSkin._tube; return !!(t && t.material.map && t.material.map.image && t.material.map.image.complete); });
  await frames(page, 4);
  const spots = await page.evaluate(() => vrSkin._spots.userData.fhInstances.map((i) => [i.fhTag, i.fhTitle]));
  assert.deepEqual(spots, [['north', 'North'], ['south', 'South']]);
  assert.ok(server.requests.some((r) => r.path === '/vrmedia/media_vr/poster.png' && r.status === 200), 'the poster is served beside the VR skin');
  const shot = await screenshot(page, 'vr-media-poster');
  for (const [x, y] of EYES) assert.ok(close(shot.at(x, y), [200, 40, 200], 30), 'the poster ahead: ' + shot.at(x, y));
  await page.evaluate(() => vrSkin._tube.userData.onclick());
  assert.deepEqual(await page.evaluate(() => opened), [['https://www.youtube.com/watch?v=abc&t=30', '_blank']]);
  await page.evaluate(() => pano.exitVR());
  await waitFor(page, () => !pano.isInVR());
  assert.deepEqual(errors, []);
  await page.close();
});

test('VR: a video panorama plays in both eyes, each eye its own half of a stereo frame, with the hotspot objects over it; a cube video meets across its faces\' bleed; a stereo cube video gives each eye its own grid', async () => {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error' && !/^Failed to load resource/.test(m.text())) errors.push(m.text()); });
  await page.goto(server.url + '/vrvideo/index.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 've' && pano.hasVR() && pano.videoPano && pano.videoPano.hasFrame);
  assert.deepEqual(await page.evaluate(() => [pano.node.input.stereo, pano.node.input.fliplr, pano.videoPano.format]), [true, false, 'equirectangular']);
  await enter(page);
  const f = WIN.height / 2;
  // Over-under frames, two seconds each. Without "fliplr" the first (top) half is the right
  // eye's, as for the faces of a stereo still: the left eye (and the page) shows the bottom.
  const phases = [{ left: [30, 220, 30], right: [220, 30, 30] }, { left: [220, 220, 30], right: [30, 60, 220] }];
  const points = [[0, 0], [-150, -180], [160, 180], [-180, 150]];
  const phaseOf = (shot, [x, y], eye) => phases.findIndex((p) => points.every(([dx, dy]) => close(shot.at(x + dx, y + dy), p[eye], 40)));
  // The player's disc of the info hotspot at pan -20, white over the video.
  const spot = Math.round(f * Math.tan(20 * D));
  const seen = new Set();
  const times = new Set();
  // A busy machine may see both phases in two looks: look on until the clock has moved twice too.
  for (let i = 0; i < 60 && (seen.size < 2 || times.size < 3); i++) {
    const shot = await screenshot(page, 'vr-video-stereo');
    times.add(await page.evaluate(() => pano.getVideoPanoTime()));
    const left = phaseOf(shot, EYES[0], 'left'), right = phaseOf(shot, EYES[1], 'right');
    assert.ok(left >= 0 && left === right, 'both eyes show their halves of one frame: ' + EYES.map(([x, y]) => shot.at(x, y)).join(' / '));
    for (const [x, y] of EYES) assert.ok(Math.min(...shot.at(x + spot, y)) > 170, 'the hotspot over the video: ' + shot.at(x + spot, y));
    if (!seen.has(left)) await screenshot(page, 'vr-video-stereo-' + left);
    seen.add(left);
    await page.waitForTimeout(200);
    await frames(page, 2);
  }
  assert.equal(seen.size, 2, 'the eyes change with the frames of the playing video');
  assert.ok(times.size > 2, 'the video plays: ' + [...times]);

  // The cube video: looking 45 degrees right, the front face (red) meets the right one (green)
  // at the eye's centre. A few pixels either side the picture comes from just inside each
  // face's border (the bleed), which is black.
  await page.evaluate(() => pano.openNext('{vc}'));
  await waitFor(page, () => pano.getCurrentNode() === 'vc' && pano.videoPano && pano.videoPano.hasFrame && pano.videoPano.format === '3x2');
  await frames(page, 4);
  const ahead = await screenshot(page, 'vr-video-cube-ahead');
  for (const [x, y] of EYES) for (const [dx, dy] of points) assert.ok(close(ahead.at(x + dx, y + dy), [220, 40, 40], 40), 'front face ahead: ' + ahead.at(x + dx, y + dy));
  await page.evaluate(() => xrDevice.quaternion.set(0, -Math.sin(Math.PI / 8), 0, Math.cos(Math.PI / 8)));
  await frames(page, 4);
  const turned = await screenshot(page, 'vr-video-cube-edge');
  for (const [x, y] of EYES) {
    for (const [dx, want] of [[-40, [220, 40, 40]], [-6, [220, 40, 40]], [6, [40, 200, 40]], [40, [40, 200, 40]]]) {
      assert.ok(close(turned.at(x + dx, y), want, 40), dx + ' px from the edge: ' + turned.at(x + dx, y) + ' for ' + want);
    }
  }
  // Looking ahead again before leaving, so the page takes up the pan 0.
  await page.evaluate(() => xrDevice.quaternion.set(0, 0, 0, 1));
  await frames(page, 4);
  await page.evaluate(() => pano.exitVR());
  await waitFor(page, () => !pano.isInVR());
  // Back on the page, the video draws there as before.
  await frames(page, 4);
  const flat = decodePng(await page.screenshot({ clip: await page.locator('#container').boundingBox() }));
  assert.ok(close(flat.at(400, 300), [220, 40, 40], 40), 'page view after VR: ' + flat.at(400, 300));

  // A stereo node's 3x2 cube video holding two grids side by side: the first (the face
  // colours) is the right eye's, the second (light grey) the left eye's and the page's.
  await page.evaluate(() => pano.openNext('{vs}'));
  await waitFor(page, () => pano.getCurrentNode() === 'vs' && pano.videoPano && pano.videoPano.hasFrame && pano.videoPano.format === '3x2');
  assert.deepEqual(await page.evaluate(() => [pano.node.input.stereo, pano.node.input.fliplr]), [true, false]);
  await frames(page, 4);
  const pagePair = decodePng(await page.screenshot({ clip: await page.locator('#container').boundingBox(), path: join(artifactsDir(), 'vr-video-cube-pair-page.png') }));
  assert.ok(close(pagePair.at(400, 300), [230, 230, 230], 40), 'the page shows the left eye\'s grid: ' + pagePair.at(400, 300));
  await enter(page);
  const pair = await screenshot(page, 'vr-video-cube-pair');
  for (const [dx, dy] of points) {
    const left = pair.at(EYES[0][0] + dx, EYES[0][1] + dy), right = pair.at(EYES[1][0] + dx, EYES[1][1] + dy);
    assert.ok(close(left, [230, 230, 230], 40), 'left eye, its own grid: ' + left);
    assert.ok(close(right, [220, 40, 40], 40), 'right eye, the front face of its grid: ' + right);
  }
  // Turned right, the right eye meets the green face of its grid, the left eye stays grey.
  await page.evaluate(() => xrDevice.quaternion.set(0, -Math.sin(Math.PI / 4), 0, Math.cos(Math.PI / 4)));
  await frames(page, 4);
  const side = await screenshot(page, 'vr-video-cube-pair-right');
  assert.ok(close(side.at(EYES[1][0], EYES[1][1]), [40, 200, 40], 40), 'right eye, right face: ' + side.at(EYES[1][0], EYES[1][1]));
  assert.ok(close(side.at(EYES[0][0], EYES[0][1]), [230, 230, 230], 40), 'left eye, right face of its grid: ' + side.at(EYES[0][0], EYES[0][1]));
  await page.evaluate(() => xrDevice.quaternion.set(0, 0, 0, 1));
  await frames(page, 2);
  await page.evaluate(() => pano.exitVR());
  await waitFor(page, () => !pano.isInVR());
  assert.deepEqual(errors, []);
  await page.close();
});
