/* What the built-in skins show a visitor, at 1280 x 720 with a mouse and at 390 x 844 on a touch
   screen, on the tours of halvora_builtin_skin_tours with a video, a document and a web link
   added to the hall: an information hotspot opens its own title and description however it
   is pressed (a click, a tap, the Enter key, without a hover first); a video hotspot plays
   its video and a document hotspot shows its document; a web link asks for nothing while the
   pointer crosses it; a tap leaves no tooltip; a link that names only a projection opens in
   it; texts read from a photo show as text; the switches show whether they are on, on screen
   and to assistive technology; and the VR button shows only where VR can start. Screenshots
   of each skin's information and video popups are kept. */
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, pageHtml, waitFor, artifactsDir, tempDir, test as nodeTest, sideBySide, timed, stepUntil } from '../../resources/player/test/support/harness.mjs';
import { install, press, pressControl, waitOpen, strayRequests, visitorBrowsers, TAG_HOTSPOTS } from './visitor.mjs';

const TOURS = process.env.HALVORA_BUILTIN_SKIN_TOURS;
const skip = !(TOURS && existsSync(TOURS)) && 'needs the tours of halvora_builtin_skin_tours; run through CTest';
const skins = skip ? [] : readdirSync(TOURS).filter((d) => existsSync(join(TOURS, d, 'skin.js')) && !existsSync(join(TOURS, d, 'skin_vr.js'))).sort();
const SIZES = [{ w: 1280, h: 720, touch: false }, { w: 390, h: 844, touch: true }];
// For what does not depend on the layout (the requests a hover makes, a link's projection, the
// texts of a hostile project): a small desktop window, cheap to draw.
const SMALL = { w: 320, h: 240, touch: false };
// The skins with popups for pictures, videos and documents.
const FULL = new Set(['venis', 'feather_box', 'material_index']);
// Hotspots added to the hall: the writer's own attributes.
const spot = (id, skinid, pan, title, url, target = '') =>
  `<hotspot description="" id="${id}" pan="${pan}" skinid="${skinid}" target="${target}" tilt="5" title="${title}" url="${url}"/>`;
const EXTRA = spot('video_hall', 'ht_video_url', -40, 'A short film', 'clip.webm') + spot('pdf_hall', 'ht_pdf', -80, 'The house rules', 'rules.pdf') +
  spot('url_hall', 'ht_url', 80, 'Our site', 'site.html', '_blank');
let server, browsers, desktop, phone;

/* A PDF of one page with one line of text, its cross-reference table counted out. */
function onePagePdf(text) {
  const objects = ['<< /Type /Catalog /Pages 2 0 R >>', '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>',
    null, '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>'];
  const stream = `BT /F1 18 Tf 20 100 Td (${text}) Tj ET`;
  objects[3] = `<< /Length ${stream.length} >>\nstream\n${stream}\nendstream`;
  let out = '%PDF-1.4\n';
  const offsets = objects.map((o, i) => {
    const at = out.length;
    out += `${i + 1} 0 obj\n${o}\nendobj\n`;
    return at;
  });
  const xref = out.length;
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n` + offsets.map((o) => String(o).padStart(10, '0') + ' 00000 n \n').join('');
  return out + `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
}

