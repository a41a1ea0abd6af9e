/* The built-in skins by any road a visitor takes, in headless Chromium on the tours of
   halvora_builtin_skin_tours: a link whose fragment is malformed, cut or overlong opens the
   tour (on the exported page of every tour, the VR skins' too), and so does setting one on a
   running tour; every hotspot of the node, in whatever direction it lies, is a named button in
   the accessibility tree that Tab reaches, and focusing it turns the view to it; every switch
   of a skin says whether it is on before and after Enter and Space; the exported page states
   the project's language and follows a switch of it; a hotspot to a node the tour lacks is
   unavailable to a screen reader; with less motion asked for the tour opens at its start view
   and does not turn by itself until the visitor starts it; a page out of sight pauses its
   sound and the turning and resumes them as they were; a floor-plan pin at any edge or corner
   of the plan is whole and clickable; on a desktop, two phones and at 200 % zoom every panel
   of long texts fits the window and scrolls to its last line by wheel or touch and by keys.
   Screenshots of each case are kept. */
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, pageHtml, waitFor, timed, step, stepUntil, stepFrames, untilOnTime, artifactsDir } from '../../resources/player/test/support/harness.mjs';
import { install, visitorBrowsers, bigTour, TAG_HOTSPOTS } from './visitor.mjs';

const TOURS = process.env.HALVORA_BUILTIN_SKIN_TOURS;
const skip = !(TOURS && existsSync(TOURS)) && 'needs the tours of halvora_builtin_skin_tours; run through CTest';
// CTest runs the table in shards ("k/n": every n-th case from the k-th, in the order they are
// written), so a small machine runs its parts side by side and no part nears the time limit.
// The cases are written kind by kind, so each shard has its share of every kind and the shards
// take about as long, whatever a kind of case costs and however many tours have it.
const [shard, shards] = (process.env.HALVORA_TEST_SHARD || '0/1').split('/').map(Number);
let written = 0;
const nodeTest = (...args) => (written++ % shards === shard ? test(...args) : undefined);
const tours = skip ? [] : readdirSync(TOURS).filter((d) => existsSync(join(TOURS, d, 'skin.js'))).sort();
// The VR skins' tours wear the first skin as their tour skin; in the browser they are that skin.
const skins = tours.filter((d) => !existsSync(join(TOURS, d, 'skin_vr.js')));
const PHONE_SKINS = ['material_dart', 'material_dusk'];
let server, browsers, desktop, phone;

/* Fragments of a link to the exported page and the node each opens. */
const FRAGMENTS = [
  ['a cut UTF-8 escape', '%E0%A4%A', 'hall'],
  ['a lone percent sign', '%', 'hall'],
  ['a percent sign in a shared view', 'room,0,0,100%', 'room'],
  ['an escape of no hex digits', 'room%zz', 'hall'],
  ['a very long fragment', 'x'.repeat(30000), 'hall'],
  ['a very long view', 'room,' + '9'.repeat(5000) + ',1', 'room'],
  ['control characters', '%00%01%1F%7F', 'hall'],
  ['a node with a control character', 'room%0A', 'hall'],
  ['every field empty', 'room,,,,', 'room'],
  ['no node, only commas', ',,,,', 'hall'],
  ['non-numeric fields', 'room,left,up,wide,flat', 'room'],
  ['numbers out of range', 'room,1e999,-1e999,NaN,Infinity', 'room'],
  ['an escaped node name', '%72%6F%6F%6D', 'room'],
];

/* Hotspots added to the hall, each in one direction from the start view (pan 0, tilt 0). */
const DIRECTIONS = [
  ['dir_p0', 0, 30], ['dir_p90', 90, 0], ['dir_p135', 135, 0], ['dir_p180', 180, 0], ['dir_p270', 270, 0],
  ['dir_t80', 20, 80], ['dir_tm80', -20, -80],
];
const dirTitle = (id) => 'Way ' + id.slice(4);
function directionsTour(xml) {
  const more = DIRECTIONS.map(([id, pan, tilt]) => '<hotspot description="" id="' + id + '" pan="' + pan + '" skinid="ht_node" target="" tilt="' +
    tilt + '" title="' + dirTitle(id) + '" url="{yard}"/>').join('');
  return xml.replace(/(<hotspot [^>]*id="info_hall"[^>]*\/>)/, '$1' + more);
}

/* A looping tone of a second. */
function tone() {
  const rate = 8000, n = rate;
  const b = Buffer.alloc(44 + n * 2);
  b.write('RIFF', 0); b.writeUInt32LE(36 + n * 2, 4); b.write('WAVE', 8); b.write('fmt ', 12); b.writeUInt32LE(16, 16);
  b.writeUInt16LE(1, 20); b.writeUInt16LE(1, 22); b.writeUInt32LE(rate, 24); b.writeUInt32LE(rate * 2, 28); b.writeUInt16LE(2, 32);
  b.writeUInt16LE(16, 34); b.write('data', 36); b.writeUInt32LE(n * 2, 40);
  for (let i = 0; i < n; i++) b.writeInt16LE(Math.round(2000 * Math.sin(2 * Math.PI * 440 * i / rate)), 44 + i * 2);
  return b;
}
/* The tour with a looping sound in every node, so the sound switch shows. */
const soundTour = (xml) => xml.replace(/<media\/>/g, '<media><sound id="tone" url="tone.wav" loop="0" level="1"/></media>');
/* The hall's onward hotspot leads to a node the tour lacks. */
const nowhereTour = (xml) => xml.replace('url="{room}"', 'url="{nosuch}"');

/* The big tour with eight of its nodes on the plan's edges and corners (in percent of it). */
const EDGES = [['top left', 0, 0], ['top', 50, 0], ['top right', 100, 0], ['right', 100, 50], ['bottom right', 100, 100],
  ['bottom', 50, 100], ['bottom left', 0, 100], ['left', 0, 50]];
const edgeTitle = (i) => 'View ' + (4 + i);
function edgesTour(xml) {
  let out = bigTour(xml);
  EDGES.forEach(([, x, y], i) => {
    out = out.replace(new RegExp('(<panorama id="node' + (4 + i) + '">[\\s\\S]*?)x_floorplan_percent="[^"]*"([^>]*)y_floorplan_percent="[^"]*"'),
      '$1x_floorplan_percent="' + x + '"$2y_floorplan_percent="' + y + '"');
  });
  return out;
}

