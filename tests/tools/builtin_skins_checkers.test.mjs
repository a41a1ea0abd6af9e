/* axe-core and the Nu HTML Checker on the tours users make, generated rather than kept: the tours
   of checks/variants.json that halvora_builtin_skin_tours writes (every built-in skin and the tour
   without a skin, whose hotspots the player draws, each in a pair of variants that differ in every
   choice: titles present or empty, the project's language set or not, one language or four
   catalogues of gettext names, de, pt_BR, sr@latin and zh_TW; the pairs together hold every two
   choices of any two dimensions), each with a node link, a web link, information, a picture, a
   video and a polygon, and a looping sound; and the sample tour exactly as ./run.sh makes it. The
   first of a pair is seen on a desktop, the second on a touch phone. Each page is checked as
   written and live: at the start, with each switch of its controls switched, with each panel its
   controls open, with each popup its hotspots open, and in each language it offers; every
   violation names the skin, the variant and the state, and none is allowed but the viewport's
   zoom rule (the tour keeps its page from zooming: the player zooms). The page says its language: the project's, else its skin's texts'.
   Where the page runs: served with Content-Security-Policy "script-src 'self'" the tour opens with
   no violation of the policy; inside an iframe sandboxed without "allow-same-origin" the visitor
   reads why it cannot load. */
import { test as nodeTest, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, waitFor, artifactsDir } from '../../resources/player/test/support/harness.mjs';
import { install, pressControl, openPanels, waitOpen, visitorBrowsers, buildSampleTour, sampleSkip } from './visitor.mjs';

const TOURS = process.env.HALVORA_BUILTIN_SKIN_TOURS;
const CHECKS = TOURS ? join(TOURS, 'checks') : '';
const MODULES_DIR = process.env.HALVORA_NODE_MODULES || '';
const AXE = join(MODULES_DIR, 'axe-core', 'axe.min.js');
const VNU = join(MODULES_DIR, 'vnu-jar', 'build', 'dist', 'vnu.jar');
const skip = (!(CHECKS && existsSync(join(CHECKS, 'variants.json'))) && 'needs the tours of halvora_builtin_skin_tours; run through CTest') ||
  (!(existsSync(AXE) && existsSync(VNU)) && 'needs axe-core and vnu-jar of the player\'s test tools');
const variants = skip ? [] : JSON.parse(readFileSync(join(CHECKS, 'variants.json'), 'utf8'));
const ALLOWED_AXE = new Set(['meta-viewport']);
const DESKTOP = { w: 1280, h: 720, touch: false }, PHONE = { w: 390, h: 844, touch: true };
const CSP = "script-src 'self'";
// The hotspots whose press opens a popup of the skin.
const POPUP_HOTSPOTS = ['info_hall', 'picture_hall', 'video_hall'];
let server, cspServer, browsers, sample = null;
// Pages for the Nu checker: [name, file].
const nuPages = [];

before(async () => {
  if (skip) return;
  server = await startServer(TOURS, {
    '/sandboxed.html': { body: '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>A page holding a tour</title></head><body>' +
      '<iframe title="Tour" sandbox="allow-scripts" style="width:800px;height:500px" src="checks/' + (variants[0] || {}).folder + '/index.html"></iframe>' +
      '</body></html>', type: 'text/html' },
  });
  cspServer = await startServer(TOURS, {}, { headers: { 'Content-Security-Policy': CSP } });
  browsers = await visitorBrowsers();
  if (!sampleSkip) {
    const work = buildSampleTour('halvora-checkers-');
    sample = { work, server: await startServer(join(work, 'tour', 'output')) };
  }
});

after(async () => {
  if (browsers) await browsers.close(server);
  if (cspServer) await cspServer.close();
  if (sample) {
    await sample.server.close();
    rmSync(sample.work, { recursive: true, force: true });
  }
});

const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

async function axeViolations(page) {
  // The checker's script goes from the page once read, so that the page the Nu checker reads is the tour's.
  if (!(await page.evaluate(() => !!window.axe))) await (await page.addScriptTag({ path: AXE })).evaluate((e) => e.remove());
  const found = await page.evaluate(async () => {
    const r = await axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => ({ id: v.id, nodes: v.nodes.map((n) => n.target.join(' ')).slice(0, 3) }));
  });
  return found.filter((v) => !ALLOWED_AXE.has(v.id));
}

async function openTour(base, path, { w, h, touch }) {
  const page = await (touch ? browsers.phone : browsers.desktop).context.newPage();
  await page.setViewportSize({ width: w, height: h });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // A web link or a picture may open a window of its own: it is closed, the tour page stays.
  page.on('popup', (p) => p.close().catch(() => {}));
  await page.goto(base + path);
  await waitFor(page, () => window.pano && pano.getCurrentNode() !== '' && pano.hotspotLayer.points.length > 0 &&
    !document.querySelector('.fhplayer_loading'), null, 30000);
  await page.evaluate(() => { for (const p of pano.hotspotLayer.points) p.wrapper.setAttribute('data-hotspot', p.h.id); });
  await frames(page);
  await install(page);
  return { page, errors };
}