before(async () => {
  if (skip) return;
  const work = tempDir('halvora-skin-content-');
  const clip = join(work, 'clip.webm');
  const made = spawnSync('ffmpeg', ['-y', '-v', 'error', '-f', 'lavfi', '-i', 'color=c=0x20a040:s=160x90:r=10:d=4', '-c:v', 'libvpx',
    '-b:v', '100k', clip]);
  assert.equal(made.status, 0, String(made.stderr));
  const pages = {};
  for (const { w, h } of [...SIZES, SMALL]) {
    const html = pageHtml({ skin: true, config: 'content.xml', size: [w, h], beforeSkin: TAG_HOTSPOTS })
      .replace('skin=new halvoraSkin(pano);', 'skin=new halvoraSkin(pano);tagHotspots(skin);');
    const photo = pageHtml({ skin: true, config: 'tour.xml', size: [w, h] });
    for (const s of skins) {
      pages['/' + s + '/content_' + w + '.html'] = { body: html, type: 'text/html' };
      pages['/photo/' + s + '/photo_' + w + '.html'] = { body: photo, type: 'text/html' };
    }
  }
  for (const s of skins) {
    const xml = readFileSync(join(TOURS, s, 'tour.xml'), 'utf8').replace(/<hotspot [^>]*id="info_hall"[^>]*\/>/, (m) => m + EXTRA);
    assert.ok(xml.includes('id="video_hall"'), s + ': the hall takes the added hotspots');
    pages['/' + s + '/content.xml'] = { body: xml, type: 'text/xml' };
    pages['/' + s + '/clip.webm'] = clip;
    pages['/' + s + '/rules.pdf'] = { body: Buffer.from(onePagePdf('House rules')), type: 'application/pdf' };
    pages['/' + s + '/site.html'] = { body: '<!DOCTYPE html><title>Our site</title>', type: 'text/html' };
  }
  server = await startServer(TOURS, pages);
  browsers = await visitorBrowsers(['--autoplay-policy=no-user-gesture-required']);
  ({ desktop, phone } = browsers);
});

after(async () => {
  if (browsers) await browsers.close(server);
});

async function open(path, { w, h, touch }, hotspots = true, clock = false) {
  const page = await (touch ? phone : desktop).context.newPage();
  await page.setViewportSize({ width: w, height: h });
  if (clock) await timed(page);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + path);
  await waitFor(page, (tagged) => window.pano && pano.getCurrentNode() === 'hall' && (!tagged || document.querySelector('[data-hotspot="to_room"]')),
    hotspots);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await install(page);
  return { page, errors };
}

const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

/* The marker of a hotspot of the hall, turned into view; its centre. */
async function marker(page, id, pan) {
  await page.evaluate((p) => pano.setPanTiltFov(p, 5, 90), pan);
  await frames(page);
  const box = await page.locator('[data-hotspot="' + id + '"] [role="button"]').first().boundingBox();
  assert.ok(box, id + ' is on the page');
  return [box.x + box.width / 2, box.y + box.height / 2];
}

/* Presses a hotspot as asked: "key" focuses its marker and presses Enter, "space" Space, with no pointer. */
async function pressHotspot(page, id, pan, how) {
  const at = await marker(page, id, pan);
  if (how === 'key' || how === 'space') {
    await page.locator('[data-hotspot="' + id + '"] [role="button"]').first().focus();
    await page.keyboard.press(how === 'key' ? 'Enter' : ' ');
  } else {
    await press(page, at, how === 'tap');
  }
}

/* The texts of the open dialog. */
const dialogText = (page) => page.evaluate(() => {
  const d = [...document.querySelectorAll('#container [role="dialog"]')].find((e) => visitor.shown(e));
  return d ? d.innerText.replace(/\s+/g, ' ').trim() : null;
});

/* Closes the open popup as a visitor does: Escape on a desktop, a tap beside it on a phone. */
async function closePopup(page, { h, touch }) {
  if (touch) await press(page, [4, h / 2], true, 'popup_veil');
  else await page.keyboard.press('Escape');
  await waitOpen(page, []);
}

const ways = (touch) => (touch ? ['tap'] : ['click', 'key', 'space']);

