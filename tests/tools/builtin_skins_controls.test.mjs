/* Every control of the built-in skins by every road, in headless Chromium on the checkers' tours of
   halvora_builtin_skin_tours (checks/variants.json: a looping sound, a video and the other
   hotspot kinds, and in one variant of each skin four catalogues). Every skin lets the visitor
   stop the looping sound and, where the tour has several languages, change the language; the
   sound button's picture shows what its state says, whichever road pressed it; before the browser
   answers whether the tour may sound it does not say sound is on, and its first press gives sound
   whether the answer comes before or after it. A control used by
   keyboard looks as the same control used by the pointer once the pointer has left: no hover look
   stays behind. Tab reaches every control of every popup, the video's own (play, time, volume)
   included, and never leaves the popup. A node chosen by keyboard, by a hotspot or in the list of
   views, leaves the focus on the page's controls or the view, and its title is said. At 320 x 256
   CSS pixels (a 1280 x 1024 window at 400 % zoom) every control shows, clear of the others, where
   the pointer presses it. Screenshots are kept. */
import { test as nodeTest, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, waitFor, artifactsDir } from '../../resources/player/test/support/harness.mjs';
import { install, controlCentre, openPanels, waitOpen, visitorBrowsers } from './visitor.mjs';

const TOURS = process.env.HALVORA_BUILTIN_SKIN_TOURS;
const CHECKS = TOURS ? join(TOURS, 'checks') : '';
const skip = !(CHECKS && existsSync(join(CHECKS, 'variants.json'))) && 'needs the tours of halvora_builtin_skin_tours; run through CTest';
const variants = skip ? [] : JSON.parse(readFileSync(join(CHECKS, 'variants.json'), 'utf8'));
// The tour skins, each with its variant of several languages and its variant of one.
const skins = [...new Set(variants.filter((v) => v.skin !== 'none' && !v.skin.endsWith('_vr')).map((v) => v.skin))];
const tourOf = (skin, catalogues) => variants.find((v) => v.skin === skin && v.catalogues === catalogues);
const PHONE_SKINS = ['material_dart', 'material_dusk'];
// The crossed-out speaker's strokes, as the icon draws them.
const CROSS = 'M16 10l5 5M21 10l-5 5';
let server, browsers;

before(async () => {
  if (skip) return;
  server = await startServer(TOURS);
  browsers = await visitorBrowsers();
});

after(async () => {
  if (browsers) await browsers.close(server);
});

const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
const shot = async (page, name) => writeFileSync(join(artifactsDir(), 'controls_' + name + '.png'), await page.screenshot());

async function open(skin, { catalogues = true, size = null, touch = false, beforeTour = null } = {}) {
  const v = tourOf(skin, catalogues);
  const [w, h] = size || (PHONE_SKINS.includes(skin) ? [390, 844] : [1280, 720]);
  const page = await (touch ? browsers.phone : browsers.desktop).context.newPage();
  await page.setViewportSize({ width: w, height: h });
  if (beforeTour) await page.addInitScript(beforeTour);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + '/checks/' + v.folder + '/index.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && pano.hotspotLayer.points.length > 0 &&
    !document.querySelector('.fhplayer_loading'), null, 30000);
  await page.evaluate(() => { for (const p of pano.hotspotLayer.points) p.wrapper.setAttribute('data-hotspot', p.h.id); });
  await frames(page);
  await install(page);
  return { page, errors, w, h, variant: v };
}

/* A spot over the panorama, clear of every control. */
const away = (w, h) => [Math.round(w / 2), Math.round(h / 2) - 60];

/* What the controls look like: for each shown control its pictures that show, its pressed and
   expanded states; and the open panels. */
function looks(page) {
  return page.evaluate(() => ({
    controls: visitor.skinControls().map((b) => [b.getAttribute('aria-label'), [...b.querySelectorAll('img')].map((i) => getComputedStyle(i).visibility === 'visible' ? 1 : 0).join(''),
        b.getAttribute('aria-pressed'), b.getAttribute('aria-expanded')].join(' ')),
    panels: visitor.openPanels().sort(),
  }));
}

/* Presses a control by keyboard (focused, then Enter) or by the pointer (which then leaves). */
async function pressBy(road, page, label, w, h) {
  if (road === 'keyboard') {
    await page.evaluate((l) => visitor.control(l).focus(), label);
    await page.keyboard.press('Enter');
  } else {
    const at = await controlCentre(page, label);
    assert.ok(at, label + ' shows');
    await page.mouse.click(at[0], at[1]);
    await page.mouse.move(...away(w, h));
  }
  await waitFor(page, () => !pano.projAnim);
  await frames(page);
}