/* The tour with texts longer than any panel: the hall's title and description and its info
   hotspot's words, each ending in a word of its own, so the last line is known. */
const LONG_WORDS = (what, n) => Array.from({ length: n }, (_, i) => what + i).join(' ') + ' LASTWORD';
const longTour = (xml) => xml.replace(/(<panorama id="hall">[\s\S]*?)title="Entrance hall"/, '$1title="' + LONG_WORDS('title', 14) + '"')
  .replace('description="The hall of the test tour"', 'description="' + LONG_WORDS('about', 190) + '"')
  .replace('description="Some words on the hall"', 'description="' + LONG_WORDS('word', 190) + '"');
/* The window sizes of the long texts: a desktop, two phones, and the desktop at 200 % zoom
   (half as many CSS pixels, each drawn by two device pixels). */
const SIZES = [['desktop', 1280, 720, 1], ['phone', 390, 844, 1], ['small phone', 320, 568, 1], ['200 % zoom', 640, 360, 2]];
// The window of a case that reads only the tour's state and the page's texts: the software
// renderer's frames cost little there.
const SMALL = [320, 240];

const tagged = (html) => html.replace('skin=new halvoraSkin(pano);', 'skin=new halvoraSkin(pano);tagHotspots(skin);');

before(async () => {
  if (skip) return;
  const pages = {};
  const wav = tone();
  for (const s of skins) {
    const xml = readFileSync(join(TOURS, s, 'tour.xml'), 'utf8');
    pages['/' + s + '/directions.xml'] = { body: directionsTour(xml), type: 'text/xml' };
    pages['/' + s + '/sound.xml'] = { body: soundTour(xml), type: 'text/xml' };
    pages['/' + s + '/nowhere.xml'] = { body: nowhereTour(xml), type: 'text/xml' };
    pages['/' + s + '/motion.xml'] = { body: motionTour(xml), type: 'text/xml' };
    pages['/' + s + '/big.xml'] = { body: bigTour(xml), type: 'text/xml' };
    pages['/' + s + '/edges.xml'] = { body: edgesTour(xml), type: 'text/xml' };
    pages['/' + s + '/long.xml'] = { body: longTour(xml), type: 'text/xml' };
    for (const [, w, h] of SIZES)
      pages['/' + s + '/long_' + w + 'x' + h + '.html'] = { body: tagged(pageHtml({ skin: true, config: 'long.xml', size: [w, h], beforeSkin: TAG_HOTSPOTS })),
        type: 'text/html' };
    pages['/' + s + '/tone.wav'] = { body: wav, type: 'audio/wav' };
    for (const [w, h] of [[1280, 720], [390, 844], SMALL]) {
      pages['/translated/' + s + '/tr_' + w + '.html'] = { body: tagged(pageHtml({ skin: true, config: 'tour.xml', size: [w, h], beforeSkin: TAG_HOTSPOTS })),
        type: 'text/html' };
      for (const name of ['directions', 'sound', 'nowhere', 'motion', 'tour', 'big', 'edges'])
        pages['/' + s + '/' + name + '_' + w + '.html'] = { body: tagged(pageHtml({ skin: true, config: name + '.xml', size: [w, h], beforeSkin: TAG_HOTSPOTS })),
          type: 'text/html' };
    }
  }
  // No case counts requests: a page opened again or a node visited again reads its files from the
  // browser's cache, as a visitor's browser does.
  server = await startServer(TOURS, pages, { cache: true });
  browsers = await visitorBrowsers();
  ({ desktop, phone } = browsers);
});

after(async () => {
  if (browsers) await browsers.close(server);
});

const frames = (page, n = 2) => page.evaluate((k) => new Promise((r) => {
  const step = () => (k-- <= 0 ? r() : requestAnimationFrame(step));
  step();
}), n);
const shot = async (page, name) => writeFileSync(join(artifactsDir(), 'roads_' + name + '.png'), await page.screenshot());

/* A new page of the skin's browser at its size: the phone's for the phone skins, or `size`; on
   the test's clock when `clock`. */
async function newPage(skin, size = null, clock = false) {
  const touch = PHONE_SKINS.includes(skin);
  const [w, h] = size || (touch ? [390, 844] : [1280, 720]);
  const page = await (touch ? phone : desktop).context.newPage();
  if (clock) await timed(page);
  await page.setViewportSize({ width: w, height: h });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  return { page, errors, w, h, touch };
}

async function open(skin, name, clock = false) {
  const opened = await newPage(skin, null, clock);
  await opened.page.goto(server.url + '/' + skin + '/' + name + '_' + opened.w + '.html');
  await waitFor(opened.page, () => window.pano && pano.getCurrentNode() === 'hall' && document.querySelector('[data-hotspot]'));
  await frames(opened.page);
  await install(opened.page);
  return opened;
}

/* Presses Tab until the focus is inside the element the selector finds; false when it never gets there. */
async function tabTo(page, selector, most = 80) {
  for (let i = 0; i < most; i++) {
    await page.keyboard.press('Tab');
    if (await page.evaluate((s) => { const e = document.querySelector(s); return !!e && e.contains(document.activeElement); }, selector))
      return true;
  }
  return false;
}

/* The names of the buttons in the page's accessibility tree, as a screen reader meets them. */
async function axButtons(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes.filter((n) => !n.ignored && n.role && n.role.value === 'button').map((n) => ({
    name: n.name ? String(n.name.value) : '',
    disabled: (n.properties || []).some((p) => p.name === 'disabled' && p.value && p.value.value === true),
  }));
}

// ---- links of any form -------------------------------------------------------------------

