/* The icons and Lottie animations of the built-in component library in headless Chromium, as a
   tour shows them: every icon state loads as a picture, and every animation plays with the
   Lottie library that tours carry, drawing shapes without a script error. A sheet of each
   category is kept as a screenshot. */
import { test as nodeTest, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, launchBrowser, artifactsDir } from '../../resources/player/test/support/harness.mjs';

const LIBRARY = process.env.HALVORA_BUILTIN_COMPONENTS;
const LOTTIE = process.env.HALVORA_LIBRARIES_DIR && join(process.env.HALVORA_LIBRARIES_DIR, 'lottie', 'lottie.min.js');
const skip = !(LIBRARY && existsSync(LIBRARY) && LOTTIE && existsSync(LOTTIE)) &&
  'needs the built component library and the Lottie library; run through CTest';
const categories = skip ? [] : readdirSync(LIBRARY).sort();
let server, browser;

function sheet(category) {
  const files = readdirSync(join(LIBRARY, category)).sort();
  const icons = files.filter((f) => f.endsWith('.svg') && !/_[oa]\.svg$/.test(f));
  const lotties = files.filter((f) => f.endsWith('.json') && f !== 'info.json');
  const cell = 'display:inline-block;margin:6px;text-align:center;font:11px sans-serif;color:#444';
  const iconCells = icons.map((f) => {
    const base = f.slice(0, -4);
    return '<div style="' + cell + '">' + ['', '_o', '_a'].map((s) =>
      '<img width="40" height="40" data-icon src="' + base + s + '.svg">').join('') + '<br>' + base + '</div>';
  }).join('');
  const lottieCells = lotties.map((f) => '<div style="' + cell + '"><div data-lottie="' + f +
    '" style="width:64px;height:64px;background:#223"></div>' + f + '</div>').join('');
  return '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="background:#e8e8ec;margin:8px">' +
    '<h3 style="font:bold 14px sans-serif">' + category + '</h3>' + iconCells + '<hr>' + lottieCells +
    '<script src="/lottie.min.js"></script><script>' +
    'window.loaded = 0; window.animations = [];' +
    'for (const d of document.querySelectorAll("[data-lottie]")) {' +
    '  const a = lottie.loadAnimation({ container: d, renderer: "svg", loop: true, autoplay: true, path: d.dataset.lottie });' +
    '  a.addEventListener("DOMLoaded", () => { window.loaded++; });' +
    '  window.animations.push(a);' +
    '}</script></body></html>';
}

before(async () => {
  if (skip) return;
  const pages = { '/lottie.min.js': LOTTIE };
  for (const c of categories) pages['/' + c + '/sheet.html'] = { body: sheet(c), type: 'text/html' };
  server = await startServer(LIBRARY, pages);
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

for (const category of categories.length ? categories : ['none']) {
  nodeTest(category + ': icons load and Lottie animations play', { skip }, async () => {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 900, height: 700 });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(server.url + '/' + category + '/sheet.html');
    const count = await page.evaluate(() => document.querySelectorAll('[data-lottie]').length);
    assert.ok(count > 0, 'the category has animations');
    await page.waitForFunction((n) => window.loaded === n, count, { timeout: 15000 });
    // Halfway through, every animation has drawn shapes.
    const drawn = await page.evaluate(() => window.animations.map((a) => {
      a.goToAndStop(Math.floor(a.totalFrames / 2), true);
      return a.wrapper.querySelectorAll('svg path').length;
    }));
    assert.ok(drawn.every((n) => n > 0), 'shapes drawn: ' + drawn.join(','));
    await page.waitForFunction(() => [...document.images].every((i) => i.complete), null, { timeout: 15000 });
    const broken = await page.evaluate(() => [...document.querySelectorAll('img[data-icon]')]
      .filter((i) => !(i.complete && i.naturalWidth > 0)).map((i) => i.getAttribute('src')));
    assert.deepEqual(broken, []);
    writeFileSync(join(artifactsDir(), 'library_' + category + '.png'), await page.screenshot({ fullPage: true }));
    assert.deepEqual(errors, []);
    await page.close();
  });
}
