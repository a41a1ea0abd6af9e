/* The built-in skins on richer tours, as a visitor meets them in headless Chromium: the three-node
   tours of halvora_builtin_skin_tours with a looping sound per node, a second language that
   translates the titles, and the floor plan; and the same tour grown to 40 nodes. The browser
   lets sound play only after a gesture. The sound button unmutes on its first press, a muted tour
   stays muted on the next node and the button shows it; a language change reaches the hotspots and
   the floor-plan pins at once; the phone skins offer sound, languages and the floor plan, and every
   skin a gyroscope switch where the device reports its orientation; a wheel over a panel scrolls
   or leaves the panorama alone; the floor plan sits in the middle of its panel, marks the current
   node and its radar spans the view across. Screenshots of the phone skins are kept. */
import { test as nodeTest, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, launchBrowser, pageHtml, waitFor, artifactsDir } from '../../resources/player/test/support/harness.mjs';
import { install, pressControl, idCentre, waitShown, bigTour, TAG_HOTSPOTS } from './visitor.mjs';

const TOURS = process.env.HALVORA_BUILTIN_SKIN_TOURS;
const skip = !(TOURS && existsSync(TOURS)) && 'needs the tours of halvora_builtin_skin_tours; run through CTest';
const skins = skip ? [] : readdirSync(TOURS).filter((d) => existsSync(join(TOURS, d, 'skin.js')) && !existsSync(join(TOURS, d, 'skin_vr.js'))).sort();
const PHONE_SKINS = ['material_dart', 'material_dusk'];
const GERMAN = { 'Entrance hall': 'Eingangshalle', 'Living room': 'Wohnzimmer', 'Back yard': 'Hinterhof', 'Go to the room': 'Zum Wohnzimmer',
  'Go to the yard': 'Zum Hinterhof', 'Go to the hall': 'Zur Halle' };
let server, desktop, phone;

/* A second of a quiet tone as a WAV file. */
function tone() {
  const rate = 8000, n = rate;
  const b = Buffer.alloc(44 + n * 2);
  b.write('RIFF', 0); b.writeUInt32LE(36 + n * 2, 4); b.write('WAVEfmt ', 8); b.writeUInt32LE(16, 16); b.writeUInt16LE(1, 20);
  b.writeUInt16LE(1, 22); b.writeUInt32LE(rate, 24); b.writeUInt32LE(rate * 2, 28); b.writeUInt16LE(2, 32); b.writeUInt16LE(16, 34);
  b.write('data', 36); b.writeUInt32LE(n * 2, 40);
  for (let i = 0; i < n; i++) b.writeInt16LE(Math.round(2000 * Math.sin(2 * Math.PI * 440 * i / rate)), 44 + i * 2);
  return b;
}

/* The tour with a looping sound of its own in every node, in the room a placed video too (the tone
   serves as its file), and German beside English. */
function richTour(xml) {
  const table = Object.fromEntries(Object.entries(GERMAN).map(([en, de]) => [en, [en, de]]));
  let node = 0;
  return xml.replace(/<media\/>/g, () => '<media><sound id="sound_' + node + '" url="tone.wav" loop="0" level="1"/>' +
    (node++ === 1 ? '<video id="video_1" url="tone.wav" loop="0" pan="30" tilt="0" width="320" height="180"/>' : '') + '</media>')
    .replace('<masternode>', '<masternode><translations><json>' +
      JSON.stringify({ languages: ['en', 'de'], projectLanguage: 'en', translations: table }).replace(/&/g, '&amp;').replace(/</g, '&lt;') +
      '</json><projecttranslation langcode="en" langname="English"/><projecttranslation langcode="de" langname="Deutsch"/></translations>');
}

before(async () => {
  if (skip) return;
  const pages = {};
  const wav = tone();
  for (const s of skins) {
    const xml = readFileSync(join(TOURS, s, 'tour.xml'), 'utf8');
    for (const [w, h] of [[1280, 720], [390, 844]]) {
      const html = pageHtml({ skin: true, config: 'rich.xml', size: [w, h], beforeSkin: TAG_HOTSPOTS })
        .replace('skin=new halvoraSkin(pano);', 'skin=new halvoraSkin(pano);tagHotspots(skin);');
      pages['/' + s + '/rich_' + w + '.html'] = { body: html, type: 'text/html' };
      pages['/' + s + '/big_' + w + '.html'] = { body: html.replace('rich.xml', 'big.xml'), type: 'text/html' };
    }
    pages['/' + s + '/rich.xml'] = { body: richTour(xml), type: 'text/xml' };
    pages['/' + s + '/big.xml'] = { body: bigTour(xml), type: 'text/xml' };
    pages['/' + s + '/tone.wav'] = { body: wav, type: 'audio/wav' };
  }
  server = await startServer(TOURS, pages);
  // As browsers are for a page the visitor has not touched yet: sound waits for a gesture.
  const args = ['--autoplay-policy=document-user-activation-required'];
  desktop = await launchBrowser({ args });
  phone = await launchBrowser({ args, context: { hasTouch: true } });
});

