/* The built-in skins in the real player in headless Chromium: halvora_builtin_skin_tours wrote
   one three-node tour per skin with the HTML5 writer. For each, the generated script passes
   node --check and the skin runs without a script error: the node title shows, a node hotspot
   shows its title on hover, a thumbnail opens its node, and the full screen and auto rotate
   buttons change the player's state (by pointer and by keyboard), the floor plan shows the radar. Every button stays inside the window and clear of the others down to 360 px wide, and
   a 4K player draws the interface twice as large. Screenshots at 1280 x 720, 390 x 844,
   360 x 640, 844 x 390 and 3840 x 2160 are kept. */
import { test as nodeTest, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, launchBrowser, pageHtml, waitFor, artifactsDir } from '../../resources/player/test/support/harness.mjs';
import { TAG_HOTSPOTS } from './visitor.mjs';

const TOURS = process.env.HALVORA_BUILTIN_SKIN_TOURS;
const skip = !(TOURS && existsSync(TOURS)) && 'needs the tours of halvora_builtin_skin_tours; run through CTest';
const skins = skip ? [] : readdirSync(TOURS).filter((d) => existsSync(join(TOURS, d, 'skin.js'))).sort();
const VR = new Set(['venis_vr', 'feather_vr']);
let server, browser;


before(async () => {
  if (skip) return;
  const pages = {};
  for (const [w, h] of [[1280, 720], [390, 844], [360, 640], [844, 390], [3840, 2160]]) {
    const html = pageHtml({ skin: true, config: 'tour.xml', size: [w, h], beforeSkin: TAG_HOTSPOTS })
      .replace('skin=new halvoraSkin(pano);', 'skin=new halvoraSkin(pano);tagHotspots(skin);');
    for (const s of skins) pages['/' + s + '/test_' + w + '.html'] = { body: html, type: 'text/html' };
  }
  server = await startServer(TOURS, pages);
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

async function open(skin, w, h) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: w, height: h });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + '/' + skin + '/test_' + w + '.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'hall' && document.querySelector('[data-hotspot="to_room"]'));
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  return { page, errors };
}

/* Whether an element with exactly this text is shown. */
function textShown(page, text) {
  return page.evaluate((t) => [...document.querySelectorAll('#container div')].some((d) =>
    d.textContent.trim() === t && getComputedStyle(d).visibility === 'visible' && d.getBoundingClientRect().width > 0), text);
}

async function centreOf(page, selector) {
  const box = await page.locator(selector).first().boundingBox();
  assert.ok(box, selector + ' is on the page');
  return [box.x + box.width / 2, box.y + box.height / 2];
}

