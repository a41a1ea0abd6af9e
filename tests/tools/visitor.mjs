/* What a visitor meets on a tour page wearing a built-in skin, as the browser tests of the
   built-in skins and of the sample tour ask it: texts and controls on screen, popups open or
   closed, presses by pointer or by touch, and the requests the page made. */
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, cpSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { waitFor, tempDir, launchBrowser } from '../../resources/player/test/support/harness.mjs';
import { inputsKey, madeOnce, programKey } from './tourcache.mjs';

const HALVORA = process.env.HALVORA_EXECUTABLE;
const SAMPLES = process.env.HALVORA_SAMPLES;
// Page script run before the skin: hotspots the player hands the skin are
// tagged with their ids (data-hotspot), so a test can find them.
export const TAG_HOTSPOTS = `
window.tagHotspots = function (skin) {
  var add = skin.addSkinHotspot;
  skin.addSkinHotspot = function (hotspot) {
    var inst = add.call(skin, hotspot);
    if (inst && inst.__div) inst.__div.setAttribute('data-hotspot', hotspot.id);
    return inst;
  };
};`;

// Why a sample test cannot run, or false.
export const sampleSkip = !(HALVORA && existsSync(HALVORA) && SAMPLES && existsSync(SAMPLES)) &&
  'needs the halvora program and the samples folder; run through CTest';

// The bundled sample as ./run.sh makes it: the console export of samples/template.hlvr with
// its three pictures, in a fresh home and without a display. Returns the work folder; the
// tour is in its tour/ folder, the page in tour/output. editTemplate changes the template's
// text first. Under CTest the export is made once per build of the program and template text
// and the work folder holds a copy of it (see tourcache.mjs).
export function buildSampleTour(prefix, editTemplate = (text) => text) {
  const template = editTemplate(readFileSync(join(SAMPLES, 'template.hlvr'), 'utf8'));
  const work = tempDir(prefix);
  const made = madeSampleTour(template);
  if (made) cpSync(join(made, 'tour'), join(work, 'tour'), { recursive: true });
  else exportSample(work, template);
  return work;
}

const SAMPLE_PICTURES = ['hall.jpg', 'kitchen.jpg', 'garden.jpg'];
const SAMPLE_ARGUMENTS = ['--cli', '--createtour', '--createprojectfile', '--autolink', '-t', 'template.hlvr', ...SAMPLE_PICTURES];

/* The cache folder of the sample's export from this template text, made now if missing; null
   without a cache. */
export function madeSampleTour(template) {
  const pictures = readdirSync(SAMPLES).filter((f) => f.endsWith('.jpg')).sort();
  const inputs = inputsKey({ texts: [template, ...SAMPLE_ARGUMENTS], files: pictures.map((f) => join(SAMPLES, f)) });
  return madeOnce('sample', programKey(HALVORA), inputs, (dir) => {
    exportSample(dir, template);
    // The fresh home is the export's alone.
    for (const d of ['home', 'config', 'data']) rmSync(join(dir, d), { recursive: true, force: true });
  });
}

function exportSample(work, template) {
  const tour = join(work, 'tour');
  mkdirSync(tour);
  for (const f of readdirSync(SAMPLES).filter((f) => f.endsWith('.jpg')))
    copyFileSync(join(SAMPLES, f), join(tour, f));
  writeFileSync(join(tour, 'template.hlvr'), template);
  const env = { ...process.env, HOME: join(work, 'home'), XDG_CONFIG_HOME: join(work, 'config'), XDG_DATA_HOME: join(work, 'data') };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  delete env.QT_QPA_PLATFORM;
  const run = spawnSync(HALVORA, SAMPLE_ARGUMENTS, { cwd: tour, env, encoding: 'utf8', timeout: 240000 });
  assert.equal(run.status, 0, run.stderr);
}

/* Browser's own asks that no tour answers. */
const BROWSER_REQUESTS = new Set(['/favicon.ico']);

/* Requests the server answered with an error, and node links asked for as files. */
export function strayRequests(server) {
  return server.requests.filter((r) => !BROWSER_REQUESTS.has(r.path) && (r.status >= 400 || r.path.startsWith('/{')))
    .map((r) => r.path + ' ' + r.status);
}