/* Page script: the browser's answers to the asks to play made before the visitor's first gesture
   are held until heldAnswers are let go, as they come late on a loaded machine. */
function holdEarlyAnswers() {
  const play = HTMLMediaElement.prototype.play;
  window.heldAnswers = [];
  HTMLMediaElement.prototype.play = function () {
    const answer = play.call(this);
    if (navigator.userActivation.hasBeenActive) return answer;
    // Taken now, so that the page sees no refusal nobody waits for.
    const taken = answer.then(() => null, (e) => e);
    return new Promise((ok, no) => window.heldAnswers.push(() => taken.then((e) => (e ? no(e) : ok()))));
  };
}

/* Whether the sound button's showing pictures draw the crossed-out speaker. */
function showsSilent(page) {
  return page.evaluate(async (cross) => {
    const b = visitor.control('Sound on or off');
    const shown = [...b.querySelectorAll('img')].filter((i) => getComputedStyle(i).visibility === 'visible' && i.getAttribute('src'));
    const pictures = await Promise.all(shown.map((i) => fetch(i.src).then((r) => r.text())));
    return pictures.some((svg) => svg.includes(cross));
  }, CROSS);
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': a looping sound can be stopped, and a tour of several languages read in another', { skip }, async () => {
    const several = await open(skin);
    const shown = await several.page.evaluate(() => visitor.shownControls());
    assert.ok(shown.includes('Sound on or off'), 'a sound button on a tour with a looping sound: ' + shown.join(', '));
    assert.ok(shown.includes('Language'), 'a language button on a tour of five languages: ' + shown.join(', '));
    await shot(several.page, skin + '_sound_and_languages');
    // The sound stops, and the language changes, from those buttons.
    await pressBy('pointer', several.page, 'Sound on or off', several.w, several.h);
    await waitFor(several.page, () => pano.getSoundsPermitted() && !pano.isMuted());
    await pressBy('pointer', several.page, 'Sound on or off', several.w, several.h);
    await waitFor(several.page, () => pano.isMuted());
    await pressBy('pointer', several.page, 'Language', several.w, several.h);
    const item = several.page.locator('#container [role="menuitemradio"], #container [role="menuitem"]').filter({ hasText: 'Deutsch' }).first();
    await item.click();
    await waitFor(several.page, () => pano.getLanguage() === 'de');
    assert.deepEqual(several.errors, []);
    await several.page.close();
    const one = await open(skin, { catalogues: false });
    assert.ok(!(await one.page.evaluate(() => visitor.shownControls())).includes('Language'), 'no language button on a tour of one language');
    await one.page.close();
  });

  nodeTest(skin + ': the sound button\'s picture shows what its state says, by pointer and by keyboard', { skip }, async () => {
    const { page, errors, w, h } = await open(skin);
    const states = [];
    const note = async (step) => {
      const pressed = await page.evaluate(() => visitor.control('Sound on or off').getAttribute('aria-pressed'));
      states.push(step + ': ' + pressed + ' ' + ((await showsSilent(page)) ? 'silent' : 'sounding'));
    };
    await waitFor(page, () => visitor.control('Sound on or off').hasAttribute('aria-pressed'));
    await note('waiting for a gesture');
    for (const road of ['pointer', 'pointer', 'keyboard', 'keyboard']) {
      await pressBy(road, page, 'Sound on or off', w, h);
      await waitFor(page, () => pano.getSoundsPermitted());
      await note(road);
    }
    const expected = ['waiting for a gesture: false silent', 'pointer: true sounding', 'pointer: false silent', 'keyboard: true sounding',
      'keyboard: false silent'];
    assert.deepEqual(states, expected);
    assert.deepEqual(errors, []);
    await page.close();
  });

  // By the pointer on one skin, by the keyboard on the next.
  const road = skins.indexOf(skin) % 2 ? 'keyboard' : 'pointer';
  nodeTest(skin + ': before the browser answers, the sound button does not say sound is on; its first press, by ' + road +
    ', gives sound, whenever the answer comes', { skip }, async () => {
    const { page, errors, w, h } = await open(skin, { beforeTour: holdEarlyAnswers });
    const said = async () => (await page.evaluate(() => visitor.control('Sound on or off').getAttribute('aria-pressed'))) + ' ' +
      ((await showsSilent(page)) ? 'silent' : 'sounding');
    await waitFor(page, () => window.heldAnswers.length > 0 && visitor.control('Sound on or off').hasAttribute('aria-pressed'));
    assert.equal(await said(), 'false silent', 'no answer yet: the button does not say sound is on');
    await pressBy(road, page, 'Sound on or off', w, h);
    assert.equal(await said(), 'true sounding', 'the press gives sound');
    // The refusal of the ask made before the press arrives now.
    await page.evaluate(() => { for (const f of window.heldAnswers.splice(0)) f(); });
    await waitFor(page, () => [...pano.media.values()].every((m) => !m.element.paused));
    await frames(page);
    assert.deepEqual(await page.evaluate(() => [pano.getSoundsPermitted(), pano.isMuted(), [...pano.media.values()].map((m) => m.element.muted)]),
      [true, false, [false]], 'the late refusal leaves sound on');
    assert.equal(await said(), 'true sounding', 'the button still says sound is on');
    assert.deepEqual(errors, []);
    await page.close();
  });

  nodeTest(skin + ': a control used by keyboard looks as it does used by the pointer, with no hover look left', { skip }, async () => {
    const roads = {};
    for (const road of ['pointer', 'keyboard']) {
      const { page, errors, w, h } = await open(skin);
      await page.mouse.move(...away(w, h));
      const seen = [];
      const toggles = ['Auto rotate', 'Change projection', 'Sound on or off'];
      const panels = ['All views', 'Language', 'Floor plan', 'About this view'];
      const labels = await page.evaluate(() => visitor.skinControls().map((b) => b.getAttribute('aria-label')));
      for (const label of toggles.filter((l) => labels.includes(l))) {
        for (const time of ['on', 'off']) {
          await pressBy(road, page, label, w, h);
          seen.push([label + ' ' + time, await looks(page)]);
        }
      }
      for (const label of panels.filter((l) => labels.includes(l))) {
        const before = await openPanels(page);
        await pressBy(road, page, label, w, h);
        seen.push([label + ' open', await looks(page)]);
        await page.keyboard.press('Escape');
        await waitOpen(page, before).catch(() => {});
        if (road === 'pointer') await page.mouse.move(...away(w, h));
        await frames(page);
        seen.push([label + ' closed', await looks(page)]);
      }
      if (road === 'keyboard') await shot(page, skin + '_after_keyboard');
      roads[road] = seen;
      assert.deepEqual(errors, []);
      await page.close();
    }
    assert.deepEqual(roads.keyboard, roads.pointer);
  });

  nodeTest(skin + ': Tab reaches every control of every popup, the video\'s own included, and stays in the popup', { skip }, async () => {
    const { page, errors } = await open(skin);
    const cdp = await page.context().newCDPSession(page);
    // What has the focus: the element, or inside a medium the control of its own that has it.
    const focused = async () => {
      const own = await page.evaluate(() => {
        const a = document.activeElement;
        const dialog = [...document.querySelectorAll('#container [role="dialog"]')].find((d) => visitor.shown(d));
        return { media: !!a && a.matches('video,audio'), inside: !!dialog && dialog.contains(a), label: a && (a.getAttribute('aria-label') || a.fhId || a.tagName) };
      });
      if (!own.media) return own;
      const { nodes } = await cdp.send('Accessibility.getFullAXTree');
      const f = nodes.find((n) => n.properties && n.properties.some((p) => p.name === 'focused' && p.value.value) && n.role && n.role.value !== 'RootWebArea');
      return { ...own, label: f ? f.role.value + ' ' + (f.name ? f.name.value : '') : own.label };
    };
    let popups = 0;
    for (const id of ['info_hall', 'picture_hall', 'video_hall']) {
      const marker = page.locator('[data-hotspot="' + id + '"] [role="button"]').first();
      if (!(await marker.count())) continue;
      // The hotspot by keyboard: focused (the view turns to it) and pressed.
      await marker.focus();
      await waitFor(page, () => !pano.camera.anim);
      await page.keyboard.press('Enter');
      await frames(page);
      if (!(await openPanels(page)).length) {
        // A kind this design opens in a window of its own.
        for (const p of page.context().pages()) if (p !== page) await p.close();
        continue;
      }
      popups++;
      await waitFor(page, () => [...document.querySelectorAll('#container [role="dialog"]')].some((d) => visitor.shown(d) && d.contains(document.activeElement)));
      if (id === 'video_hall') await waitFor(page, () => { const v = document.querySelector('#container video'); return !!v && v.readyState >= 1; });
      const reached = [];
      for (let i = 0; i < 12; i++) {
        const f = await focused();
        assert.ok(f.inside, id + ': the focus stays in the popup, at ' + f.label + ' after ' + reached.join(' > '));
        reached.push(f.label);
        await page.keyboard.press('Tab');
      }
      const want = ['Close'];
      if (id === 'video_hall') want.push('Video', 'button play|button pause', 'slider video time scrubber', 'slider volume', 'button mute');
      for (const w of want)
        assert.ok(reached.some((r) => w.split('|').some((x) => r === x || r.startsWith(x))), id + ': Tab reaches ' + w + ': ' + reached.join(' > '));
      if (id === 'video_hall') {
        // The video's own control works by keyboard: Space on its play button plays or pauses it.
        for (let i = 0; i < 12 && !/^button (play|pause)/.test((await focused()).label); i++) await page.keyboard.press('Tab');
        const paused = await page.evaluate(() => document.querySelector('#container video').paused);
        await page.keyboard.press(' ');
        await waitFor(page, (p) => document.querySelector('#container video').paused !== p, paused);
        await shot(page, skin + '_video_controls');
        // The browser keeps the keys pressed on its media controls from the page: Tab goes on round
        // to Close, from where Escape closes the popup.
        for (let i = 0; i < 12 && (await focused()).label !== 'Close'; i++) await page.keyboard.press('Tab');
      }
      await page.keyboard.press('Escape');
      await waitOpen(page, []);
      await waitFor(page, (i) => !!document.activeElement.closest('[data-hotspot="' + i + '"]'), id);
    }
    assert.ok(popups > 0, 'the skin opens a popup from a hotspot');
    await cdp.detach();
    assert.deepEqual(errors, []);
    await page.close();
  });

  nodeTest(skin + ': a node chosen by keyboard leaves the focus on the tour and its title is said', { skip }, async () => {
    const { page, errors } = await open(skin);
    const settled = () => page.evaluate(() => {
      const a = document.activeElement;
      return { body: !a || a === document.body, inTour: !!a && document.getElementById('container').contains(a) && visitor.shown(a),
        said: document.querySelector('.fhplayer_announce').textContent };
    });
    // By a hotspot.
    const marker = page.locator('[data-hotspot="to_room"] [role="button"]').first();
    await marker.focus();
    await page.keyboard.press('Enter');
    await waitFor(page, () => pano.getCurrentNode() === 'room');
    await waitFor(page, () => document.querySelector('.fhplayer_announce').textContent === 'Living room');
    await waitFor(page, () => document.activeElement !== document.body);
    let now = await settled();
    assert.ok(now.inTour, 'the focus is on the tour after a hotspot: ' + JSON.stringify(now));
    // The arrow keys turn the view from there.
    const pan = await page.evaluate(() => pano.getPan());
    await page.keyboard.down('ArrowLeft');
    await waitFor(page, (p) => Math.abs(pano.getPan() - p) > 1, pan);
    await page.keyboard.up('ArrowLeft');
    // In the list of views.
    if (await page.evaluate(() => visitor.shownControls().includes('All views'))) {
      await page.evaluate(() => visitor.control('All views').focus());
      await page.keyboard.press('Enter');
      const item = '#container [role="menuitem"][aria-label="Back yard"]';
      await waitFor(page, (s) => { const e = document.querySelector(s); return !!e && visitor.shown(e); }, item);
      await page.evaluate((s) => document.querySelector(s).focus(), item);
      await page.keyboard.press('Enter');
      await waitFor(page, () => pano.getCurrentNode() === 'yard');
      await waitFor(page, () => document.querySelector('.fhplayer_announce').textContent === 'Back yard');
      await frames(page);
      await frames(page);
      now = await settled();
      assert.ok(now.inTour, 'the focus is on the tour after the list of views: ' + JSON.stringify(now));
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  nodeTest(skin + ': at 320 x 256 (400 % zoom) every control shows, clear of the others, where the pointer presses it', { skip }, async () => {
    const { page, errors } = await open(skin, { size: [320, 256] });
    await shot(page, skin + '_320x256');
    const controls = await page.evaluate(() => visitor.skinControls().map((b) => {
        const r = b.getBoundingClientRect();
        const hit = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
        return { label: b.getAttribute('aria-label'), box: r.toJSON(), reached: !!hit && b.contains(hit) };
      }));
    for (const c of controls) assert.ok(c.reached, c.label + ' is pressed where it shows');
    for (const a of controls)
      for (const b of controls)
        if (a !== b) assert.ok(a.box.right <= b.box.x || b.box.right <= a.box.x || a.box.bottom <= b.box.y || b.box.bottom <= a.box.y,
          a.label + ' and ' + b.label + ' overlap');
    for (const label of ['Sound on or off', 'Language', 'Floor plan'])
      if (await page.evaluate((l) => !!visitor.control(l), label)) assert.ok(controls.some((c) => c.label === label), label + ' shows');
    assert.deepEqual(errors, []);
    await page.close();
  });
}