for (const skin of skins.length ? skins : ['none']) {
  nodeTest(skin + ': the generated script passes node --check', { skip }, () => {
    const scripts = VR.has(skin) ? ['skin.js', 'skin_vr.js'] : ['skin.js'];
    for (const file of scripts) {
      assert.ok(existsSync(join(TOURS, skin, file)), file + ' was written');
      const check = spawnSync(process.execPath, ['--check', join(TOURS, skin, file)], { encoding: 'utf8' });
      assert.equal(check.status, 0, check.stderr);
    }
  });

  nodeTest(skin + ': title, hotspot tooltip, thumbnails and player switches', { skip }, async () => {
    const sizes = {};
    for (const [w, h] of [[1280, 720], [390, 844], [360, 640], [844, 390], [3840, 2160]]) {
      const { page, errors } = await open(skin, w, h);
      writeFileSync(join(artifactsDir(), skin + '_' + w + 'x' + h + '.png'), await page.screenshot());
      if (!VR.has(skin)) assert.ok(await textShown(page, 'Entrance hall'), 'the node title is shown');
      assert.equal(await textShown(page, 'Go to the room'), false, 'the tooltip waits for the pointer');
      const [x, y] = await centreOf(page, '[data-hotspot="to_room"] svg, [data-hotspot="to_room"] img, [data-hotspot="to_room"] > div');
      await page.mouse.move(x, y);
      await waitFor(page, () => [...document.querySelectorAll('[data-hotspot="to_room"] div')].some((d) =>
        d.textContent.trim() === 'Go to the room' && getComputedStyle(d).visibility === 'visible'));
      if (w === 1280) writeFileSync(join(artifactsDir(), skin + '_tooltip.png'), await page.screenshot());
      await page.mouse.move(2, 2);

      // Every button of the skin is on the screen and clear of the others, however narrow it is.
      const boxes = await page.evaluate(() => [...document.querySelectorAll('#container [role="button"]')]
        .filter((b) => !b.closest('[data-hotspot]') && getComputedStyle(b).visibility === 'visible')
        .map((b) => { const r = b.getBoundingClientRect(); return { label: b.getAttribute('aria-label'), x: r.x, y: r.y, r: r.right, b: r.bottom }; })
        .filter((r) => r.r > r.x));
      for (const box of boxes)
        assert.ok(box.x >= 0 && box.y >= 0 && box.r <= w && box.b <= h, box.label + ' is inside the ' + w + ' x ' + h + ' window');
      for (const a of boxes)
        for (const b of boxes)
          if (a !== b) assert.ok(a.r <= b.x || b.r <= a.x || a.b <= b.y || b.b <= a.y, a.label + ' and ' + b.label + ' overlap at ' + w);

      // On a 4K player the interface is drawn twice as large.
      if (!VR.has(skin)) {
        const full = await page.locator('[aria-label="Full screen"][role="button"]').first().boundingBox();
        sizes[w] = full.width;
        if (w === 3840) assert.equal(sizes[3840], 2 * sizes[1280], 'the full screen button at 4K');
      }

      const menu = page.locator('[aria-label="All views"][role="button"]');
      if (!VR.has(skin) && w === 1280 && await menu.count()) {
        // A thumbnail opens its node; the menu opens from its button.
        await menu.first().click();
        await waitFor(page, () => [...document.querySelectorAll('#container div')].some((d) => d.fhNodeId === 'yard' &&
          getComputedStyle(d).visibility === 'visible'));
        const [tx, ty] = await page.evaluate(() => {
          const d = [...document.querySelectorAll('#container div')].find((e) => e.fhNodeId === 'yard');
          d.scrollIntoView({ block: 'nearest', inline: 'nearest' });
          const r = d.getBoundingClientRect();
          return [r.x + r.width / 2, r.y + r.height / 2];
        });
        writeFileSync(join(artifactsDir(), skin + '_thumbnails.png'), await page.screenshot());
        await page.mouse.click(tx, ty);
        await waitFor(page, () => pano.getCurrentNode() === 'yard');
        assert.ok(await textShown(page, 'Back yard'), 'the title follows the node');
      }
      const plan = page.locator('[aria-label="Floor plan"][role="button"]');
      if (!VR.has(skin) && w === 1280 && await plan.count()) {
        // The floor plan opens from its button and shows the radar of the current view.
        await plan.first().click();
        await waitFor(page, () => {
          const radar = document.getElementById('radarPath');
          if (!radar) return false;
          const r = radar.getBoundingClientRect();
          return r.width > 0 && getComputedStyle(radar).visibility === 'visible';
        });
        writeFileSync(join(artifactsDir(), skin + '_floorplan.png'), await page.screenshot());
        await plan.first().click();
      }
      if (!VR.has(skin) && w === 1280) {
        await page.locator('[aria-label="Auto rotate"]').first().click();
        await waitFor(page, () => pano.getIsAutorotating());
        // Keyboard users reach the same button and press it with Enter.
        await page.locator('[aria-label="Auto rotate"]').first().focus();
        await page.keyboard.press('Enter');
        await waitFor(page, () => !pano.getIsAutorotating());
        await page.locator('[aria-label="Full screen"]').first().click();
        await waitFor(page, () => pano.getIsFullscreen());
        await page.evaluate(() => document.exitFullscreen());
      }
      assert.deepEqual(errors, []);
      await page.close();
    }
  });
}