/* The skin's panels that show: dialogs, menus and regions (the floor plan). */
const shownPanels = (page) => page.evaluate(() => [...pano.divSkin.querySelectorAll('[role="dialog"], [role="menu"], [role="region"]')]
  .filter((d) => visitor.shown(d)).map((d) => d.fhId).sort());

/* The live page's violations in every state a visitor puts it in, by state. */
async function liveViolations(page, touch, popupsExpected = true) {
  const found = { start: await axeViolations(page) };
  const start = await page.evaluate(() => pano.getCurrentNode());
  let popups = 0;
  // Each control that opens a panel, one after another, closed again by Escape or its control.
  for (const label of await page.evaluate(() => visitor.skinControls().map((b) => b.getAttribute('aria-label')))) {
    const before = await shownPanels(page);
    await pressControl(page, label, touch);
    await frames(page);
    if (JSON.stringify(await shownPanels(page)) === JSON.stringify(before)) {
      // A switch: checked switched, then switched back, so that each later state is the start's
      // but for what it opens (and no view turns on meanwhile, drawn frame by frame).
      found['switch ' + label] = await axeViolations(page);
      if (await page.evaluate((l) => !!visitor.control(l) && visitor.shown(visitor.control(l)), label)) await pressControl(page, label, touch);
      await frames(page);
      continue;
    }
    found['panel ' + label] = await axeViolations(page);
    await page.keyboard.press('Escape');
    await frames(page);
    if (JSON.stringify(await shownPanels(page)) !== JSON.stringify(before) &&
      (await page.evaluate((l) => !!visitor.control(l) && visitor.shown(visitor.control(l)), label)))
      await pressControl(page, label, touch);
    await waitFor(page, (b) => JSON.stringify([...pano.divSkin.querySelectorAll('[role="dialog"], [role="menu"], [role="region"]')]
      .filter((d) => visitor.shown(d)).map((d) => d.fhId).sort()) === JSON.stringify(b), before);
  }
  // Each hotspot that opens a popup, turned into view and pressed.
  assert.equal(await page.evaluate(() => pano.getCurrentNode()), start, 'no control left the start node');
  for (const id of POPUP_HOTSPOTS) {
    const at = await page.evaluate((i) => {
      const p = pano.hotspotLayer.points.find((x) => x.h.id === i);
      if (!p) return null;
      pano.setPanTiltFov(p.h.pan, p.h.tilt, 90);
      return true;
    }, id);
    if (!at) continue;
    await frames(page);
    const box = await page.locator('[data-hotspot="' + id + '"] [role="button"], [data-hotspot="' + id + '"][role="button"]').first().boundingBox();
    if (!box) continue;
    const before = await openPanels(page);
    if (touch) await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    else await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await frames(page);
    if (JSON.stringify(await openPanels(page)) === JSON.stringify(before)) continue;
    found['popup ' + id] = await axeViolations(page);
    popups++;
    await page.keyboard.press('Escape');
    await waitOpen(page, before).catch(() => {});
  }
  if (popupsExpected && (await page.evaluate(() => !!pano.skinObj))) assert.ok(popups > 0, 'a hotspot opened a popup of the skin');
  // Each language the tour offers.
  for (const code of await page.evaluate(() => pano.getProjectTranslations().map((l) => l.langCode))) {
    await page.evaluate((c) => pano.setLanguage(c), code);
    await waitFor(page, (c) => document.documentElement.lang === c && document.getElementById('container').getAttribute('lang') === c, code)
      .catch(() => {});
    found['language ' + code] = await axeViolations(page);
    found['language ' + code].push(...(await page.evaluate((c) => document.documentElement.lang === c ? [] : [{ id: 'page-language', nodes: [document.documentElement.lang] }], code)));
  }
  return found;
}

const bad = (found) => Object.entries(found).filter(([, v]) => v.length).map(([state, v]) => state + ': ' + JSON.stringify(v));

