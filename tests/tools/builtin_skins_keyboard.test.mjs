/* The built-in skins by keyboard, on long visits and inside other pages, in headless Chromium on
   the tours of halvora_builtin_skin_tours with a further hotspot in the hall, behind the visitor
   at pan -80. A hotspot reached by Tab off the view turns the view to it and nothing scrolls
   within the tour; over a hundred node switches the player's listeners and the page's heap
   stay flat; on a page with two tours and text the arrow keys turn only the tour pressed last
   and otherwise scroll the page; on the exported page, Back to the address without a fragment
   opens the start node; a node switch whose pictures are held back shows the loading sign until
   its view is complete; the gyroscope switch says whether it is on, and a hotspot title with
   markup is labelled with the text it shows; a tour whose German and Hebrew catalogues have no
   stored language maps offers both languages, and in Hebrew the tour says its language and
   direction and its texts read from the right; the floor plan is a named region whose pins are
   buttons named after their nodes that Tab reaches as one stop and the arrows move between
   and Enter presses, and the arrow keys move
   within the open Language menu; a 300-character title ends in an ellipsis on the screen, the
   phone's floor-plan sheet leaves the title bar free when the phone is held sideways, and a
   tour of one node offers no list of its views. Screenshots of each case are kept. */
import { test as nodeTest, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, pageHtml, waitFor, timed, stepUntil, artifactsDir } from '../../resources/player/test/support/harness.mjs';
import { install, pressControl, waitShown, visitorBrowsers, TAG_HOTSPOTS } from './visitor.mjs';

const TOURS = process.env.HALVORA_BUILTIN_SKIN_TOURS;
const skip = !(TOURS && existsSync(TOURS)) && 'needs the tours of halvora_builtin_skin_tours; run through CTest';
const skins = skip ? [] : readdirSync(TOURS).filter((d) => existsSync(join(TOURS, d, 'skin.js')) && !existsSync(join(TOURS, d, 'skin_vr.js'))).sort();
const PHONE_SKINS = ['material_dart', 'material_dusk'];
// What the heap may grow by over the switches: far less than the 0.9 MB that a hundred switches
// left behind when every hotspot's listeners stayed.
const HEAP_SLACK = 500e3;
let server, browsers, desktop, phone;
// The window of a case that reads only the tour's state: the software renderer's frames cost little there.
const SMALL = [320, 240];

/* The tour with an info hotspot off the view to the visitor's left in the hall: at pan -80 for a
   desktop, -50 for the narrower phone, where -80 is too far off to be drawn at all. */
function keysTour(xml, phone) {
  return xml.replace(/(<hotspot [^>]*id="info_hall"[^>]*\/>)/, '$1<hotspot description="Behind you" id="far_hall" pan="' + farPan(phone) +
    '" skinid="ht_info" target="" tilt="0" title="The far corner" url=""/>');
}
const farPan = (phone) => (phone ? -50 : -80);

/* A page of text holding two tours of 640 x 400, the first wearing the skin, taller than the window. */
function twoToursPage() {
  const words = '<p>' + 'A page about the house, with two tours in it. '.repeat(40) + '</p>';
  return '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="margin:0;font:16px sans-serif">' +
    '<script src="halvora_player.js"></script><script src="skin.js"></script>' +
    '<div id="container" style="width:640px;height:400px"></div>' + words +
    '<div id="second" style="width:640px;height:400px"></div>' + words.repeat(6) +
    '<script>pano=new halvoraPlayer("container");skin=new halvoraSkin(pano);pano.readConfigUrl("tour.xml");' +
    'pano2=new halvoraPlayer("second");pano2.readConfigUrl("tour.xml");</script></body></html>';
}

/* The hall's node hotspot titled with markup and a script, as a title pasted from a web page may be. */
const MARKED_TITLE = '<b>Go</b> to the <i>room</i><script>window.titleScriptRan = true</script>';
const xmlAttr = (t) => t.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
function markedTour(xml) {
  return xml.replace('title="Go to the room"', 'title="' + xmlAttr(MARKED_TITLE) + '"');
}

// A title of 300 characters, of words.
const LONG_TITLE = ('The entrance hall with its staircase, ' .repeat(9)).slice(0, 299) + '.';

const tagged = (html) => html.replace('skin=new halvoraSkin(pano);', 'skin=new halvoraSkin(pano);tagHotspots(skin);');

