/* Player timing on loopback in headless Chromium: a node with 4096-pixel cube faces
   (levels 4096 .. 256, tiles of 510 with overlap, JPEG made by the browser's canvas).
   Measures the time to the first frame at full resolution and the frame rate while dragging.
     node bench/player/bench_player.mjs [PLAYER_JS]
   Needs the player build tools (HALVORA_NODE_MODULES, default build-player/resources/player-npm/node_modules). */
import { mkdirSync, writeFileSync, rmSync, existsSync } from 'node:fs';
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..', '..');
process.env.HALVORA_PLAYER_JS ||= process.argv[2] || join(root, 'build-player', 'resources', 'halvora_player_gc.js');
process.env.HALVORA_NODE_MODULES ||= join(root, 'build-player', 'resources', 'player-npm', 'node_modules');
const { startServer, launchBrowser, tempDir, PLAYER_JS } = await import(join(root, 'resources', 'player', 'test', 'support', 'harness.mjs'));
if (!existsSync(PLAYER_JS)) { console.error('Build the player first: ' + PLAYER_JS); process.exit(2); }

const FACE = 4096, TILE = 510;
const levels = [];
for (let w = FACE; ; w = Math.floor(w / 2)) { levels.push(w); if (w <= TILE) break; }
const dir = tempDir('halvora-bench-');
const browser = await launchBrowser();
const server = await startServer(dir, { '/halvora_player.js': PLAYER_JS });
try {
  // Tiles are drawn and compressed by the browser itself.
  const gen = await browser.context.newPage();
  await gen.goto(server.url + '/none');
  const jobs = [];
  for (let li = 0; li < levels.length; li++) {
    const W = levels[li], n = Math.ceil(W / TILE);
    for (let f = 0; f < 6; f++) for (let y = 0; y < n; y++) for (let x = 0; x < n; x++) {
      jobs.push({ li, f, x, y, W, w: Math.min(TILE, W - TILE * x) + 2, h: Math.min(TILE, W - TILE * y) + 2 });
    }
  }
  const t0 = Date.now();
  for (let i = 0; i < jobs.length; i += 24) {
    const batch = jobs.slice(i, i + 24);
    const out = await gen.evaluate(async (list) => {
      const res = [];
      for (const j of list) {
        const c = new OffscreenCanvas(j.w, j.h);
        const g = c.getContext('2d');
        const hue = j.f * 60;
        const grad = g.createLinearGradient(0, 0, j.w, j.h);
        grad.addColorStop(0, 'hsl(' + hue + ',70%,45%)');
        grad.addColorStop(1, 'hsl(' + (hue + 30) + ',70%,65%)');
        g.fillStyle = grad;
        g.fillRect(0, 0, j.w, j.h);
        g.fillStyle = 'rgba(0,0,0,0.6)';
        for (let k = 0; k < 40; k++) g.fillRect((k * 37) % j.w, (k * 53) % j.h, 20, 3);
        g.font = '48px sans-serif';
        g.fillText(j.li + ' ' + j.f + ' ' + j.x + ',' + j.y, 20, 80);
        const blob = await c.convertToBlob({ type: 'image/jpeg', quality: 0.85 });
        const buf = new Uint8Array(await blob.arrayBuffer());
        let s = '';
        for (let k = 0; k < buf.length; k += 0x8000) s += String.fromCharCode.apply(null, buf.subarray(k, k + 0x8000));
        res.push(btoa(s));
      }
      return res;
    }, batch);
    batch.forEach((j, k) => {
      const p = join(dir, 'tiles', 'cf_' + j.f, 'l_' + (levels.length - 1 - j.li), 'c_' + j.x, 'tile_' + j.y + '.jpg');
      mkdirSync(dirname(p), { recursive: true });
      writeFileSync(p, Buffer.from(out[k], 'base64'));
    });
  }
  const strip = join(dir, 'tiles', 'cf_6', 'l_0', 'c_0', 'tile_0.jpg');
  mkdirSync(dirname(strip), { recursive: true });
  writeFileSync(strip, Buffer.from(await gen.evaluate(async () => {
    const c = new OffscreenCanvas(64, 384); const g = c.getContext('2d');
    for (let f = 0; f < 6; f++) { g.fillStyle = 'hsl(' + f * 60 + ',70%,55%)'; g.fillRect(0, f * 64, 64, 64); }
    const b = new Uint8Array(await (await c.convertToBlob({ type: 'image/jpeg' })).arrayBuffer());
    return btoa(String.fromCharCode.apply(null, b));
  }), 'base64'));
  await gen.close();
  console.log('tiles: ' + jobs.length + ' made in ' + ((Date.now() - t0) / 1000).toFixed(1) + ' s');

  const levelEls = levels.map((w, i) => '<level width="' + w + '" height="' + w + '" preload="' + (i === levels.length - 1 ? 1 : 0) +
    '" predecode="' + (i === levels.length - 1 ? 1 : 0) + '"/>').join('');
  writeFileSync(join(dir, 'pano.xml'), '<?xml version="1.0" encoding="UTF-8"?>\n<tour start="n"><panorama id="n">' +
    '<input width="' + FACE + '" height="' + FACE + '" leveltilesize="' + TILE + '" levelbias="0.400" levelbiashidpi="1.000" overlap="1" ' +
    'leveltileurl="tiles/cf_%c/l_%l/c_%x/tile_%y.jpg" levelingroll="0" levelingpitch="0">' + levelEls +
    '<preview color="0x808080" strip="1"/></input><view pannorth="0" fovmode="0"><start pan="0" tilt="0" fov="25" projection="4"/>' +
    '<min pan="0" tilt="-90" fovpixel="2"/><max pan="360" tilt="90" fov="120" scaletofit="1"/></view>' +
    '<userdata nodeid="n" title="Bench"/><control sensitivity="8" simulatemass="0" invertcontrol="1"/></panorama></tour>');
  writeFileSync(join(dir, 'index.html'), '<!DOCTYPE html><html><body style="margin:0;background:#000">' +
    '<script src="halvora_player.js"></script><div id="container" style="width:1280px;height:720px"></div><script>' +
    'window.bench={};pano=new halvoraPlayer("container");' +
    'pano.addListener("imagesready",function(){if(!bench.full){bench.full=performance.now();bench.level=pano.images.level;}});' +
    'bench.start=performance.now();pano.readConfigUrl("pano.xml");</script></body></html>');

  const runs = [];
  for (let r = 0; r < 3; r++) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1280, height: 720 });
    await page.goto(server.url + '/index.html');
    await page.waitForFunction(() => window.bench && bench.full, null, { timeout: 30000, polling: 10 });
    const b = await page.evaluate(() => ({ fromLoad: bench.full, fromConfig: bench.full - bench.start, level: bench.level }));
    // Drag for three seconds while the page records its frame times.
    await page.evaluate(() => {
      bench.frames = [];
      const tick = (t) => { bench.frames.push(t); if (bench.recording) requestAnimationFrame(tick); };
      bench.recording = true;
      requestAnimationFrame(tick);
    });
    await page.mouse.move(640, 360);
    await page.mouse.down();
    const tDrag = Date.now();
    let k = 0;
    while (Date.now() - tDrag < 3000) {
      k++;
      await page.mouse.move(640 + 300 * Math.sin(k / 15), 360 + 120 * Math.sin(k / 23));
      await page.waitForTimeout(8);
    }
    await page.mouse.up();
    const f = await page.evaluate(() => { bench.recording = false; return bench.frames; });
    const d = [];
    for (let i = 1; i < f.length; i++) d.push(f[i] - f[i - 1]);
    d.sort((a, c) => a - c);
    const fps = (f.length - 1) / ((f[f.length - 1] - f[0]) / 1000);
    runs.push({ ...b, fps, p95: d[Math.floor(d.length * 0.95)], worst: d[d.length - 1], tiles: server.requests.filter((q) => q.path.startsWith('/tiles/')).length });
    await page.close();
  }
  for (const r of runs) {
    console.log('first full-resolution frame: ' + r.fromLoad.toFixed(0) + ' ms after navigation start (' + r.fromConfig.toFixed(0) +
      ' ms after readConfigUrl), level index ' + r.level + '; dragging: ' + r.fps.toFixed(1) + ' fps, 95th percentile frame ' +
      r.p95.toFixed(1) + ' ms, worst ' + r.worst.toFixed(1) + ' ms');
  }
} finally {
  await browser.close();
  await server.close();
  rmSync(dir, { recursive: true, force: true });
}