sideBySide('what the built-in skins show a visitor', () => {
  for (const skin of skins.length ? skins : ['none']) {
    for (const size of SIZES) {
      const { w, h, touch } = size;
      const name = skin + ' at ' + w + ' x ' + h;

      nodeTest(name + ': an information hotspot opens its own title and description', { skip }, async () => {
        const { page, errors } = await open('/' + skin + '/content_' + w + '.html', size);
        for (const how of ways(touch)) {
          await pressHotspot(page, 'info_hall', 40, how);
          await waitFor(page, () => visitor.openPanels().length === 1);
          const words = await dialogText(page);
          assert.match(words, /About the hall/, how + ': the hotspot title shows: ' + words);
          assert.match(words, /Some words on the hall/, how + ': the hotspot description shows: ' + words);
          assert.doesNotMatch(words, /Entrance hall/, how + ': not the node title');
          // A tap leaves no pointer over the marker: its tooltip goes with the tap.
          assert.equal(await page.evaluate(() => visitor.shownId('ht_info_tooltip')), false, how + ': no tooltip stays');
          if (how === 'click' || how === 'tap') writeFileSync(join(artifactsDir(), 'content_' + skin + '_' + w + 'x' + h + '_info.png'), await page.screenshot());
          await closePopup(page, size);
        }
        assert.deepEqual(errors, []);
        await page.close();
      });

      nodeTest(name + ': a video hotspot plays its video, a document hotspot shows its document', { skip }, async () => {
        const { page, errors } = await open('/' + skin + '/content_' + w + '.html', size);
        const how = touch ? 'tap' : 'click';
        if (!FULL.has(skin)) {
          // Without a popup of its own the video opens in a tab of its own.
          const tab = page.context().waitForEvent('page');
          await pressHotspot(page, 'video_hall', -40, how);
          const opened = await tab;
          assert.match(opened.url(), /\/clip\.webm$/, 'the video opens');
          await opened.close();
          assert.deepEqual(errors, []);
          await page.close();
          return;
        }
        await pressHotspot(page, 'video_hall', -40, how);
        await waitFor(page, () => visitor.openPanels().includes('popup_video'));
        await waitFor(page, () => {
          const v = document.querySelector('#container video');
          return v && visitor.shown(v) && v.readyState >= 2 && v.currentTime > 0 && /clip\.webm$/.test(v.currentSrc);
        });
        assert.equal(await page.evaluate(() => [...document.querySelectorAll('#container img')].some((i) => visitor.shown(i) &&
          i.closest('[role="dialog"]') && i.getAttribute('src') === '')), false, 'no empty picture in the popup');
        await page.waitForTimeout(300);
        writeFileSync(join(artifactsDir(), 'content_' + skin + '_' + w + 'x' + h + '_video.png'), await page.screenshot());
        // Closing the popup stops the video.
        await closePopup(page, size);
        assert.equal(await page.evaluate(() => [...document.querySelectorAll('#container video')].some((v) => !v.paused)), false,
          'no video plays on');

        await pressHotspot(page, 'pdf_hall', -80, how);
        await waitFor(page, () => visitor.openPanels().includes('popup_pdf'));
        await waitFor(page, () => {
          const f = [...document.querySelectorAll('#container iframe')].find((e) => visitor.shown(e));
          const app = f && f.contentWindow && f.contentWindow.PDFViewerApplication;
          return app && app.pdfDocument && app.pdfDocument.numPages === 1 && /rules\.pdf/.test(decodeURIComponent(f.src));
        }, undefined, 60000);
        writeFileSync(join(artifactsDir(), 'content_' + skin + '_' + w + 'x' + h + '_document.png'), await page.screenshot());
        assert.deepEqual(strayRequests(server), [], 'no request failed');
        assert.deepEqual(errors, []);
        await page.close();
      });

      nodeTest(name + ': the switches show whether they are on', { skip }, async () => {
        const { page, errors } = await open('/' + skin + '/content_' + w + '.html', size);
        const state = (label) => page.evaluate((l) => {
          const b = visitor.control(l);
          const shown = [...b.querySelectorAll('img')].filter((i) => getComputedStyle(i).visibility !== 'hidden').map((i) => i.src);
          return { pressed: b.getAttribute('aria-pressed'), expanded: b.getAttribute('aria-expanded'), look: shown.join() };
        }, label);
        const away = () => (touch ? Promise.resolve() : page.mouse.move(w / 2, h / 2));
        for (const [label, attribute] of [['Auto rotate', 'pressed'], ['All views', 'expanded']]) {
          if (!(await page.evaluate((l) => !!visitor.control(l), label))) continue;
          const off = await state(label);
          assert.equal(off[attribute], 'false', label + ' says it is off');
          await pressControl(page, label, touch);
          await away();
          await waitFor(page, ([l, a]) => visitor.control(l).getAttribute('aria-' + a) === 'true', [label, attribute]);
          await frames(page);
          const on = await state(label);
          assert.notEqual(on.look, off.look, label + ' looks on once the pointer has left');
          await pressControl(page, label, touch);
          await away();
          await waitFor(page, ([l, a]) => visitor.control(l).getAttribute('aria-' + a) === 'false', [label, attribute]);
          await frames(page);
          assert.equal((await state(label)).look, off.look, label + ' looks off again');
        }
        // Full screen, as the browser reports it.
        if (await page.evaluate(() => !!visitor.control('Full screen'))) {
          assert.equal((await state('Full screen')).pressed, 'false');
          await pressControl(page, 'Full screen', touch);
          await waitFor(page, () => !!document.fullscreenElement && visitor.control('Full screen').getAttribute('aria-pressed') === 'true');
          await page.evaluate(() => document.exitFullscreen());
          await waitFor(page, () => visitor.control('Full screen').getAttribute('aria-pressed') === 'false');
        }
        // No VR in this browser: no VR button.
        assert.equal(await page.evaluate(() => pano.hasVR()), false, 'the test browser has no WebXR');
        assert.ok(!(await page.evaluate(() => visitor.shownControls())).includes('Enter VR'), 'no VR button where VR cannot start');
        assert.deepEqual(errors, []);
        await page.close();
      });
    }

    nodeTest(skin + ': a web link asks for nothing while the pointer crosses it, a link may name only its projection', { skip }, async () => {
      const size = SMALL;
      // On the page's clock, so that the change's blend and projection move are stepped.
      const { page, errors } = await open('/' + skin + '/content_' + size.w + '.html', size, true, true);
      const at = await marker(page, 'url_hall', 80);
      await page.mouse.move(at[0], at[1]);
      await page.waitForTimeout(300);
      await page.mouse.move(2, size.h / 2);
      await page.waitForTimeout(200);
      assert.deepEqual(server.requests.filter((r) => r.path.endsWith('/site.html')), [], 'the web page is not asked for as a picture');
      await page.evaluate(() => pano.openNext('{room}', '///9'));
      await stepUntil(page, () => pano.getCurrentNode() === 'room' && pano.getProjection() === 9 && !pano.projAnim);
      assert.deepEqual(errors, []);
      await page.close();
    });

    nodeTest(skin + ': texts read from a photo show as text', { skip }, async () => {
      for (const size of SIZES) {
        const { page, errors } = await open('/photo/' + skin + '/photo_' + size.w + '.html', size, false);
        // The title in, however it shows (the assertions below say how it must).
        await waitFor(page, () => visitor.texts().some((t) => t.includes('Hall'))).catch(() => {});
        const texts = await page.evaluate(() => visitor.texts().join(' | '));
        assert.ok(texts.includes('<i>Hall</i>'), 'the title shows its markup as written: ' + texts);
        assert.equal(await page.evaluate(() => !!document.querySelector('#container i')), false, 'no markup of the photo in the page');
        if (await page.evaluate(() => !!visitor.control('About this view'))) {
          await pressControl(page, 'About this view', size.touch);
          await waitFor(page, () => visitor.openPanels().length === 1);
          assert.match(await dialogText(page), /<img src=x onerror/, 'the description shows as written');
          await closePopup(page, size);
        }
        if (await page.evaluate(() => !!visitor.control('All views'))) {
          await pressControl(page, 'All views', size.touch);
          await waitFor(page, () => [...document.querySelectorAll('#container div')].some((d) => d.fhNodeId === 'hall' && visitor.shown(d)));
        }
        await page.waitForTimeout(300);
        assert.equal(await page.evaluate(() => window.photoScriptRan === true), false, "the photo's script never runs");
        assert.equal(await page.evaluate(() => !!document.querySelector('#container img[onerror]')), false, "no element of the photo's");
        assert.deepEqual(errors, []);
        await page.close();
      }
    });
  }
});

