/* The built-in skins as a visitor meets them, at 1280 x 720 with a mouse and at 390 x 844 on a
   touch screen, on the three-node tours of halvora_builtin_skin_tours (a floor plan, no sound,
   no translations), and on a variant with a sound and a second language but no floor plan.
   Every label says its own thing and none holds a placeholder; the thumbnails keep their
   aspect, name their nodes and mark the current one; the sound, language and floor-plan
   buttons show only where the tour has what they open, and the row closes up behind them; the
   projection button goes there and back; there is no VR button in a browser without WebXR; a popup closes from its close button, a tap beside it and Escape, and opening
   one closes the others; hovering a node hotspot asks the server for nothing, no request fails
   and no script error happens. A screenshot of each skin at both sizes is kept. */
import { test as nodeTest, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, pageHtml, waitFor, artifactsDir, timed, stepUntil } from '../../resources/player/test/support/harness.mjs';
import { install, press, pressControl, controlCentre, idCentre, waitShown, waitOpen, openPanels, thumbnails, strayRequests, visitorBrowsers, TAG_HOTSPOTS } from './visitor.mjs';

const TOURS = process.env.HALVORA_BUILTIN_SKIN_TOURS;
const skip = !(TOURS && existsSync(TOURS)) && 'needs the tours of halvora_builtin_skin_tours; run through CTest';
// The VR skins' tours wear the first skin as their tour skin; it is tested on its own.
const skins = skip ? [] : readdirSync(TOURS).filter((d) => existsSync(join(TOURS, d, 'skin.js')) && !existsSync(join(TOURS, d, 'skin_vr.js'))).sort();
const TITLES = { hall: 'Entrance hall', room: 'Living room', yard: 'Back yard' };
const SIZES = [{ w: 1280, h: 720, touch: false }, { w: 390, h: 844, touch: true }];
let server, browsers, desktop, phone;


before(async () => {
  if (skip) return;
  const pages = {};
  for (const { w, h } of SIZES) {
    const html = pageHtml({ skin: true, config: 'tour.xml', size: [w, h], beforeSkin: TAG_HOTSPOTS })
      .replace('skin=new halvoraSkin(pano);', 'skin=new halvoraSkin(pano);tagHotspots(skin);');
    for (const s of skins) {
      pages['/' + s + '/visitor_' + w + '.html'] = { body: html, type: 'text/html' };
      pages['/translated/' + s + '/checks_' + w + '.html'] = { body: html, type: 'text/html' };
    }
  }
  // The same tour with a sound and a second language and without its floor plan.
  const rich = pageHtml({ skin: true, config: 'rich.xml', size: [1280, 720], beforeSkin: TAG_HOTSPOTS })
    .replace('skin=new halvoraSkin(pano);', 'skin=new halvoraSkin(pano);tagHotspots(skin);');
  for (const s of skins) {
    const xml = readFileSync(join(TOURS, s, 'tour.xml'), 'utf8')
      .replace('<media/>', '<media><sound id="rain" url="rain.wav" mode="7"/></media>')
      .replace('<masternode>', '<masternode><translations><json>{"languages":["en","de"],"projectLanguage":"en","translations":{}}</json>' +
        '<projecttranslation langcode="de" langname="Deutsch"/></translations>')
      .replace(/<map [^>]*type="file"[^>]*>[\s\S]*?<\/map>|<map [^>]*type="file"[^>]*\/>/g, '');
    pages['/' + s + '/rich.xml'] = { body: xml, type: 'text/xml' };
    pages['/' + s + '/rich.html'] = { body: rich, type: 'text/html' };
  }
  server = await startServer(TOURS, pages);
  browsers = await visitorBrowsers();
  ({ desktop, phone } = browsers);
});

after(async () => {
  if (browsers) await browsers.close(server);
});