after(async () => {
  if (desktop) await desktop.close();
  if (phone) await phone.close();
  if (server) await server.close();
});

async function open(skin, page_, w, h, touch) {
  const page = await (touch ? phone : desktop).context.newPage();
  await page.setViewportSize({ width: w, height: h });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + '/' + skin + '/' + page_ + '_' + w + '.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && document.querySelector('[data-hotspot="to_room"]'));
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await install(page);
  return { page, errors };
}

/* The tour's media elements: id, muted, playing. */
const sounds = (page) => page.evaluate(() => [...pano.media.values()].filter((m) => m.element)
  .map((m) => ({ id: m.id, muted: m.element.muted, playing: !m.element.paused })));

const has = (page, label) => page.evaluate((l) => visitor.shownControls().includes(l), label);

/* The rich tour of a skin whose design shows the control; else the test is skipped. */
async function openWith(t, skin, label, w, h, touch) {
  const opened = await open(skin, 'rich', w, h, touch);
  if (await has(opened.page, label)) return opened;
  await opened.page.close();
  t.skip('the design has no "' + label + '" control');
  return null;
}

for (const skin of skins.length ? skins : ['none']) {
  const touch = PHONE_SKINS.includes(skin);
  const [w, h] = touch ? [390, 844] : [1280, 720];

  nodeTest(skin + ': the sound button\'s first press, before any other gesture, gives sound', { skip }, async (t) => {
    const opened = await openWith(t, skin, 'Sound on or off', w, h, touch);
    if (!opened) return;
    const { page, errors } = opened;
    await waitFor(page, () => !pano.getSoundsPermitted());
    await pressControl(page, 'Sound on or off', touch);
    await waitFor(page, () => pano.getSoundsPermitted() && [...pano.media.values()].every((m) => !m.element.paused));
    assert.deepEqual(await sounds(page), [{ id: 'sound_0', muted: false, playing: true }], 'the first press gives sound');
    assert.equal(await page.evaluate(() => visitor.shownId('sound_muted_mark')), false, 'the button shows sound on');
    await pressControl(page, 'Sound on or off', touch);
    await waitShown(page, 'sound_muted_mark');
    assert.deepEqual(await sounds(page), [{ id: 'sound_0', muted: true, playing: true }], 'the second press mutes');
    assert.deepEqual(errors, []);
    await page.close();
  });

  nodeTest(skin + ': a muted tour stays muted on the next node until the visitor unmutes it', { skip }, async (t) => {
    const opened = await openWith(t, skin, 'Sound on or off', w, h, touch);
    if (!opened) return;
    const { page, errors } = opened;
    // A first gesture on the panorama lets the sound play.
    if (touch) await page.touchscreen.tap(w / 2, h / 2 - 120); else await page.mouse.click(w / 2, h / 2 - 120);
    await waitFor(page, () => pano.getSoundsPermitted() && [...pano.media.values()].every((m) => !m.element.paused));
    await pressControl(page, 'Sound on or off', touch);
    await waitShown(page, 'sound_muted_mark');
    assert.deepEqual(await sounds(page), [{ id: 'sound_0', muted: true, playing: true }], 'the press mutes');
    await page.evaluate(() => pano.openNext('{room}'));
    await waitFor(page, () => pano.getCurrentNode() === 'room' && pano.media.size === 2 && [...pano.media.values()].every((m) => !m.element.paused));
    assert.deepEqual(await sounds(page), [{ id: 'sound_1', muted: true, playing: true }, { id: 'video_1', muted: true, playing: true }],
      'the next node\'s sound and placed video start muted');
    assert.equal(await page.evaluate(() => visitor.shownId('sound_muted_mark')), true, 'the button still shows muted');
    await pressControl(page, 'Sound on or off', touch);
    await waitShown(page, 'sound_muted_mark', false);
    assert.deepEqual(await sounds(page), [{ id: 'sound_1', muted: false, playing: true }, { id: 'video_1', muted: false, playing: true }],
      'the next press unmutes');
    assert.deepEqual(errors, []);
    await page.close();
  });

  nodeTest(skin + ': a language change reaches the open node\'s hotspots and the floor-plan pins', { skip }, async (t) => {
    const opened = await openWith(t, skin, 'Language', w, h, touch);
    if (!opened) return;
    const { page, errors } = opened;
    const marker = page.locator('[data-hotspot="to_room"] [role="button"]').first();
    assert.equal(await marker.getAttribute('aria-label'), 'Go to the room');
    await pressControl(page, 'Language', touch);
    await waitShown(page, 'language_menu');
    const item = await page.evaluate(() => {
      const d = [...document.querySelectorAll('#container div')].find((e) => e.children.length === 0 && e.textContent.trim() === 'Deutsch' &&
        visitor.shown(e));
      const r = d && d.getBoundingClientRect();
      return r ? [r.x + r.width / 2, r.y + r.height / 2] : null;
    });
    assert.ok(item, 'the menu lists Deutsch');
    if (touch) await page.touchscreen.tap(...item); else await page.mouse.click(...item);
    await waitFor(page, () => pano.getLanguage() === 'de');
    assert.equal(await marker.getAttribute('aria-label'), 'Zum Wohnzimmer', 'the hotspot\'s label follows the language');
    const tip = await page.evaluate(() => [...document.querySelectorAll('[data-hotspot="to_room"] div')]
      .filter((d) => d.children.length === 0).map((d) => d.textContent.trim()).filter((s) => s));
    assert.deepEqual(tip, ['Zum Wohnzimmer'], 'the hover label follows the language');
    const pins = await page.evaluate(() => [...document.querySelectorAll('#container img')].filter((i) => i.src.includes('_fhMapPin'))
      .map((i) => i.getAttribute('title')).sort());
    if (pins.length) assert.deepEqual(pins, ['Eingangshalle', 'Hinterhof', 'Wohnzimmer'], 'the pins\' tooltips follow the language');
    assert.ok((await page.evaluate(() => visitor.texts())).includes('Eingangshalle'), 'the node title follows the language');
    assert.deepEqual(errors, []);
    await page.close();
  });

  nodeTest(skin + ': a gyroscope switch shows where the device reports its orientation', { skip }, async () => {
    const { page, errors } = await open(skin, 'rich', w, h, touch);
    assert.equal(await page.evaluate(() => visitor.shownControls().includes('Gyroscope')), false, 'no switch without a gyroscope');
    await page.evaluate(() => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha: 30, beta: 90, gamma: 0 })));
    await waitFor(page, () => pano.getGyroAvailable() && visitor.shownControls().includes('Gyroscope'));
    await pressControl(page, 'Gyroscope', touch);
    await waitFor(page, () => pano.getUseGyro());
    await pressControl(page, 'Gyroscope', touch);
    await waitFor(page, () => !pano.getUseGyro());
    assert.deepEqual(errors, []);
    await page.close();
  });

  nodeTest(skin + ': a wheel over a panel belongs to the panel', { skip }, async () => {
    const { page, errors } = await open(skin, 'big', w, h, false);
    const fov = () => page.evaluate(() => pano.getFov());
    const start = await fov();
    const wheelOver = async (id) => {
      const at = await idCentre(page, id);
      assert.ok(at, id + ' is shown');
      await page.mouse.move(...at);
      await page.evaluate(() => {
        window.wheeled = 0;
        if (!window.countsWheel) addEventListener('wheel', (e) => { wheeled += e.deltaY; }, { capture: true });
        window.countsWheel = true;
      });
      for (let i = 0; i < 3; i++) await page.mouse.wheel(0, 120);
      // All of the wheel has reached the page (the browser may join its events), and the frames
      // after it have run.
      await waitFor(page, () => wheeled >= 360);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      assert.equal(await fov(), start, 'a wheel over ' + id + ' leaves the panorama\'s zoom');
    };
    for (const id of ['node_title', 'header', 'title_bar']) if (await idCentre(page, id)) await wheelOver(id);
    if (await has(page, 'All views')) {
      await pressControl(page, 'All views', false);
      await waitShown(page, 'thumbnail_menu');
      const offset = () => page.evaluate(() => {
        const c = visitor.byId('thumbnail_scroll')[0].fhContent;
        return [c.offsetLeft + parseFloat(c.style.left || 0), c.offsetTop + parseFloat(c.style.top || 0)];
      });
      const before_ = await offset();
      await wheelOver('thumbnail_menu');
      assert.notDeepEqual(await offset(), before_, 'the wheel scrolls the thumbnails');
    }
    if (await has(page, 'Language')) {
      await pressControl(page, 'Language', false);
      await waitShown(page, 'language_menu');
      await wheelOver('language_menu');
    }
    if (await has(page, 'Floor plan')) {
      await pressControl(page, 'Floor plan', false);
      await waitShown(page, 'map_panel');
      await wheelOver('floorplan');
    }
    // Over the panorama the wheel still zooms.
    await page.mouse.move(w / 2, h / 2 - 100);
    await page.mouse.wheel(0, 120);
    await waitFor(page, (f) => pano.getFov() > f, start);
    assert.deepEqual(errors, []);
    await page.close();
  });

  nodeTest(skin + ': the floor plan sits in the middle of its panel, marks the current node and its radar spans the view', { skip }, async (t) => {
    const opened = await openWith(t, skin, 'Floor plan', w, h, touch);
    if (!opened) return;
    const { page, errors } = opened;
    await pressControl(page, 'Floor plan', touch);
    await waitShown(page, 'map_panel');
    await waitFor(page, () => !!visitor.byId('floorplan')[0].fhRadar.radarElement);
    const plan = await page.evaluate(() => {
      const el = visitor.byId('floorplan')[0];
      const box = el.firstElementChild.getBoundingClientRect(), frame = el.getBoundingClientRect();
      const pins = [...el.querySelectorAll('img')].filter((i) => i.src.includes('_fhMapPin'));
      const d = el.fhRadar.radarElement.querySelector('path').getAttribute('d').match(/-?[\d.]+/g).map(Number);
      // M apex L one end A rx ry rotation large sweep other end.
      const a1 = Math.atan2(d[3] - d[1], d[2] - d[0]), a2 = Math.atan2(d[10] - d[1], d[9] - d[0]);
      let span = (a2 - a1) * 180 / Math.PI;
      if (span < 0) span += 360;
      return { above: box.top - frame.top, below: frame.bottom - box.bottom, background: getComputedStyle(el).backgroundColor,
        current: pins.filter((p) => p.getAttribute('aria-current')).length, looks: new Set(pins.map((p) => p.style.filter)).size,
        span, across: pano.getHFov() };
    });
    assert.ok(plan.above > 4 && Math.abs(plan.above - plan.below) < 2, 'the plan sits in the middle: ' + plan.above + ' above, ' + plan.below + ' below');
    assert.match(plan.background, /rgba\(0, 0, 0, 0\)|transparent/, 'beside the plan the panel shows');
    assert.equal(plan.current, 1, 'one pin marks the current node');
    assert.equal(plan.looks, 2, 'the current node\'s pin looks unlike the others');
    // The tour counts its field of view upright (90 degrees); across the window it is another.
    assert.ok(Math.abs(plan.across - 90) > 10 && Math.abs(plan.span - plan.across) < 1,
      'the radar spans ' + plan.span.toFixed(1) + ' degrees of ' + plan.across.toFixed(1) + ' across');
    writeFileSync(join(artifactsDir(), 'rich_' + skin + '_floorplan.png'), await page.screenshot());
    assert.deepEqual(errors, []);
    await page.close();
  });
}