before(async () => {
  if (skip) return;
  const pages = {};
  for (const s of skins) {
    const xml = readFileSync(join(TOURS, s, 'tour.xml'), 'utf8');
    pages['/' + s + '/keys.xml'] = { body: keysTour(xml, PHONE_SKINS.includes(s)), type: 'text/xml' };
    pages['/' + s + '/marked.xml'] = { body: markedTour(xml), type: 'text/xml' };
    pages['/' + s + '/long.xml'] = { body: xml.replace('title="Entrance hall"', 'title="' + LONG_TITLE + '"'), type: 'text/xml' };
    pages['/' + s + '/one.xml'] = { body: xml.replace(/<panorama id="(room|yard)">[\s\S]*?<\/panorama>/g, ''), type: 'text/xml' };
    for (const [w, h] of [[1280, 720], [390, 844], [844, 390], SMALL]) {
      pages['/' + s + '/keys_' + w + '.html'] = { body: tagged(pageHtml({ skin: true, config: 'keys.xml', size: [w, h], beforeSkin: TAG_HOTSPOTS })),
        type: 'text/html' };
      for (const name of ['long', 'one'])
        pages['/' + s + '/' + name + '_' + w + '.html'] = { body: tagged(pageHtml({ skin: true, config: name + '.xml', size: [w, h], beforeSkin: TAG_HOTSPOTS })),
          type: 'text/html' };
      pages['/' + s + '/marked_' + w + '.html'] = { body: tagged(pageHtml({ skin: true, config: 'marked.xml', size: [w, h], beforeSkin: TAG_HOTSPOTS })),
        type: 'text/html' };
    }
  }
  for (const s of skins) pages['/' + s + '/two.html'] = { body: twoToursPage(), type: 'text/html' };
  for (const s of skins)
    for (const [w, h] of [[1280, 720], [390, 844]])
      pages['/translated/' + s + '/tr_' + w + '.html'] = { body: tagged(pageHtml({ skin: true, config: 'tour.xml', size: [w, h], beforeSkin: TAG_HOTSPOTS })),
        type: 'text/html' };
  // No case counts requests: a page opened again or a node visited again reads its files from the
  // browser's cache, as a visitor's browser does.
  server = await startServer(TOURS, pages, { cache: true });
  browsers = await visitorBrowsers();
  ({ desktop, phone } = browsers);
});

after(async () => {
  if (browsers) await browsers.close(server);
});

const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

/* A page of the skin at its size, on the test's clock when `clock`. */
async function open(skin, name = 'keys', size = null, clock = false) {
  const touch = PHONE_SKINS.includes(skin);
  const [w, h] = size || (touch ? [390, 844] : [1280, 720]);
  const page = await (touch ? phone : desktop).context.newPage();
  if (clock) await timed(page);
  await page.setViewportSize({ width: w, height: h });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + '/' + (name === 'tr' ? 'translated/' : '') + skin + '/' + name + '_' + w + '.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && document.querySelector('[data-hotspot="to_room"]'));
  await frames(page);
  await install(page);
  return { page, errors, w, h, touch };
}

const shot = async (page, name) => writeFileSync(join(artifactsDir(), 'keyboard_' + name + '.png'), await page.screenshot());

/* Presses Tab until the focus is inside the element the selector finds; false when it never gets there. */
async function tabTo(page, selector, most = 60) {
  for (let i = 0; i < most; i++) {
    await page.keyboard.press('Tab');
    if (await page.evaluate((s) => { const e = document.querySelector(s); return !!e && e.contains(document.activeElement); }, selector))
      return true;
  }
  return false;
}

/* Elements inside the tour that have scrolled, with their offsets. */
const scrolled = (page) => page.evaluate(() => [document.getElementById('container'), ...document.querySelectorAll('#container *')]
  .filter((e) => e.scrollLeft || e.scrollTop).map((e) => (e.fhId || e.className || e.tagName) + ' ' + e.scrollLeft + ',' + e.scrollTop));

/* Listeners the player holds, all events together. */
const listenerCount = (page) => page.evaluate(() => [...pano.listeners.values()].reduce((n, l) => n + l.length, 0));

/* The page's script heap in bytes after a full garbage collection. */
async function heapUsed(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  await cdp.detach();
  return usedSize;
}