/* In the page: the skin's elements with the id they have in the skin. */
const inPage = `
window.visitor = {
  byId(id) { return [...document.querySelectorAll('#container div')].filter((d) => d.fhId === id); },
  shown(e) { return !!e && e.checkVisibility({ visibilityProperty: true, opacityProperty: true }) && e.getBoundingClientRect().width > 0; },
  shownId(id) { return this.byId(id).some((e) => this.shown(e)); },
  control(label) { return [...document.querySelectorAll('#container [role="button"]')].find((b) => b.getAttribute('aria-label') === label &&
    !b.closest('[data-hotspot]')); },
  shownControls() { return [...document.querySelectorAll('#container [role="button"]')].filter((b) => !b.closest('[data-hotspot]') &&
    this.shown(b)).map((b) => b.getAttribute('aria-label')); },
  // The skin's own controls on screen: not the hotspots, the polygons or the floor plan's pins.
  skinControls() {
    return [...pano.divSkin.querySelectorAll('[role="button"]')].filter((b) => b.fhId && !b.closest('[data-hotspot]') &&
      !(b.closest('[role="region"]') && pano.divSkin.contains(b.closest('[role="region"]'))) && this.shown(b));
  },
  texts() { return [...document.querySelectorAll('#container div')].filter((d) => d.children.length === 0 && this.shown(d))
    .map((d) => d.textContent.trim()).filter((t) => t); },
  openPanels() { return [...document.querySelectorAll('#container [role="dialog"], #container [role="menu"]')]
    .filter((d) => this.shown(d)).map((d) => d.fhId); },
  // Labels, alternative texts and texts that still hold a placeholder code.
  placeholders() {
    const code = /\\$(\\(|[a-zA-Z])/;
    const found = [];
    for (const e of document.querySelectorAll('#container *')) {
      for (const a of ['aria-label', 'aria-description', 'alt', 'title'])
        if (code.test(e.getAttribute(a) || '')) found.push(a + '=' + e.getAttribute(a));
      if (e.children.length === 0 && code.test(e.textContent)) found.push('text ' + e.textContent);
    }
    if (code.test(document.title)) found.push('page title ' + document.title);
    return found;
  },
};`;

export async function install(page) {
  await page.evaluate(inPage);
}

/* The centre of a box, or null. */
const centre = (r) => (r ? [r.x + r.width / 2, r.y + r.height / 2] : null);

export async function controlCentre(page, label) {
  return centre(await page.evaluate((l) => {
    const b = visitor.control(l);
    return b && visitor.shown(b) ? b.getBoundingClientRect().toJSON() : null;
  }, label));
}

export async function idCentre(page, id) {
  return centre(await page.evaluate((i) => {
    const e = visitor.byId(i).find((d) => visitor.shown(d));
    return e ? e.getBoundingClientRect().toJSON() : null;
  }, id));
}

/* A click, or on a touch page a tap; the element under the point must be the one meant when
   `what` names its skin id. */
export async function press(page, [x, y], touch, what = null) {
  if (what) {
    const hit = await page.evaluate(([px, py]) => {
      for (let e = document.elementFromPoint(px, py); e; e = e.parentElement) if (e.fhId) return e.fhId;
      return null;
    }, [x, y]);
    assert.equal(hit, what, 'the point ' + Math.round(x) + ',' + Math.round(y) + ' reaches ' + what);
  }
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}

export async function pressControl(page, label, touch) {
  const at = await controlCentre(page, label);
  assert.ok(at, 'the control "' + label + '" is shown');
  await press(page, at, touch);
}

export const waitShown = (page, id, shown = true) =>
  waitFor(page, ([i, s]) => visitor.shownId(i) === s, [id, shown]);

export async function waitOpen(page, ids) {
  await waitFor(page, (want) => JSON.stringify(visitor.openPanels().sort()) === JSON.stringify(want.slice().sort()), ids);
}

/* The skin ids of the open dialogs and menus. */
export const openPanels = (page) => page.evaluate(() => visitor.openPanels());

/* Thumbnails of the menu: node, shown, aspect of box and picture, and whether the current-node
   frame shows. */
export function thumbnails(page) {
  return page.evaluate(() => [...document.querySelectorAll('#container div')].filter((d) => d.fhNodeId && d.fhSubElement).map((d) => {
    const r = d.getBoundingClientRect();
    const img = d.fhSubElement;
    const mark = [...d.parentNode.children].find((c) => c.fhId === 'thumbnail_current');
    const caption = [...d.parentNode.children].find((c) => c.fhId === 'thumbnail_title');
    return {
      node: d.fhNodeId, shown: visitor.shown(d), box: r.width / r.height, picture: img.naturalWidth / img.naturalHeight,
      loaded: img.complete && img.naturalWidth > 0, marked: mark ? visitor.shown(mark) : null,
      caption: caption ? caption.textContent.trim() : null, label: d.getAttribute('aria-label'),
    };
  }));
}

/* The tour grown to 40 nodes: copies of the hall after the three nodes. */
export function bigTour(xml) {
  const hall = /<panorama id="hall">[\s\S]*?<\/panorama>/.exec(xml)[0];
  let more = '';
  for (let i = 4; i <= 40; i++) {
    const id = 'node' + i;
    more += hall.replace('<panorama id="hall">', '<panorama id="' + id + '">').replace('nodeid="hall"', 'nodeid="' + id + '"')
      .replace('title="Entrance hall"', 'title="View ' + i + '"');
  }
  const last = xml.lastIndexOf('</panorama>') + '</panorama>'.length;
  return xml.slice(0, last) + more + xml.slice(last);
}

/* The browsers a visitor comes with: a desktop one with a mouse and a phone's with a touch
   screen, two contexts of the program's one Chromium; close() ends both, and the server when
   one is given. */
export async function visitorBrowsers(args = []) {
  const desktop = await launchBrowser({ args });
  const phone = await launchBrowser({ context: { hasTouch: true }, args });
  return { desktop, phone, close: async (server = null) => {
    await desktop.close();
    await phone.close();
    if (server) await server.close();
  } };
}