for (const tour of tours.length ? tours : ['none']) {
  nodeTest(tour + ': a link with a malformed, cut or overlong fragment opens the tour', { skip }, async () => {
    const { page, errors } = await newPage(tour, SMALL);
    const failed = [];
    for (const [what, fragment, node] of FRAGMENTS) {
      await page.goto('about:blank');
      await page.goto(server.url + '/' + tour + '/index.html#' + fragment);
      try {
        await waitFor(page, (n) => window.pano && pano.getCurrentNode() === n, node, 10000);
      } catch (e) {
        failed.push(what + ': ' + (await page.evaluate(() => (window.pano ? 'at "' + pano.getCurrentNode() + '"' : 'no player') +
          ', the page shows "' + document.getElementById('container').innerText.trim().slice(0, 40) + '"')));
        continue;
      }
      const view = await page.evaluate(() => [pano.getPan(), pano.getTilt(), pano.getFov()]);
      if (!view.every(Number.isFinite)) failed.push(what + ': the view is ' + view.join(','));
    }
    assert.deepEqual(failed, [], 'every link opens the tour');
    assert.deepEqual(errors, [], 'no script error');
    await shot(page, tour + '_fragment');
    await page.close();
  });

  nodeTest(tour + ': a malformed fragment set on a running tour is ignored', { skip }, async () => {
    const { page, errors } = await newPage(tour, SMALL);
    await page.goto(server.url + '/' + tour + '/index.html');
    await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall');
    for (const [what, fragment, node] of FRAGMENTS) {
      // From the yard, so a fragment that names a node is seen to open it.
      await page.evaluate(() => { window.location.hash = 'yard'; });
      await waitFor(page, () => pano.getCurrentNode() === 'yard');
      await page.evaluate((f) => { window.location.hash = f; }, fragment);
      await frames(page, 4);
      const want = node === 'hall' ? 'yard' : node;
      await waitFor(page, (n) => pano.getCurrentNode() === n, want).catch(() => {});
      assert.equal(await page.evaluate(() => pano.getCurrentNode()), want, what);
    }
    assert.deepEqual(errors, [], 'no script error');
    await page.close();
  });
}

// ---- hotspots in every direction ---------------------------------------------------------