for (const [i, v] of (variants.length ? variants : [{ folder: 'none', skin: 'none', variant: 'none' }]).entries()) {
  const size = i % 2 === 0 ? DESKTOP : PHONE;
  nodeTest(v.skin + ' ' + v.variant + ' at ' + size.w + ' x ' + size.h + ': axe-core finds nothing, as written and live', { skip }, async () => {
    const written = readFileSync(join(CHECKS, v.folder, 'index.html'), 'utf8');
    // The page reads in the project's language, else in that of its skin's texts (English).
    assert.match(written, /<html lang="en">/, v.skin + ' ' + v.variant + ': the written page names its language');
    nuPages.push([v.folder + ' as written', join(CHECKS, v.folder, 'index.html')]);
    const { page, errors } = await openTour(server.url, '/checks/' + v.folder + '/index.html', size);
    if (v.catalogues)
      assert.deepEqual(await page.evaluate(() => pano.getProjectTranslations().map((l) => l.langCode + '=' + l.langName)).then((l) => l.slice(-4)),
        ['de=Deutsch', 'pt-BR=português', 'sr-Latn=srpski', 'zh-TW=繁體中文'], 'the catalogues\' languages, named in themselves');
    writeFileSync(join(artifactsDir(), 'checkers_' + v.folder + '.png'), await page.screenshot());
    const found = await liveViolations(page, size.touch);
    const live = join(artifactsDir(), 'nu-pages', 'live_' + v.folder + '.html');
    mkdirSync(join(artifactsDir(), 'nu-pages'), { recursive: true });
    writeFileSync(live, await page.content());
    nuPages.push([v.folder + ' live', live]);
    assert.deepEqual(bad(found).map((b) => v.skin + ' ' + v.variant + ' ' + b), []);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

for (const size of [DESKTOP, PHONE]) {
  nodeTest('the sample tour as ./run.sh makes it at ' + size.w + ' x ' + size.h + ': axe-core finds nothing', { skip: skip || sampleSkip }, async () => {
    const file = join(sample.work, 'tour', 'output', 'index.html');
    assert.match(readFileSync(file, 'utf8'), /<html lang="en">/, 'the sample page names its language');
    if (size === DESKTOP) nuPages.push(['the sample as written', file]);
    const { page, errors } = await openTour(sample.server.url, '/index.html', size);
    // The sample's hotspots are node links: no popup.
    const found = await liveViolations(page, size.touch, false);
    if (size === DESKTOP) {
      const live = join(artifactsDir(), 'nu-pages', 'live_sample.html');
      mkdirSync(join(artifactsDir(), 'nu-pages'), { recursive: true });
      writeFileSync(live, await page.content());
      nuPages.push(['the sample live', live]);
    }
    assert.deepEqual(bad(found).map((b) => 'sample ' + b), []);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

nodeTest('the Nu HTML Checker finds no error in the pages, as written or live', { skip }, () => {
  assert.ok(nuPages.length > 0, 'the pages were checked by axe first');
  const byFile = new Map(nuPages.map(([name, file]) => [file, name]));
  const run = spawnSync('java', ['-jar', VNU, '--errors-only', '--format', 'json', ...byFile.keys()], { encoding: 'utf8', timeout: 240000 });
  assert.ok(run.status !== null, 'the checker ran: ' + run.error);
  const messages = JSON.parse(run.stderr || '{"messages":[]}').messages
    .map((m) => (byFile.get(decodeURIComponent(m.url.replace(/^file:/, ''))) || m.url) + ':' + (m.lastLine || '') + ' ' + m.message);
  assert.deepEqual(messages, []);
});

/* Where the page runs. */
for (const v of variants.filter((x, i) => variants.findIndex((y) => y.skin === x.skin) === i)) {
  nodeTest(v.skin + ': served with "' + CSP + '" the tour opens with no violation of the policy', { skip }, async () => {
    const page = await browsers.desktop.context.newPage();
    await page.setViewportSize({ width: 1280, height: 720 });
    await page.addInitScript(() => {
      window.violations = [];
      document.addEventListener('securitypolicyviolation', (e) => window.violations.push(e.violatedDirective + ' ' + e.blockedURI + ' ' +
        e.sourceFile + ':' + e.lineNumber));
    });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const response = await page.goto(cspServer.url + '/checks/' + v.folder + '/index.html');
    assert.equal(response.headers()['content-security-policy'], CSP, 'the page came with the policy');
    await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && pano.hotspotLayer.points.length > 0, null, 30000);
    if (v.skin !== 'none') await waitFor(page, () => !!document.querySelector('#container [role="button"][aria-label="Full screen"]'));
    await frames(page);
    assert.deepEqual(await page.evaluate(() => window.violations), [], 'nothing the policy forbids');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

nodeTest('inside an iframe sandboxed without "allow-same-origin" the visitor reads why the tour cannot load', { skip }, async () => {
  const page = await browsers.desktop.context.newPage();
  await page.setViewportSize({ width: 1000, height: 700 });
  await page.goto(server.url + '/sandboxed.html');
  const frame = await page.waitForFunction(() => document.querySelector('iframe')).then(() => page.frames().find((f) => f !== page.mainFrame()));
  assert.ok(frame, 'the frame is there');
  await frame.waitForFunction(() => !!document.querySelector('[role="alert"]'), null, { timeout: 15000 });
  const said = await frame.evaluate(() => document.querySelector('[role="alert"]').textContent);
  assert.match(said, /allow-same-origin/, 'the message says what the frame needs: ' + said);
  assert.doesNotMatch(said, /Failed to fetch/);
  writeFileSync(join(artifactsDir(), 'checkers_sandboxed.png'), await page.screenshot());
  await page.close();
});