/* The hostile tours: every text of the project and a German catalogue hold formatting, a picture
   with an error handler, a javascript: link, a script and a handler of their own, each naming its
   source (halvora_builtin_skin_tours). The skin's own page and every tour and VR skin. */
const hostileSkins = skip ? [] : readdirSync(join(TOURS, 'hostile')).filter((d) => existsSync(join(TOURS, 'hostile', d, 'skin.js'))).sort();
// Where each source shows: at the start, in the node's information, in a hotspot's, after a
// switch to German and a move to the yard. A source a skin does not show has no row there.
const SOURCES = [
  ['title', 'start'], ['hotspot', 'start'], ['description', 'about'], ['userdata', 'about'], ['hotspotdescription', 'hotspot'],
  ['po', 'german'],
];
// Skins whose information on the node leaves out its user data.
const NO_USERDATA = new Set(['feather_orb', 'neto']);

/* In the page: which sources render their formatting, and what of the hostile markup came through. */
const hostileFindings = () => {
  const c = document.getElementById('container');
  const rendered = [...c.querySelectorAll('b')].map((b) => /^Mark (\w+)$/.exec(b.textContent.trim())).filter(Boolean).map((m) => m[1]);
  const kept = [...c.querySelectorAll('i')].some((i) => i.textContent === 'kept') && !!c.querySelector('a[href="https://example.org/"]');
  const bad = [];
  for (const e of c.querySelectorAll('*')) {
    for (const a of e.attributes) {
      if (/^on/i.test(a.name)) bad.push(e.localName + ' ' + a.name);
      if (/javascript:|url\(/i.test(a.value)) bad.push(e.localName + ' ' + a.name + '=' + a.value);
    }
    if (e.localName === 'script' && /window\.ran/.test(e.textContent)) bad.push('script');
  }
  const walker = document.createTreeWalker(c, NodeFilter.SHOW_TEXT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) if (/<b>Mark|onerror/.test(n.data)) bad.push('raw markup ' + n.data.slice(0, 40));
  return { rendered: [...new Set(rendered)].sort(), kept, bad, ran: window.ran || [], title: document.title };
};

sideBySide('the texts of hostile projects', () => {
  for (const skin of hostileSkins.length ? hostileSkins : ['none']) {
    nodeTest(skin + ': the texts of a project and its translation keep their formatting, never their code', { skip }, async () => {
      const size = SMALL;
      const page = await desktop.context.newPage();
      await page.setViewportSize({ width: size.w, height: size.h });
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await page.goto(server.url + '/hostile/' + skin + '/index.html');
      await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall');
      await frames(page);
      await install(page);
      const seen = { start: await page.evaluate(hostileFindings) };
      if (await page.evaluate(() => !!visitor.control('About this view'))) {
        await pressControl(page, 'About this view', false);
        await waitFor(page, () => visitor.openPanels().length === 1);
        seen.about = await page.evaluate(hostileFindings);
        await closePopup(page, size);
      }
      const info = page.locator('#container [role="button"][aria-label*="Mark hotspot"]');
      if (await info.count()) {
        await page.evaluate(() => pano.setPanTiltFov(40, 5, 90));
        await frames(page);
        await info.first().focus();
        await page.keyboard.press('Enter');
        await waitFor(page, () => visitor.openPanels().length === 1);
        seen.hotspot = await page.evaluate(hostileFindings);
        await closePopup(page, size);
      }
      await page.evaluate(() => { pano.setLanguage('de'); pano.openNext('{yard}'); });
      await waitFor(page, () => pano.getCurrentNode() === 'yard' && pano.getLanguage() === 'de');
      await frames(page);
      seen.german = await page.evaluate(hostileFindings);
      for (const [when, found] of Object.entries(seen)) {
        assert.deepEqual(found.ran, [], when + ': no handler, link or script of a text ran');
        assert.deepEqual(found.bad, [], when + ': none of their markup reached the page');
      }
      assert.ok(seen.start.kept, 'italics and a web link are kept');
      assert.match(seen.start.title, /^Mark project kept link bad/, 'the page title is the project title\'s text: ' + seen.start.title);
      for (const [source, when] of SOURCES) {
        if (!seen[when] || (source === 'userdata' && NO_USERDATA.has(skin))) continue;
        assert.ok(seen[when].rendered.includes(source), when + ': the ' + source + ' shows its bold text: ' + seen[when].rendered.join(', '));
      }
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});