for (const skin of skins.length ? skins : ['none']) {
  for (const [id, pan, tilt] of DIRECTIONS) {
    nodeTest(skin + ': the hotspot at pan ' + pan + ', tilt ' + tilt + ' is a named button Tab reaches, and focus turns the view to it', { skip }, async () => {
      const { page, errors, w, h } = await open(skin, 'directions', true);
      const name = dirTitle(id);
      await waitFor(page, (i) => !!document.querySelector('[data-hotspot="' + i + '"]'), id);
      const names = (await axButtons(page)).map((b) => b.name);
      assert.ok(names.includes(name), 'the tree names "' + name + '": ' + names.join(' | '));
      assert.ok(await tabTo(page, '[data-hotspot="' + id + '"]'), 'Tab reaches "' + name + '"');
      // The view turns to it on the page's time.
      await stepUntil(page, ([vw, vh]) => {
        const a = document.activeElement;
        if (!a || !visitor.shown(a)) return false;
        const r = a.getBoundingClientRect();
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= vw && r.y + r.height <= vh && !pano.camera.anim;
      }, [w, h]).catch(() => {});
      const seen = await page.evaluate(() => {
        const a = document.activeElement;
        return { shown: visitor.shown(a), box: a.getBoundingClientRect().toJSON(), view: [pano.getPan(), pano.getTilt(), pano.getFov()] };
      });
      assert.ok(seen.shown && seen.box.x >= 0 && seen.box.y >= 0 && seen.box.right <= w && seen.box.bottom <= h,
        'the focused hotspot is on the view: ' + JSON.stringify(seen));
      await shot(page, skin + '_focus_' + id);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
}

// ---- popups -------------------------------------------------------------------------------

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': an info popup takes the focus, holds Tab, closes from its Close button and gives the focus back', { skip }, async () => {
    const { page, errors } = await open(skin, 'tour');
    assert.ok(await tabTo(page, '[data-hotspot="info_hall"]'), 'Tab reaches the info hotspot');
    await page.keyboard.press('Enter');
    const inDialog = () => page.evaluate(() => {
      const d = [...document.querySelectorAll('#container [role="dialog"]')].find((x) => visitor.shown(x));
      return d ? { id: d.fhId, modal: d.getAttribute('aria-modal'), focused: d.contains(document.activeElement),
        label: document.activeElement.getAttribute('aria-label') } : null;
    });
    await waitFor(page, () => [...document.querySelectorAll('#container [role="dialog"]')].some((d) => visitor.shown(d) && d.contains(document.activeElement)));
    const opened = await inDialog();
    assert.equal(opened.modal, 'true', 'the popup is modal');
    await shot(page, skin + '_popup_focus');
    let close = opened.label === 'Close';
    for (let i = 0; i < 12; i++) {
      await page.keyboard.press('Tab');
      const now = await inDialog();
      assert.ok(now && now.id === opened.id && now.focused, 'Tab ' + (i + 1) + ' stays in the popup: ' + JSON.stringify(now));
      close = close || now.label === 'Close';
    }
    assert.ok(close, 'the popup has a Close button that Tab reaches');
    for (let i = 0; i < 12 && (await inDialog()).label !== 'Close'; i++) await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Enter');
    await waitFor(page, () => ![...document.querySelectorAll('#container [role="dialog"]')].some((d) => visitor.shown(d)));
    await waitFor(page, () => !!document.activeElement.closest('[data-hotspot="info_hall"]'));
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// ---- pinches --------------------------------------------------------------------------------

/* Two fingers from a and b spreading apart by `by` pixels each, in steps, through the browser's
   own touch input. */
async function pinch(page, a, b, by) {
  const cdp = await page.context().newCDPSession(page);
  const points = (k) => [{ x: a[0] - k, y: a[1], id: 1 }, { x: b[0] + k, y: b[1], id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [points(0)[0]] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(0) });
  for (let i = 1; i <= 10; i++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(by * i / 10) });
    await frames(page, 1);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

for (const skin of skins.length ? skins : ['none']) {
  for (const [where, first, second] of [['on the panorama', 'pano', 'pano'], ['first on a hotspot', 'hotspot', 'pano'],
    ['second on a hotspot', 'pano', 'hotspot']]) {
    nodeTest(skin + ': a pinch whose fingers start ' + where + ' zooms, and a tap on the hotspot opens it', { skip }, async () => {
      const touch = PHONE_SKINS.includes(skin);
      const [w, h] = touch ? [390, 844] : [1280, 720];
      const page = await phone.context.newPage();
      await page.setViewportSize({ width: w, height: h });
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await page.goto(server.url + '/' + skin + '/tour_' + w + '.html');
      await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && document.querySelector('[data-hotspot="to_room"] [role="button"]'));
      await frames(page, 3);
      await install(page);
      const spot = await page.evaluate(() => {
        const r = document.querySelector('[data-hotspot="to_room"] [role="button"]').getBoundingClientRect();
        return [r.x + r.width / 2, r.y + r.height / 2];
      });
      // The panorama beside the hotspot, clear of the skin's bars.
      const left = [spot[0] - 60, spot[1] + 70], right = [spot[0] + 60, spot[1] + 70];
      const a = first === 'hotspot' ? spot : left, b = second === 'hotspot' ? spot : right;
      const fov = await page.evaluate(() => pano.getFov());
      const view = await page.evaluate(() => [pano.getPan(), pano.getTilt()]);
      await pinch(page, a, b, 60);
      await frames(page, 3);
      const after = await page.evaluate(() => [pano.getFov(), pano.getPan(), pano.getTilt(), pano.getCurrentNode()]);
      assert.ok(after[0] < fov - 5, 'the view zooms in: ' + fov + ' to ' + after[0]);
      assert.ok(Math.abs(after[1] - view[0]) < 3 && Math.abs(after[2] - view[1]) < 3, 'the view does not turn: ' + after.slice(1, 3).join(','));
      assert.equal(after[3], 'hall', 'the pinch opens nothing');
      await shot(page, skin + '_pinch_' + first + '_' + second);
      // A tap on the hotspot still follows it.
      const now = await page.evaluate(() => {
        const r = document.querySelector('[data-hotspot="to_room"] [role="button"]').getBoundingClientRect();
        return [r.x + r.width / 2, r.y + r.height / 2];
      });
      await page.touchscreen.tap(now[0], now[1]);
      await waitFor(page, () => pano.getCurrentNode() === 'room');
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
}

// ---- keys in menus and on the plan ----------------------------------------------------------

const focusedText = (page) => page.evaluate(() => (document.activeElement.getAttribute('aria-label') || document.activeElement.textContent).trim());

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': Home and End go to the ends of "All views"; the floor plan, named by its title, of 40 pins is one Tab stop the arrows move in', { skip }, async (t) => {
    const { page, errors } = await open(skin, 'big');
    const has = (label) => page.evaluate((l) => visitor.shownControls().includes(l), label);
    if (!(await has('All views')) && !(await has('Floor plan'))) {
      await page.close();
      t.skip('the design has neither "All views" nor "Floor plan"');
      return;
    }
    if (await has('All views')) {
      await page.evaluate(() => visitor.control('All views').focus());
      await page.keyboard.press('Enter');
      await waitFor(page, () => [...document.querySelectorAll('#container [role="menu"]')].some((m) => visitor.shown(m)));
      const items = await page.evaluate(() => {
        const m = [...document.querySelectorAll('#container [role="menu"]')].find((x) => visitor.shown(x));
        return [...m.querySelectorAll('[tabindex]')].filter((e) => e.tabIndex >= 0 && visitor.shown(e)).length;
      });
      assert.ok(items >= 40, 'the menu lists the views: ' + items);
      await page.keyboard.press('ArrowDown');
      const first = await focusedText(page);
      await page.keyboard.press('End');
      const last = await focusedText(page);
      assert.notEqual(last, first, 'End goes to the last view');
      assert.equal(last, 'View 40', 'End goes to the last view');
      await page.keyboard.press('Home');
      assert.equal(await focusedText(page), first, 'Home goes back to the first');
      await page.keyboard.press('Escape');
    }
    if (await has('Floor plan')) {
      await page.evaluate(() => visitor.control('Floor plan').click());
      const pins = '#container [role="region"] img[role="button"]';
      await waitFor(page, (p) => document.querySelectorAll(p).length >= 40 && visitor.shown(document.querySelector(p)), pins);
      assert.equal(await page.evaluate((p) => [...document.querySelectorAll(p)].filter((e) => e.tabIndex >= 0).length, pins), 1,
        'one pin is a Tab stop');
      assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#container [role="region"] img')]
        .filter((i) => /maptiles/.test(i.src)).map((i) => i.alt)), ['Ground floor'], 'the plan\'s picture carries its title');
      // The default pin (32 x 44, its tip at row 41) keeps its proportions and its tip marks the node's point (x 150, y 200 of 800 x 400).
      const pin = await page.evaluate(() => {
        const hall = document.querySelector('#container [role="region"] img[role="button"][aria-label="Entrance hall"]');
        const plan = [...document.querySelectorAll('#container [role="region"] img')].find((i) => /maptiles/.test(i.src)).getBoundingClientRect();
        const r = hall.getBoundingClientRect();
        return { aspect: r.width / r.height, natural: hall.naturalWidth / hall.naturalHeight,
          tip: [r.left + r.width / 2 - plan.left, r.top + r.height * 41 / 44 - plan.top], point: [plan.width * 150 / 800, plan.height * 200 / 400] };
      });
      assert.ok(Math.abs(pin.aspect - pin.natural) < 0.01, 'the pin keeps its proportions: ' + JSON.stringify(pin));
      assert.ok(Math.abs(pin.tip[0] - pin.point[0]) < 0.6 && Math.abs(pin.tip[1] - pin.point[1]) < 0.6, 'the tip marks the point: ' + JSON.stringify(pin));
      assert.ok(await tabTo(page, pins + '[tabindex="0"]'), 'Tab reaches the plan');
      assert.equal(await focusedText(page), 'Entrance hall', 'at the current node\'s pin');
      await page.keyboard.press('ArrowRight');
      assert.equal(await focusedText(page), 'Living room');
      await page.keyboard.press('End');
      assert.equal(await focusedText(page), 'View 40');
      await page.keyboard.press('Home');
      assert.equal(await focusedText(page), 'Entrance hall');
      assert.equal(await page.evaluate((p) => [...document.querySelectorAll(p)].filter((e) => e.tabIndex >= 0).length, pins), 1,
        'still one Tab stop');
      await shot(page, skin + '_plan_one_stop');
    }
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// ---- pins at the plan's edges ---------------------------------------------------------------

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': a floor-plan pin at each edge and corner of the plan is whole and clickable, and the plan\'s box cuts no radar', { skip }, async (t) => {
    const { page, errors } = await open(skin, 'edges');
    if (!(await page.evaluate(() => visitor.shownControls().includes('Floor plan')))) {
      await page.close();
      t.skip('the design has no "Floor plan"');
      return;
    }
    // The current node at the plan's top edge, so its radar reaches past the plan.
    await page.evaluate(() => pano.openNext('{node5}'));
    await waitFor(page, () => pano.getCurrentNode() === 'node5');
    await page.evaluate(() => visitor.control('Floor plan').click());
    const pins = '#container [role="region"] img[role="button"]';
    await waitFor(page, (p) => document.querySelectorAll(p).length >= 40 && visitor.shown(document.querySelector(p)), pins);
    // Until the panel stands still.
    await waitFor(page, (p) => {
      const r = JSON.stringify(document.querySelector(p).getBoundingClientRect());
      const same = window.lastPinBox === r;
      window.lastPinBox = r;
      return same;
    }, pins);
    await frames(page, 4);
    const seen = await page.evaluate(([p, titles]) => {
      // The part of the page an element's ancestors let show: the viewport cut by every box that clips.
      const shownArea = (e) => {
        const a = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
        for (let up = e.parentElement; up; up = up.parentElement) {
          const cs = getComputedStyle(up);
          if (cs.overflowX === 'visible' && cs.overflowY === 'visible') continue;
          const r = up.getBoundingClientRect();
          a.left = Math.max(a.left, r.left); a.top = Math.max(a.top, r.top);
          a.right = Math.min(a.right, r.right); a.bottom = Math.min(a.bottom, r.bottom);
        }
        return a;
      };
      const out = {};
      for (const title of titles) {
        const pin = [...document.querySelectorAll(p)].find((e) => e.getAttribute('aria-label') === title);
        if (!pin) { out[title] = 'no pin'; continue; }
        const r = pin.getBoundingClientRect(), a = shownArea(pin);
        const whole = r.left >= a.left - 0.5 && r.top >= a.top - 0.5 && r.right <= a.right + 0.5 && r.bottom <= a.bottom + 0.5;
        const tip = [r.left + r.width / 2, r.top + r.height * 41 / 44], head = [r.left + r.width / 2, r.top + r.height * 0.3];
        const hits = [tip, head].every(([x, y]) => document.elementFromPoint(x, y) === pin);
        if (!whole || !hits) out[title] = { whole, hits, pin: r.toJSON(), shown: a };
      }
      // The radar: the first box that clips it holds the whole pin room around the plan.
      const svg = document.querySelector('#container [role="region"] svg');
      const plan = [...document.querySelectorAll('#container [role="region"] img')].find((i) => /maptiles/.test(i.src)).getBoundingClientRect();
      let clip = null;
      for (let up = svg && svg.parentElement; up && !clip; up = up.parentElement) {
        const cs = getComputedStyle(up);
        if (cs.overflowX !== 'visible' || cs.overflowY !== 'visible') clip = up.getBoundingClientRect();
      }
      const radar = !!svg && !!clip && clip.top <= plan.top - 40 && clip.left <= plan.left - 15 && clip.right >= plan.right + 15;
      return { cut: out, radar, plan: plan.toJSON(), clip: clip && clip.toJSON() };
    }, [pins, EDGES.map((e, i) => edgeTitle(i))]);
    await shot(page, skin + '_plan_edges');
    assert.deepEqual(seen.cut, {}, 'every pin at the plan\'s edge is whole and clickable');
    assert.ok(seen.radar, 'the plan\'s box does not cut the radar: ' + JSON.stringify(seen));
    // A pin at a corner opens its node.
    const corner = await page.evaluate(([p, title]) => {
      const r = [...document.querySelectorAll(p)].find((e) => e.getAttribute('aria-label') === title).getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height * 41 / 44];
    }, [pins, edgeTitle(4)]);
    await (PHONE_SKINS.includes(skin) ? page.touchscreen.tap(corner[0], corner[1]) : page.mouse.click(corner[0], corner[1]));
    await waitFor(page, () => pano.getCurrentNode() === 'node8');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// ---- long texts on any screen ---------------------------------------------------------------

/* In the page: what of an open panel's texts is cut off, reaching out of the window or lying
   under its edge; every text that does not fit scrolls, and the scroll boxes are listed with
   their skin ids. */
const PANEL_CHECK = `
window.panelCheck = function (panel) {
  const cut = [], scrollers = [];
  const vw = innerWidth, vh = innerHeight;
  const out = (r) => r.left < -0.5 || r.top < -0.5 || r.right > vw + 0.5 || r.bottom > vh + 0.5;
  const name = (e) => { for (let u = e; u; u = u.parentElement) if (u.fhId) return u.fhId; return e.tagName; };
  if (out(panel.getBoundingClientRect())) cut.push(panel.fhId + ' reaches out of the window: ' + JSON.stringify(panel.getBoundingClientRect()));
  // A scroll area of the skin moves its content itself (dragged, by its bars, to the item the
  // keys reach): what lies in one is cut by it on purpose.
  const areas = [...panel.querySelectorAll('*')].filter((e) => typeof e.fhScrollByX === 'function' && visitor.shown(e));
  const inArea = (e) => areas.some((a) => a !== e && a.contains(e));
  // The part of an element its clipping ancestors let show.
  const showing = (e) => {
    const a = e.getBoundingClientRect().toJSON();
    for (let up = e.parentElement; up && up !== document.body; up = up.parentElement) {
      const cs = getComputedStyle(up);
      if (cs.overflowX === 'visible' && cs.overflowY === 'visible') continue;
      const r = up.getBoundingClientRect();
      a.left = Math.max(a.left, r.left); a.right = Math.min(a.right, r.right);
    }
    return a;
  };
  window.areasFound = areas;
  for (const e of [panel, ...panel.querySelectorAll('*')]) {
    if (!visitor.shown(e) || !e.textContent.trim()) continue;
    const cs = getComputedStyle(e), r = showing(e);
    if (inArea(e) && (e.scrollHeight <= e.clientHeight + 1 || e.children.length)) continue;
    const scrollsY = cs.overflowY === 'auto' || cs.overflowY === 'scroll';
    if (areas.includes(e)) continue;
    if (e.scrollHeight > e.clientHeight + 1 && cs.overflowY !== 'visible') {
      if (!scrollsY) cut.push(name(e) + ' cuts its text (' + e.scrollHeight + ' high in ' + e.clientHeight + ') and does not scroll');
      else if (!scrollers.includes(e)) scrollers.push(e);
    }
    if (e.scrollWidth > e.clientWidth + 1 && cs.overflowX !== 'visible' && cs.textOverflow !== 'ellipsis' && cs.overflowX !== 'auto' &&
        cs.overflowX !== 'scroll') cut.push(name(e) + ' cuts its line (' + e.scrollWidth + ' wide in ' + e.clientWidth + ')');
    if (e.children.length === 0 && r.right > r.left && (r.left < -0.5 || r.right > vw + 0.5))
      cut.push(name(e) + ' reaches out of the window: ' + JSON.stringify(r));
  }
  for (const a of areas) if (out(a.getBoundingClientRect())) cut.push(name(a) + ' reaches out of the window: ' + JSON.stringify(a.getBoundingClientRect()));
  window.scrollersFound = scrollers;
  return { cut, areas: areas.map(name), scrollers: scrollers.map((e) => ({ id: name(e), box: e.getBoundingClientRect().toJSON(), shown: visitor.shown(e) })) };
};`;

/* Until the open panels stand still: every box in them and their opacity the same at three
   looks 50 ms apart, so a panel that glides or fades in has arrived. */
async function panelsStill(page, panels) {
  await page.evaluate(() => { window.panelLooks = []; });
  await waitFor(page, (p) => {
    const look = JSON.stringify([...document.querySelectorAll(p)].filter((d) => visitor.shown(d)).map((d) =>
      [getComputedStyle(d).opacity, ...[d, ...d.querySelectorAll('*')].map((e) => Object.values(e.getBoundingClientRect().toJSON()))]));
    window.panelLooks = [...window.panelLooks.slice(-2), look];
    return window.panelLooks.length === 3 && window.panelLooks.every((l) => l === look);
  }, panels);
  await frames(page, 2);
}

/* A swipe up of the finger over x, y by `by` pixels, through the browser's own touch input. */
async function swipe(page, [x, y], by) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  for (let i = 1; i <= 4; i++)
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: y - by * i / 4, id: 1 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

/* Whether the scroll box k of the last check is at its end. */
const atEnd = (page, k) => page.evaluate((i) => {
  const e = window.scrollersFound[i];
  return e.scrollTop + e.clientHeight >= e.scrollHeight - 1;
}, k);

/* Scrolls box k from its top to its end by `how` (wheel, touch or keys); true when it gets there. */
async function scrollToEnd(page, k, how) {
  const at = await page.evaluate((i) => {
    const e = window.scrollersFound[i];
    e.scrollTop = 0;
    const r = e.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height * 0.9, r.height * 0.8];
  }, k);
  if (how === 'keys') {
    // A menu's box scrolls to the item the keys go to; a text is a Tab stop the keys scroll.
    const stop = await page.evaluate((i) => {
      const e = window.scrollersFound[i];
      const item = [...e.querySelectorAll('[tabindex]')].find((d) => d.tabIndex >= 0 && visitor.shown(d));
      (item || e).focus();
      return item ? 'item' : e.tabIndex >= 0 ? 'text' : null;
    }, k);
    if (!stop) return 'no key reaches it: it is no Tab stop';
    if (stop === 'text') {
      await page.keyboard.press('ArrowDown');
      await frames(page, 4);
      if (await page.evaluate((i) => window.scrollersFound[i].scrollTop, k) <= 0) return 'ArrowDown leaves it at its top';
      await page.keyboard.press('PageDown');
    }
    await page.keyboard.press('End');
    // The browser scrolls by keys smoothly.
    await waitFor(page, (i) => {
      const e = window.scrollersFound[i];
      return e.scrollTop + e.clientHeight >= e.scrollHeight - 1;
    }, k, 3000).catch(() => {});
  }
  for (let i = 0; i < 40 && !(await atEnd(page, k)); i++) {
    if (how === 'wheel') {
      await page.mouse.move(at[0], at[1]);
      await page.mouse.wheel(0, 300);
    } else if (how === 'touch') {
      await swipe(page, at, at[2]);
    }
    await frames(page, 3);
    if (how === 'keys') break;
  }
  await frames(page, 3);
  return (await atEnd(page, k)) || how + ' does not reach its end';
}

for (const skin of skins.length ? skins : ['none']) {
  for (const [size, w, h, ratio] of SIZES) {
    nodeTest(skin + ' at ' + w + ' x ' + h + ' (' + size + '): every text panel fits the window and scrolls to its last line', { skip }, async () => {
      const touch = w < 640;
      const page = await (touch ? phone : desktop).context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await page.setViewportSize({ width: w, height: h });
      const cdp = await page.context().newCDPSession(page);
      if (ratio !== 1) await cdp.send('Emulation.setDeviceMetricsOverride', { width: w, height: h, deviceScaleFactor: ratio, mobile: false });
      await page.goto(server.url + '/' + skin + '/long_' + w + 'x' + h + '.html');
      assert.deepEqual(await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]), [w, h, ratio], 'the window\'s size');
      await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && document.querySelector('[data-hotspot="info_hall"]'));
      await frames(page, 3);
      await install(page);
      await page.evaluate(PANEL_CHECK);
      const failed = [];
      const PANELS = '#container [role="dialog"], #container [role="menu"]';
      const dialog = () => page.evaluate((p) => [...document.querySelectorAll(p)].some((d) => visitor.shown(d)), PANELS);
      // What shows at once, then each panel of long texts as the visitor opens it.
      const opens = [['the view', null],
        ['"About this view"', () => visitor.control('About this view').click()],
        ['the info popup', () => document.querySelector('[data-hotspot="info_hall"] [role="button"]').click()],
        ['"All views"', () => visitor.shownControls().includes('All views') && (visitor.control('All views').click(), true)]];
      for (const [what, how] of opens) {
        if (how) {
          if ((await page.evaluate(how)) === false) continue;
          await waitFor(page, (p) => [...document.querySelectorAll(p)].some((d) => visitor.shown(d)), PANELS);
          await panelsStill(page, PANELS);
        }
        const seen = await page.evaluate((p) => {
          const panels = [...document.querySelectorAll(p)].filter((d) => visitor.shown(d));
          if (!panels.length) panels.push(pano.divSkin);
          const all = { cut: [], scrollers: [], areas: [] };
          const found = [], areas = [];
          for (const p of panels) {
            const r = panelCheck(p);
            all.cut.push(...r.cut);
            all.scrollers.push(...r.scrollers);
            all.areas.push(...r.areas);
            found.push(...window.scrollersFound);
            areas.push(...window.areasFound);
          }
          window.scrollersFound = found;
          window.areasFound = areas;
          return all;
        }, PANELS);
        failed.push(...seen.cut.map((c) => what + ': ' + c));
        if (how && !seen.scrollers.length) {
          // The whole text shows: its last word is on screen.
          const last = await page.evaluate((p) => [...document.querySelectorAll(p)].filter((d) => visitor.shown(d))
            .some((d) => d.textContent.includes('LASTWORD')), PANELS);
          if (!last) failed.push(what + ': the text does not show');
        }
        for (let k = 0; k < seen.scrollers.length; k++) {
          for (const road of touch ? ['touch', 'keys'] : ['wheel', 'keys']) {
            const reached = await scrollToEnd(page, k, road);
            if (reached !== true) failed.push(what + ': ' + seen.scrollers[k].id + ': ' + reached);
          }
        }
        // In a scroll area of the skin End goes to its last item, which it scrolls into sight.
        for (let k = 0; k < seen.areas.length; k++) {
          const first = await page.evaluate((i) => {
            const items = [...window.areasFound[i].querySelectorAll('[tabindex]')].filter((d) => d.tabIndex >= 0 && visitor.shown(d));
            if (items.length) items[0].focus();
            return items.length;
          }, k);
          if (!first) continue;
          await page.keyboard.press('End');
          // The area glides there.
          const last = await waitFor(page, (i) => {
            const a = window.areasFound[i], items = [...a.querySelectorAll('[tabindex]')].filter((d) => d.tabIndex >= 0);
            const r = document.activeElement.getBoundingClientRect(), box = a.getBoundingClientRect();
            return document.activeElement === items[items.length - 1] && r.left >= box.left - 1 && r.right <= box.right + 1 &&
              r.top >= box.top - 1 && r.bottom <= box.bottom + 1;
          }, k, 3000).then(() => true, () => false);
          if (!last) failed.push(what + ': ' + seen.areas[k] + ': End does not show its last item');
        }
        await shot(page, skin + '_long_' + w + '_' + what.replace(/[^a-z]+/gi, '_'));
        if (how) {
          await page.keyboard.press('Escape');
          await waitFor(page, (p) => ![...document.querySelectorAll(p)].some((d) => visitor.shown(d)), PANELS).catch(() => {});
          if (await dialog()) {
            await page.evaluate(() => {
              const close = [...document.querySelectorAll('#container [role="dialog"] [role="button"]')]
                .find((b) => visitor.shown(b) && b.getAttribute('aria-label') === 'Close');
              if (close) close.click();
              else visitor.control('All views').click();
            });
            await waitFor(page, (p) => ![...document.querySelectorAll(p)].some((d) => visitor.shown(d)), PANELS);
          }
        }
      }
      assert.deepEqual(failed, [], 'every text shows whole or scrolls to its end');
      // Nothing of the page reaches past the window's sides.
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), 'the page does not scroll sideways');
      assert.deepEqual(errors, []);
      await cdp.detach();
      await page.close();
    });
  }
}