for (const skin of PHONE_SKINS) {
  nodeTest(skin + ' on a phone: the tour\'s sound, languages and floor plan are at hand', { skip: skip || (!skins.includes(skin) && 'no such skin') }, async () => {
    const { page, errors } = await open(skin, 'rich', 390, 844, true);
    const shown = await page.evaluate(() => visitor.shownControls());
    for (const label of ['Sound on or off', 'Language', 'Floor plan']) assert.ok(shown.includes(label), label + ' shows: ' + shown.join(', '));
    const boxes = await page.evaluate(() => [...document.querySelectorAll('#container [role="button"]')]
      .filter((b) => !b.closest('[data-hotspot]') && visitor.shown(b)).map((b) => b.getBoundingClientRect().toJSON()));
    for (const a of boxes) {
      assert.ok(a.x >= 0 && a.right <= 390 && a.y >= 0 && a.bottom <= 844, 'a control is off the screen');
      for (const b of boxes)
        if (a !== b) assert.ok(a.right <= b.x || b.right <= a.x || a.bottom <= b.y || b.bottom <= a.y, 'controls overlap');
    }
    writeFileSync(join(artifactsDir(), 'rich_' + skin + '_390x844.png'), await page.screenshot());
    await pressControl(page, 'Language', true);
    await waitShown(page, 'language_menu');
    writeFileSync(join(artifactsDir(), 'rich_' + skin + '_390x844_languages.png'), await page.screenshot());
    await pressControl(page, 'Floor plan', true);
    await waitShown(page, 'map_panel');
    await waitShown(page, 'language_menu', false);
    // A pin opens its node.
    const pin = await page.evaluate(() => {
      const p = [...document.querySelectorAll('#container img')].find((i) => i.src.includes('_fhMapPin') && i.fhId === 'yard');
      const r = p && p.getBoundingClientRect();
      return r ? [r.x + r.width / 2, r.y + r.height / 2] : null;
    });
    assert.ok(pin, 'the yard has a pin');
    writeFileSync(join(artifactsDir(), 'rich_' + skin + '_390x844_floorplan.png'), await page.screenshot());
    await page.touchscreen.tap(...pin);
    await waitFor(page, () => pano.getCurrentNode() === 'yard');
    assert.deepEqual(errors, []);
    await page.close();
  });
}