/* The node on view complete and a frame drawn after it: what a slow machine still has
   loading would otherwise count as grown heap. */
async function settled(page) {
  await waitFor(page, () => pano._imagesReadyFired);
  await frames(page);
}

/* n node switches around the ring hall, room, yard, a frame drawn after each; n a multiple of
   three ends where it started. */
const switchNodes = (page, n) => page.evaluate(async (count) => {
  const ring = ['hall', 'room', 'yard'];
  for (let i = 0; i < count; i++) {
    const next = ring[(ring.indexOf(pano.getCurrentNode()) + 1) % 3];
    pano.openNext('{' + next + '}');
    if (pano.getCurrentNode() !== next) throw new Error('no switch to ' + next);
    await new Promise((r) => requestAnimationFrame(r));
  }
}, n);

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': Tab onto a hotspot off the view turns the view to it and moves no hotspot off its spot', { skip }, async () => {
    const { page, errors, w, h, touch } = await open(skin, 'keys', null, true);
    assert.ok(await tabTo(page, '[data-hotspot="far_hall"]'), 'Tab reaches the hotspot behind the visitor');
    assert.deepEqual(await scrolled(page), [], 'nothing in the tour scrolls');
    // The view turns on the page's time.
    await stepUntil(page, (far) => Math.abs(((pano.getPan() - far) % 360 + 540) % 360 - 180) < 1 && !pano.anim, farPan(touch));
    await frames(page);
    assert.deepEqual(await scrolled(page), [], 'nothing in the tour scrolls');
    const box = await page.evaluate(() => document.activeElement.getBoundingClientRect().toJSON());
    assert.ok(box && box.x >= 0 && box.y >= 0 && box.x + box.width <= w && box.y + box.height <= h, 'the hotspot is on the view: ' + JSON.stringify(box));
    await shot(page, skin + '_tab_far_hotspot');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': over a hundred node switches the listeners and the heap stay flat', { skip }, async () => {
    const { page, errors } = await open(skin, 'keys', SMALL);
    // A first round makes what every later visit to a node reuses.
    await switchNodes(page, 9);
    await settled(page);
    const listeners = await listenerCount(page), heap = await heapUsed(page);
    await switchNodes(page, 102);
    await settled(page);
    assert.equal(await listenerCount(page), listeners, 'as many listeners as before');
    const grown = (await heapUsed(page)) - heap;
    console.log(skin + ': heap grew by ' + grown + ' bytes');
    assert.ok(grown < HEAP_SLACK, 'the heap grew by ' + (grown / 1e6).toFixed(2) + ' MB');
    await shot(page, skin + '_after_switches');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

/* ArrowDown, and the page's scroll that it starts, to its end. */
async function scrollByKey(page) {
  await page.evaluate(() => { window.scrollEnded = false; window.addEventListener('scrollend', () => { window.scrollEnded = true; }, { once: true }); });
  await page.keyboard.press('ArrowDown');
  await waitFor(page, () => window.scrollEnded && window.scrollY > 0);
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': on a page with two tours the arrow keys turn the tour pressed last, else scroll the page', { skip }, async () => {
    const page = await desktop.context.newPage();
    await page.setViewportSize({ width: 1280, height: 720 });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(server.url + '/' + skin + '/two.html');
    await waitFor(page, () => window.pano2 && pano.getCurrentNode() === 'hall' && pano2.getCurrentNode() === 'hall');
    await frames(page);
    const pans = () => page.evaluate(() => [pano.getPan(), pano2.getPan()]);
    const start = await pans();

    // Nothing pressed yet: the page scrolls and both tours stay.
    await scrollByKey(page);
    await page.evaluate(() => window.scrollTo({ top: 0, behavior: 'instant' }));
    await waitFor(page, () => window.scrollY === 0);
    assert.deepEqual(await pans(), start, 'neither tour turns');

    // Pressed on its panorama, the first tour turns, the second stays.
    await page.mouse.click(560, 330);
    await page.keyboard.down('ArrowLeft');
    await waitFor(page, (p0) => pano.getPan() > p0 + 5, start[0]);
    await page.keyboard.up('ArrowLeft');
    assert.equal((await pans())[1], start[1], 'the second tour stays');
    assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page stays');
    await shot(page, skin + '_two_tours');

    // Pressed in the text beside them, the keys are the page's again.
    await page.mouse.click(900, 500);
    const turned = await pans();
    await scrollByKey(page);
    assert.deepEqual(await pans(), turned, 'neither tour turns');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': on the exported page, Back to the address without a fragment opens the start node', { skip }, async () => {
    const page = await desktop.context.newPage();
    await page.setViewportSize({ width: SMALL[0], height: SMALL[1] });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(server.url + '/' + skin + '/index.html');
    await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall');
    for (const node of ['room', 'yard']) {
      await page.evaluate((n) => { window.location.hash = n; }, node);
      await waitFor(page, (n) => pano.getCurrentNode() === n, node);
    }
    await page.evaluate(() => history.back());
    await waitFor(page, () => window.location.hash === '#room' && pano.getCurrentNode() === 'room');
    await page.evaluate(() => history.back());
    await waitFor(page, () => window.location.hash === '');
    await waitFor(page, () => pano.getCurrentNode() === 'hall');
    await page.evaluate(() => history.forward());
    await waitFor(page, () => pano.getCurrentNode() === 'room');
    await shot(page, skin + '_back_to_start');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': a node switch on a slow network shows the loading sign until the view is complete', { skip }, async () => {
    const touch = PHONE_SKINS.includes(skin);
    const [w, h] = touch ? [390, 844] : [1280, 720];
    const page = await timed(await (touch ? phone : desktop).context.newPage());
    await page.setViewportSize({ width: w, height: h });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // The room's pictures wait until the test lets them through.
    let release;
    const held = new Promise((r) => { release = r; });
    await page.route(/\/images\/room_/, async (route) => { await held; await route.continue(); });
    await page.goto(server.url + '/' + skin + '/keys_' + w + '.html');
    await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && pano._imagesReadyFired);
    const sign = () => page.evaluate(() => !!document.querySelector('#container .fhplayer_loading'));
    assert.equal(await sign(), false, 'no sign on the complete view');
    await page.evaluate(() => pano.openNext('{room}'));
    // The sign comes after a moment of the page's time.
    await stepUntil(page, () => !!document.querySelector('#container .fhplayer_loading'));
    await shot(page, skin + '_loading_node');
    release();
    await waitFor(page, () => pano.getCurrentNode() === 'room' && pano._imagesReadyFired);
    assert.equal(await sign(), false, 'the sign goes with the complete view');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': the gyroscope switch says whether it is on, and a hotspot title with markup is labelled with its text', { skip }, async () => {
    const { page, errors, touch } = await open(skin, 'marked');
    const labels = await page.evaluate(() => [...document.querySelectorAll('[data-hotspot="to_room"] [aria-label]')].map((e) => e.getAttribute('aria-label')));
    assert.ok(labels.length > 0, 'the hotspot has a label');
    for (const label of labels) assert.equal(label, 'Go to the room', 'the label holds the text shown');
    assert.equal(await page.evaluate(() => window.titleScriptRan === undefined), true, 'the title\'s script does not run');

    await page.evaluate(() => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha: 30, beta: 90, gamma: 0 })));
    await waitFor(page, () => pano.getGyroAvailable() && visitor.shownControls().includes('Gyroscope'));
    const pressed = () => page.evaluate(() => visitor.control('Gyroscope').getAttribute('aria-pressed'));
    await waitFor(page, () => visitor.control('Gyroscope').getAttribute('aria-pressed') === 'false');
    await pressControl(page, 'Gyroscope', touch);
    await waitFor(page, () => pano.getUseGyro() && visitor.control('Gyroscope').getAttribute('aria-pressed') === 'true');
    await shot(page, skin + '_gyroscope_on');
    await pressControl(page, 'Gyroscope', touch);
    await waitFor(page, () => !pano.getUseGyro());
    await waitFor(page, () => visitor.control('Gyroscope').getAttribute('aria-pressed') === 'false');
    assert.equal(await pressed(), 'false');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': catalogues without stored language maps are offered in the Language menu', { skip }, async (t) => {
    const { page, errors, touch } = await open(skin, 'tr');
    // Both catalogues' languages and the project's own, which a visitor comes back to.
    assert.deepEqual(await page.evaluate(() => pano.getProjectTranslations().map((l) => l.langCode)), ['en', 'de', 'he'],
      'the tour has both languages beside its own');
    if (!(await page.evaluate(() => !!visitor.control('Language')))) {
      await page.close();
      t.skip('the design has no Language control');
      return;
    }
    await waitFor(page, () => visitor.shownControls().includes('Language'));
    await pressControl(page, 'Language', touch);
    await waitShown(page, 'language_menu');
    const texts = await page.evaluate(() => visitor.texts());
    // Each language named in itself, plainly: the project's "en" is English, no region.
    for (const name of ['English', 'Deutsch', '\u05e2\u05d1\u05e8\u05d9\u05ea']) assert.ok(texts.includes(name), 'the menu lists ' + name + ': ' + texts.join(' | '));
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#container [role="menu"]')]
      .filter((m) => m.querySelector('[role="menuitemradio"]')).map((m) => m.getAttribute('aria-label'))), ['Language'],
    'the menu is named as its button');
    await shot(page, skin + '_languages');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': in Hebrew the tour says its language and direction and its texts read from the right', { skip }, async () => {
    const { page, errors } = await open(skin, 'tr');
    const HALL = '\u05d0\u05d5\u05dc\u05dd \u05d4\u05db\u05e0\u05d9\u05e1\u05d4';
    await page.evaluate(() => pano.setLanguage('he'));
    await waitFor(page, (t) => visitor.texts().includes(t), HALL);
    const seen = await page.evaluate((t) => {
      const c = document.getElementById('container');
      const boxes = [...document.querySelectorAll('#container div')].filter((d) => d.children.length === 0 && d.textContent.trim() === t &&
        visitor.shown(d));
      return { lang: c.getAttribute('lang'), dir: c.getAttribute('dir'), directions: boxes.map((d) => getComputedStyle(d).direction) };
    }, HALL);
    assert.equal(seen.lang, 'he', 'the tour says its language');
    assert.equal(seen.dir, 'rtl', 'the tour says its direction');
    assert.ok(seen.directions.length > 0 && seen.directions.every((d) => d === 'rtl'), 'the title reads from the right: ' + seen.directions.join(' '));
    await shot(page, skin + '_hebrew');
    await page.evaluate(() => pano.setLanguage('de'));
    await waitFor(page, () => document.getElementById('container').getAttribute('lang') === 'de' &&
      document.getElementById('container').getAttribute('dir') === 'ltr');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': the floor-plan pins are buttons by keyboard, and the arrows move in the open Language menu', { skip }, async () => {
    const { page, errors, touch } = await open(skin, 'tr');
    const has = (label) => page.evaluate((l) => !!visitor.control(l), label);
    if (await has('Floor plan')) {
      await waitFor(page, () => visitor.shownControls().includes('Floor plan'));
      await pressControl(page, 'Floor plan', touch);
      const pin = '#container img[role="button"][aria-label="Living room"]';
      await waitFor(page, (p) => { const e = document.querySelector(p); return !!e && visitor.shown(e); }, pin);
      assert.equal(await page.evaluate((p) => {
        const r = document.querySelector(p).closest('[role="region"]');
        return r && r.getAttribute('aria-label');
      }, pin), 'Floor plan', 'the pins sit in the named floor-plan region');
      // The plan is one Tab stop, the current node's pin; the arrows go on to the others.
      assert.ok(await tabTo(page, '#container img[role="button"][aria-label="Entrance hall"]'), 'Tab reaches the plan');
      await page.keyboard.press('ArrowRight');
      await waitFor(page, (p) => document.activeElement === document.querySelector(p), pin);
      await shot(page, skin + '_floorplan_pin_focused');
      await page.keyboard.press('Enter');
      await waitFor(page, () => pano.getCurrentNode() === 'room');
    }
    if (await has('Language')) {
      await waitFor(page, () => visitor.shownControls().includes('Language'));
      await page.evaluate(() => visitor.control('Language').focus());
      await page.keyboard.press('Enter');
      await waitShown(page, 'language_menu');
      const view = () => page.evaluate(() => [pano.getPan(), pano.getTilt()]);
      const before = await view();
      // A language's item is a radio item in its own language, checked while in use.
      const item = () => page.evaluate(() => {
        const a = document.activeElement;
        return a && a.closest('[role="menu"]') && a.getAttribute('role') === 'menuitemradio' ? a.textContent.trim() : null;
      });
      await page.keyboard.press('ArrowDown');
      await waitFor(page, () => document.activeElement && document.activeElement.getAttribute('role') === 'menuitemradio');
      const first = await item();
      await page.keyboard.press('ArrowDown');
      await waitFor(page, (f) => document.activeElement && document.activeElement.getAttribute('role') === 'menuitemradio' &&
        document.activeElement.textContent.trim() !== f, first);
      const marks = await page.evaluate(() => [...document.querySelectorAll('#container [role="menu"] [role="menuitemradio"]')]
        .filter((e) => visitor.shown(e)).map((e) => [e.textContent.trim(), e.closest('[lang]').getAttribute('lang'), e.getAttribute('aria-checked')]));
      assert.deepEqual(marks.map(([, lang, checked]) => [lang, checked]), [['en', 'true'], ['de', 'false'], ['he', 'false']],
        'each item in its language, the one in use checked: ' + JSON.stringify(marks));
      const second = await item();
      await frames(page);
      assert.deepEqual(await view(), before, 'the arrows leave the panorama alone');
      await shot(page, skin + '_language_menu_by_keys');
      const language = await page.evaluate(() => pano.getLanguage());
      await page.keyboard.press('Enter');
      await waitFor(page, (l) => pano.getLanguage() !== l, language);
      assert.ok(first && second, 'the arrows went through the items: ' + first + ', ' + second);
      // The choice closes the menu and the focus goes back to the Language button.
      await waitFor(page, () => document.activeElement === visitor.control('Language'));
      await page.keyboard.press('Enter');
      await waitShown(page, 'language_menu');
      const checked = await page.evaluate(() => [...document.querySelectorAll('#container [role="menu"] [role="menuitemradio"]')]
        .filter((e) => e.getAttribute('aria-checked') === 'true').map((e) => e.closest('[lang]').getAttribute('lang')));
      assert.deepEqual(checked, [await page.evaluate(() => pano.getLanguage())], 'the language chosen is the one checked');
    }
    assert.deepEqual(errors, []);
    await page.close();
  });
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': a 300-character title ends in an ellipsis on the screen', { skip }, async () => {
    const { page, errors, w } = await open(skin, 'long');
    await waitFor(page, () => visitor.byId('node_title').some((e) => visitor.shown(e)));
    const title = await page.evaluate(() => {
      const box = [...document.querySelectorAll('#container div')].find((d) => d.children.length === 0 && visitor.shown(d) &&
        d.textContent.startsWith('The entrance hall with its staircase'));
      const r = box.getBoundingClientRect();
      return { left: r.left, right: r.right, overflow: getComputedStyle(box).textOverflow, cut: box.scrollWidth > box.clientWidth };
    });
    assert.ok(title.left >= 0 && title.right <= w, 'the title stays on the screen: ' + title.left + ' to ' + title.right);
    assert.equal(title.overflow, 'ellipsis', 'the title ends in an ellipsis');
    assert.ok(title.cut, 'the title is cut');
    await shot(page, skin + '_long_title');
    assert.deepEqual(errors, []);
    await page.close();
  });

  nodeTest(skin + ': a tour of one node offers no list of its views', { skip }, async () => {
    const { page, errors } = await open(skin, 'one');
    assert.equal(await page.evaluate(() => pano.getNodesCount()), 1);
    await frames(page);
    assert.ok(!(await page.evaluate(() => visitor.shownControls())).includes('All views'), 'no "All views"');
    await shot(page, skin + '_one_node');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

for (const skin of PHONE_SKINS.filter((s) => skins.includes(s))) {
  nodeTest(skin + ': held sideways at 844 x 390 the floor-plan sheet leaves the title bar free', { skip }, async () => {
    const { page, errors, touch } = await open(skin, 'keys', [844, 390]);
    await waitFor(page, () => visitor.shownControls().includes('Floor plan'));
    await pressControl(page, 'Floor plan', touch);
    await waitShown(page, 'map_panel');
    await frames(page);
    const [sheet, bar] = await page.evaluate(() => ['map_panel', 'title_bar'].map((id) =>
      visitor.byId(id).find((e) => visitor.shown(e)).getBoundingClientRect().toJSON()));
    assert.ok(sheet.top >= bar.bottom - 0.5, 'the sheet (from ' + sheet.top + ') stays below the title bar (to ' + bar.bottom + ')');
    await shot(page, skin + '_floorplan_sideways');
    assert.deepEqual(errors, []);
    await page.close();
  });
}