// ---- switches ----------------------------------------------------------------------------

const SWITCHES = ['Full screen', 'Auto rotate', 'Change projection', 'Sound on or off', 'Gyroscope'];

for (const skin of skins.length ? skins : ['none']) {
  for (const label of SWITCHES) {
    nodeTest(skin + ': the switch "' + label + '" says whether it is on before and after Enter and Space', { skip }, async (t) => {
      // A change of projection eases over a second: that switch is stepped on the test's clock.
      // The others stay on the browser's time, the sound's among them.
      const { page, errors } = await open(skin, 'sound', label === 'Change projection');
      // The gyroscope's switch shows where the device reports its orientation.
      await page.evaluate(() => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha: 30, beta: 90, gamma: 0 })));
      await frames(page, 4);
      if (!(await page.evaluate((l) => !!visitor.control(l) && visitor.shownControls().includes(l), label))) {
        await page.close();
        t.skip('the design has no "' + label + '" switch');
        return;
      }
      const pressed = () => page.evaluate((l) => visitor.control(l).getAttribute('aria-pressed'), label);
      await waitFor(page, (l) => ['true', 'false'].includes(visitor.control(l).getAttribute('aria-pressed')), label);
      const first = await pressed();
      await page.evaluate((l) => visitor.control(l).focus(), label);
      for (const [key, want] of [['Enter', first === 'true' ? 'false' : 'true'], ['Space', first]]) {
        await page.keyboard.press(key);
        await untilOnTime(page, ([l, v]) => visitor.control(l).getAttribute('aria-pressed') === v, [label, want]).catch(() => {});
        assert.equal(await pressed(), want, 'after ' + key);
        if (key === 'Enter') await shot(page, skin + '_switch_' + label.replace(/ /g, '_'));
      }
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
}

