/* The built-in skins by any road a visitor takes, in headless Chromium on the tours of
   halvora_builtin_skin_tours: a link whose fragment is malformed, cut or overlong opens the
   tour (on the exported page of every tour, the VR skins' too), and so does setting one on a
   running tour; every hotspot of the node, in whatever direction it lies, is a named button in
   the accessibility tree that Tab reaches, and focusing it turns the view to it; every switch
   of a skin says whether it is on before and after Enter and Space; the exported page states
   the project's language and follows a switch of it; a hotspot to a node the tour lacks is
   unavailable to a screen reader; with less motion asked for the tour opens at its start view
   and does not turn by itself until the visitor starts it; a page out of sight pauses its
   sound and the turning and resumes them as they were. Screenshots of each case are kept. */
import { test as nodeTest, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, pageHtml, waitFor, artifactsDir } from '../../resources/player/test/support/harness.mjs';
import { install, visitorBrowsers, bigTour, TAG_HOTSPOTS } from './visitor.mjs';

const TOURS = process.env.HALVORA_BUILTIN_SKIN_TOURS;
const skip = !(TOURS && existsSync(TOURS)) && 'needs the tours of halvora_builtin_skin_tours; run through CTest';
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
    pages['/' + s + '/tone.wav'] = { body: wav, type: 'audio/wav' };
    for (const [w, h] of [[1280, 720], [390, 844]]) {
      pages['/translated/' + s + '/tr_' + w + '.html'] = { body: tagged(pageHtml({ skin: true, config: 'tour.xml', size: [w, h], beforeSkin: TAG_HOTSPOTS })),
        type: 'text/html' };
      for (const name of ['directions', 'sound', 'nowhere', 'motion', 'tour', 'big'])
        pages['/' + s + '/' + name + '_' + w + '.html'] = { body: tagged(pageHtml({ skin: true, config: name + '.xml', size: [w, h], beforeSkin: TAG_HOTSPOTS })),
          type: 'text/html' };
    }
  }
  server = await startServer(TOURS, pages);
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

/* A new page of the skin's browser at its size: the phone's for the phone skins. */
async function newPage(skin) {
  const touch = PHONE_SKINS.includes(skin);
  const [w, h] = touch ? [390, 844] : [1280, 720];
  const page = await (touch ? phone : desktop).context.newPage();
  await page.setViewportSize({ width: w, height: h });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  return { page, errors, w, h, touch };
}

async function open(skin, name) {
  const opened = await newPage(skin);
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
    const { page, errors } = await newPage(tour);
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
    const { page, errors } = await newPage(tour);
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
      const { page, errors, w, h } = await open(skin, 'directions');
      const name = dirTitle(id);
      await waitFor(page, (i) => !!document.querySelector('[data-hotspot="' + i + '"]'), id);
      const names = (await axButtons(page)).map((b) => b.name);
      assert.ok(names.includes(name), 'the tree names "' + name + '": ' + names.join(' | '));
      assert.ok(await tabTo(page, '[data-hotspot="' + id + '"]'), 'Tab reaches "' + name + '"');
      await waitFor(page, ([vw, vh]) => {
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

// ---- switches ----------------------------------------------------------------------------

const SWITCHES = ['Full screen', 'Auto rotate', 'Change projection', 'Sound on or off', 'Gyroscope'];

for (const skin of skins.length ? skins : ['none']) {
  for (const label of SWITCHES) {
    nodeTest(skin + ': the switch "' + label + '" says whether it is on before and after Enter and Space', { skip }, async (t) => {
      const { page, errors } = await open(skin, 'sound');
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
        await waitFor(page, ([l, v]) => visitor.control(l).getAttribute('aria-pressed') === v, [label, want]).catch(() => {});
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
    const { page, errors } = await newPage(skin);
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
        const e = [...document.querySelectorAll('#container [role="menuitem"]')].find((d) => visitor.shown(d) && d.textContent.trim() === n);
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
    const { page, errors, w } = await newPage(skin);
    // As asked for, the fly-in runs first.
    await page.goto(server.url + '/' + skin + '/motion_' + w + '.html');
    await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall');
    assert.ok(await page.evaluate(() => !!pano.camera.anim || pano.getTilt() < -10), 'the fly-in runs without the preference');

    await page.emulateMedia({ reducedMotion: 'reduce' });
    await page.goto(server.url + '/' + skin + '/motion_' + w + '.html');
    await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall');
    const start = await page.evaluate(() => [pano.getPan(), pano.getTilt(), !!pano.camera.anim, pano.getProjection()]);
    assert.deepEqual(start.map((v) => (typeof v === 'number' ? Math.round(v) : v)), [0, 0, false, 4], 'the start view at once');
    await page.waitForTimeout(2000);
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
    const { page, errors, touch } = await open(skin, 'sound');
    const playing = () => page.evaluate(() => [...pano.media.values()].filter((m) => m.element && !m.element.paused).map((m) => m.id));
    // A gesture lets the sound play; the tour turns.
    await (touch ? page.touchscreen.tap(200, 420) : page.mouse.click(640, 400));
    await page.evaluate(() => pano.playSound('tone'));
    await waitFor(page, () => pano.isPlaying('tone'));
    await page.evaluate(() => pano.startAutorotate());
    await waitFor(page, () => pano.getIsAutorotating());

    await setHidden(page, true);
    await frames(page, 3);
    assert.deepEqual(await playing(), [], 'the sound pauses');
    assert.equal(await page.evaluate(() => pano.getIsAutorotating()), false, 'the turning stops');
    const pan = await page.evaluate(() => pano.getPan());
    await frames(page, 10);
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