async function open(skin, { w, h, touch }) {
  const page = await (touch ? phone : desktop).context.newPage();
  await page.setViewportSize({ width: w, height: h });
  // On the page's own clock, so that the projection's second-long move is stepped.
  await timed(page);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + '/' + skin + '/visitor_' + w + '.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && document.querySelector('[data-hotspot="to_room"]'));
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await install(page);
  return { page, errors };
}

/* The dialog that opens from the info hotspot of the hall, which is turned into view first. */
async function openInfoHotspot(page, touch) {
  await page.evaluate(() => pano.setPanTiltFov(40, 5, 90));
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const box = await page.locator('[data-hotspot="info_hall"] [role="button"]').first().boundingBox();
  assert.ok(box, 'the info hotspot is on the page');
  await press(page, [box.x + box.width / 2, box.y + box.height / 2], touch);
  await waitFor(page, () => visitor.openPanels().length === 1);
  const [dialog] = await openPanels(page);
  return dialog;
}

for (const skin of skins.length ? skins : ['none']) {
  for (const size of SIZES) {
    const { w, h, touch } = size;
    nodeTest(skin + ' at ' + w + ' x ' + h + ': what the visitor meets', { skip }, async () => {
      const { page, errors } = await open(skin, size);
      const texts = await page.evaluate(() => visitor.texts());
      assert.ok(texts.includes('Entrance hall'), 'the node title shows: ' + texts.join(' | '));
      assert.deepEqual(await page.evaluate(() => visitor.placeholders()), [], 'no placeholder reaches the page');
      const marker = page.locator('[data-hotspot="to_room"] [role="button"]').first();
      assert.equal(await marker.getAttribute('aria-label'), 'Go to the room', 'the hotspot marker names where it goes');

      // Hovering or touching a node hotspot asks for no picture of its link.
      const mbox = await marker.boundingBox();
      if (!touch) {
        await page.mouse.move(mbox.x + mbox.width / 2, mbox.y + mbox.height / 2);
        await waitFor(page, () => [...document.querySelectorAll('[data-hotspot="to_room"] div')].some((d) =>
          d.textContent.trim() === 'Go to the room' && visitor.shown(d)));
        await page.mouse.move(2, h / 2);
      }

      // Controls for what the tour has: a floor plan, but no sound and one language.
      const shown = await page.evaluate(() => visitor.shownControls());
      assert.ok(!shown.includes('Sound on or off'), 'no sound button on a silent tour');
      assert.ok(!shown.includes('Language'), 'no language button on a tour of one language');
      if (await page.evaluate(() => !!visitor.control('Floor plan'))) assert.ok(shown.includes('Floor plan'), 'the floor-plan button shows');
      writeFileSync(join(artifactsDir(), 'visitor_' + skin + '_' + w + 'x' + h + '.png'), await page.screenshot());

      // Thumbnails: in their aspect, each with its node's title, the current one marked.
      if (shown.includes('All views')) {
        await pressControl(page, 'All views', touch);
        await waitShown(page, 'thumbnail_menu');
        await waitFor(page, () => [...document.querySelectorAll('#container div')].filter((d) => d.fhNodeId && d.fhSubElement)
          .every((d) => d.fhSubElement.complete && d.fhSubElement.naturalWidth > 0));
        const thumbs = await thumbnails(page);
        assert.equal(thumbs.length, 3, 'a thumbnail per node');
        for (const t of thumbs) {
          assert.ok(Math.abs(t.picture / t.box - 1) < 0.03, t.node + ': picture ' + t.picture.toFixed(3) + ' in a box of ' + t.box.toFixed(3));
          assert.equal(t.caption, TITLES[t.node], t.node + ' caption');
          assert.equal(t.label, TITLES[t.node], t.node + ' label');
          assert.equal(t.marked, t.node === 'hall', t.node + ' marked as current');
        }
        writeFileSync(join(artifactsDir(), 'visitor_' + skin + '_' + w + 'x' + h + '_thumbnails.png'), await page.screenshot());
        // One panel at a time: the node's information closes the menu.
        if (shown.includes('About this view')) {
          await pressControl(page, 'About this view', touch);
          await waitShown(page, 'thumbnail_menu', false);
          const open = await openPanels(page);
          assert.equal(open.length, 1, 'one panel open: ' + open.join(', '));
          await page.keyboard.press('Escape');
          await waitOpen(page, []);
        } else {
          await pressControl(page, 'All views', touch);
          await waitShown(page, 'thumbnail_menu', false);
        }
      }

      // The projection goes there and back.
      if (shown.includes('Change projection')) {
        const start = await page.evaluate(() => pano.getProjection());
        await pressControl(page, 'Change projection', touch);
        await stepUntil(page, (p) => pano.getProjection() !== p && !pano.projAnim, start);
        await pressControl(page, 'Change projection', touch);
        await stepUntil(page, (p) => pano.getProjection() === p && !pano.projAnim, start);
      }

      // Without WebXR there is no VR button to press.
      assert.equal(await page.evaluate(() => pano.hasVR()), false, 'the test browser has no WebXR');
      assert.ok(!shown.includes('Enter VR'), 'no VR button where VR cannot start');

      // A popup: its close button, a tap beside it and (on a desktop) Escape close it.
      let dialog = await openInfoHotspot(page, touch);
      writeFileSync(join(artifactsDir(), 'visitor_' + skin + '_' + w + 'x' + h + '_popup.png'), await page.screenshot());
      const words = (await page.evaluate(() => visitor.texts())).join(' | ');
      assert.ok(words.includes('About the hall') || words.includes('Entrance hall'), 'the popup says what it is about: ' + words);
      const close = await idCentre(page, dialog + '_close');
      if (close) {
        await press(page, close, touch, dialog + '_close');
        await waitOpen(page, []);
        dialog = await openInfoHotspot(page, touch);
      }
      await press(page, [4, h / 2], touch, 'popup_veil');
      await waitOpen(page, []);
      if (!touch) {
        await openInfoHotspot(page, touch);
        await page.keyboard.press('Escape');
        await waitOpen(page, []);
      }

      assert.deepEqual(strayRequests(server), [], 'no request failed');
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': the controls follow what the tour has', { skip }, async () => {
    const page = await desktop.context.newPage();
    await page.setViewportSize({ width: 1280, height: 720 });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(server.url + '/' + skin + '/rich.html');
    await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && document.querySelector('[data-hotspot="to_room"]'));
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    await install(page);
    assert.equal(await page.evaluate(() => pano.hasFloorplan()), false, 'the floor plan is gone');
    const shown = await page.evaluate(() => visitor.shownControls());
    const has = (label) => page.evaluate((l) => !!visitor.control(l), label);
    for (const label of ['Sound on or off', 'Language'])
      if (await has(label)) assert.ok(shown.includes(label), label + ' shows on a tour that has it');
    if (await has('Floor plan')) assert.ok(!shown.includes('Floor plan'), 'no floor-plan button without a floor plan');
    if (await has('Language')) {
      await pressControl(page, 'Language', false);
      await waitShown(page, 'language_menu');
      assert.ok((await page.evaluate(() => visitor.texts())).includes('Deutsch'), 'the menu lists the language');
    }
    writeFileSync(join(artifactsDir(), 'visitor_' + skin + '_rich.png'), await page.screenshot());
    // Every control stays clear of the others where some have stayed away.
    const boxes = await page.evaluate(() => [...document.querySelectorAll('#container [role="button"]')]
      .filter((b) => !b.closest('[data-hotspot]') && visitor.shown(b)).map((b) => b.getBoundingClientRect().toJSON()));
    for (const a of boxes)
      for (const b of boxes)
        if (a !== b) assert.ok(a.right <= b.x || b.right <= a.x || a.bottom <= b.y || b.bottom <= a.y, 'controls overlap');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

/* axe-core and the Nu HTML Checker on every skin: the page as the writer wrote it, and the live
   page at the start, with each panel its controls open, on a desktop and on a phone, in the
   project's language and in German (the translated tours). Any axe violation fails but the
   zoom rule of the viewport, whose page the tour keeps as it is asked to (no zoom by pinch: the
   player zooms). The Nu checker reads all pages in one run at the end. */
const MODULES_DIR = process.env.HALVORA_NODE_MODULES || '';
const AXE = join(MODULES_DIR, 'axe-core', 'axe.min.js');
const VNU = join(MODULES_DIR, 'vnu-jar', 'build', 'dist', 'vnu.jar');
const checkSkip = skip || (!(existsSync(AXE) && existsSync(VNU)) && 'needs axe-core and vnu-jar of the player\'s test tools');
const ALLOWED_AXE = new Set(['meta-viewport']);
const livePages = [];

async function axeViolations(page) {
  if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({ path: AXE });
  const found = await page.evaluate(async () => {
    const r = await axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => ({ id: v.id, nodes: v.nodes.map((n) => n.target.join(' ')).slice(0, 3) }));
  });
  return found.filter((v) => !ALLOWED_AXE.has(v.id));
}

for (const skin of skins.length ? skins : ['none']) {
  for (const size of SIZES) {
    const { w, h, touch } = size;
    nodeTest(skin + ' at ' + w + ' x ' + h + ': axe-core finds nothing at the start, in each panel and in German', { skip: checkSkip }, async () => {
      const page = await (touch ? phone : desktop).context.newPage();
      await page.setViewportSize({ width: w, height: h });
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await page.goto(server.url + '/translated/' + skin + '/index.html');
      await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && pano.hotspotLayer.points.length > 0);
      await page.evaluate(() => { for (const p of pano.hotspotLayer.points) p.wrapper.setAttribute('data-hotspot', p.h.id); });
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      if (w === SIZES[0].w) livePages.push([skin, await page.content()]);
      await install(page);
      const found = {};
      found.start = await axeViolations(page);
      // Each control that opens a panel, one after another, closed again by Escape or its control.
      const controls = await page.evaluate(() => visitor.shownControls());
      for (const label of controls) {
        const before = await openPanels(page);
        await pressControl(page, label, touch);
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        const now = await openPanels(page);
        if (now.length === before.length || JSON.stringify(now) === JSON.stringify(before)) continue;
        found[label] = await axeViolations(page);
        await page.keyboard.press('Escape');
        if ((await openPanels(page)).length && (await page.evaluate((l) => !!visitor.control(l) && visitor.shown(visitor.control(l)), label)))
          await pressControl(page, label, touch);
        await waitOpen(page, before).catch(() => {});
      }
      await page.evaluate(() => pano.setLanguage('de'));
      await waitFor(page, () => document.getElementById('container').getAttribute('lang') === 'de');
      found.german = await axeViolations(page);
      const bad = Object.entries(found).filter(([, v]) => v.length).map(([state, v]) => state + ': ' + JSON.stringify(v));
      assert.deepEqual(bad, []);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
}

nodeTest('the Nu HTML Checker finds no error in any skin\'s page, as written or live', { skip: checkSkip }, async () => {
  const dir = join(artifactsDir(), 'nu-pages');
  mkdirSync(dir, { recursive: true });
  const files = [];
  for (const skin of skins) files.push(join(TOURS, 'translated', skin, 'index.html'));
  for (const [skin, html] of livePages) {
    const f = join(dir, 'live_' + skin + '.html');
    writeFileSync(f, html);
    files.push(f);
  }
  const run = spawnSync('java', ['-jar', VNU, '--errors-only', '--format', 'json', ...files], { encoding: 'utf8', timeout: 240000 });
  assert.ok(run.status !== null, 'the checker ran: ' + run.error);
  const messages = JSON.parse(run.stderr || '{"messages":[]}').messages
    .map((m) => m.url.replace(/^.*\//, '') + ':' + (m.lastLine || '') + ' ' + m.message);
  assert.deepEqual(messages, []);
});