// ---- the page's language -----------------------------------------------------------------

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': the exported page states the project\'s language and follows a switch', { skip }, async () => {
    const { page, errors } = await newPage(skin, SMALL);
    for (const [folder, after] of [[skin, null], ['translated/' + skin, 'de'], ['translated/' + skin, 'he']]) {
      const text = readFileSync(join(TOURS, folder, 'index.html'), 'utf8');
      assert.match(text, /<html lang="en">/, folder + ': the page as written says its language');
      await page.goto(server.url + '/' + folder + '/index.html');
      await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall');
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'en', folder);
      if (after) {
        await page.evaluate((l) => pano.setLanguage(l), after);
        await waitFor(page, (l) => document.documentElement.lang === l, after);
        await page.evaluate(() => pano.setLanguage('en'));
        await waitFor(page, () => document.documentElement.lang === 'en');
      }
    }
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// ---- the Language menu --------------------------------------------------------------------

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': the Language menu offers the project\'s own language, and a pick closes it', { skip }, async (t) => {
    const opened = await newPage(skin);
    const { page, errors, w } = opened;
    await page.goto(server.url + '/translated/' + skin + '/tr_' + w + '.html');
    await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && document.querySelector('[data-hotspot]'));
    await install(page);
    if (!(await page.evaluate(() => !!visitor.control('Language')))) {
      await page.close();
      t.skip('the design has no Language control');
      return;
    }
    const own = await page.evaluate(() => pano.getProjectTranslations().find((l) => l.langCode === 'en'));
    assert.ok(own, 'the project\'s language is offered: ' + JSON.stringify(await page.evaluate(() => pano.getProjectTranslations())));
    const pick = async (name, language) => {
      await waitFor(page, () => visitor.shownControls().includes('Language'));
      await page.evaluate(() => visitor.control('Language').click());
      await waitFor(page, () => visitor.shownId('language_menu'));
      const item = await page.evaluate((n) => {
        const e = [...document.querySelectorAll('#container [role="menuitemradio"]')].find((d) => visitor.shown(d) && d.textContent.trim() === n);
        if (e) e.click();
        return !!e;
      }, name);
      assert.ok(item, 'the menu lists ' + name + ': ' + (await page.evaluate(() => visitor.texts())).join(' | '));
      await waitFor(page, (l) => pano.getLanguage() === l, language);
      await waitFor(page, () => !visitor.shownId('language_menu'));
    };
    await pick('Deutsch', 'de');
    await waitFor(page, () => visitor.texts().includes('Eingangshalle'));
    await pick(own.langName, 'en');
    await waitFor(page, () => visitor.texts().includes('Entrance hall'));
    await shot(page, skin + '_language_back');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// ---- a hotspot that leads nowhere --------------------------------------------------------

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': a hotspot to a node the tour lacks is unavailable to a screen reader', { skip }, async () => {
    const { page, errors } = await open(skin, 'nowhere');
    const buttons = await axButtons(page);
    const nowhere = buttons.filter((b) => b.name === 'Go to the nosuch' || b.name === 'Go to the room');
    const about = buttons.filter((b) => b.name === 'About the hall');
    assert.ok(nowhere.length > 0 && nowhere.every((b) => b.disabled), 'the link to nowhere is unavailable: ' + JSON.stringify(nowhere));
    assert.ok(about.length > 0 && about.every((b) => !b.disabled), 'the info hotspot is available: ' + JSON.stringify(about));
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// ---- less motion -------------------------------------------------------------------------

/* The exported page's tour with a fly-in and the automatic rotation after a second. */
function motionTour(xml) {
  return xml.replace(/(<panorama id="hall">[\s\S]*?)(<\/panorama>)/, (m, a, b) =>
    a.replace(/<flyintransition[^>]*\/>|<autorotate[^>]*\/>/g, '') + '<flyintransition enabled="1" speed="2"/>' +
    '<autorotate enabled="1" speed="0.4" delay="1"/>' + b);
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': with less motion asked for the tour opens at its start view and waits for the visitor to turn it', { skip }, async () => {
    const { page, errors, w } = await newPage(skin, SMALL, true);
    // As asked for, the fly-in runs first. The page notes it on every frame
    // from its start: a slow machine may see the node only once it has ended.
    await page.addInitScript(() => {
      const note = () => {
        try {
          if (window.pano && pano.camera && (pano.camera.anim || pano.getTilt() < -10)) window.flyInSeen = true;
        } catch (e) { /* the player is not made yet */ }
        requestAnimationFrame(note);
      };
      requestAnimationFrame(note);
    });
    await page.goto(server.url + '/' + skin + '/motion_' + w + '.html');
    await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall');
    await waitFor(page, () => window.flyInSeen === true).catch(() => {});
    assert.ok(await page.evaluate(() => window.flyInSeen === true), 'the fly-in runs without the preference');

    await page.emulateMedia({ reducedMotion: 'reduce' });
    await page.goto(server.url + '/' + skin + '/motion_' + w + '.html');
    await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall');
    const start = await page.evaluate(() => [pano.getPan(), pano.getTilt(), !!pano.camera.anim, pano.getProjection()]);
    assert.deepEqual(start.map((v) => (typeof v === 'number' ? Math.round(v) : v)), [0, 0, false, 4], 'the start view at once');
    // Past the rotation's delay of a second, on the page's time.
    await step(page, 2000);
    assert.equal(await page.evaluate(() => pano.getIsAutorotating()), false, 'no turning by itself');
    assert.equal(Math.round(await page.evaluate(() => pano.getPan())), 0);
    await page.evaluate(() => pano.startAutorotate());
    await waitFor(page, () => pano.getIsAutorotating() && Math.abs(pano.getPan()) > 1);
    await shot(page, skin + '_reduced_motion');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// ---- a page out of sight -----------------------------------------------------------------

/* Tells the page it is hidden or shown, as a background tab or a locked phone does. */
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': a page out of sight pauses its sound and the turning, and resumes them as they were', { skip }, async () => {
    const { page, errors, touch } = await open(skin, 'sound', true);
    const playing = () => page.evaluate(() => [...pano.media.values()].filter((m) => m.element && !m.element.paused).map((m) => m.id));
    // A gesture lets the sound play; the tour turns.
    await (touch ? page.touchscreen.tap(200, 420) : page.mouse.click(640, 400));
    await page.evaluate(() => pano.playSound('tone'));
    await waitFor(page, () => pano.isPlaying('tone'));
    await page.evaluate(() => pano.startAutorotate());
    await waitFor(page, () => pano.getIsAutorotating());

    await setHidden(page, true);
    await stepFrames(page, 3);
    assert.deepEqual(await playing(), [], 'the sound pauses');
    assert.equal(await page.evaluate(() => pano.getIsAutorotating()), false, 'the turning stops');
    const pan = await page.evaluate(() => pano.getPan());
    await stepFrames(page, 10);
    assert.equal(await page.evaluate(() => pano.getPan()), pan, 'the view stays');

    await setHidden(page, false);
    await waitFor(page, () => pano.isPlaying('tone') && pano.getIsAutorotating());

    // What the visitor had paused stays paused on return.
    await page.evaluate(() => pano.pauseSound('tone'));
    await setHidden(page, true);
    await setHidden(page, false);
    await frames(page, 3);
    assert.deepEqual(await playing(), [], 'the paused sound stays paused');
    assert.deepEqual(errors, []);
    await page.close();
  });
}
