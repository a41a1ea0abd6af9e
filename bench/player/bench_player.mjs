/* Player timing on loopback in headless Chromium, on the tour that the HTML5 writer makes for
   it: halvora_player_fixtures --large writes one multiresolution cube node with 4096-pixel
   faces (levels 4096 .. 512, tiles of 510 with overlap, JPEG of a grained test pattern).
   Measures the time to the first frame at full resolution (the player's "imagesready" after
   the 4096 level's visible tiles are drawn), the frame rate while dragging for five seconds
   (the page's own requestAnimationFrame times; a frame counts as dropped when it took more
   than 1.5 display frames), the same drag in the stereographic projection where the player
   has it, and the texture memory the tile cache holds while the view pans round for 30
   seconds (peak, from the player's cache entries).
     node bench/player/bench_player.mjs [BUILD_DIR]
   BUILD_DIR defaults to build-player; HALVORA_PLAYER_TOURS may name a folder that the tool
   already filled with --large; BENCH_PLAYER_JS may name another runtime file to serve in
   place of the tour's own (the player of another branch, for a side-by-side). */
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..', '..');
const build = resolve(process.argv[2] || join(root, 'build-player'));
process.env.HALVORA_NODE_MODULES ||= join(build, 'resources', 'player-npm', 'node_modules');
process.env.HALVORA_PLAYER_FIXTURES ||= join(build, 'tests', 'output', 'halvora_player_fixtures');
const { startServer, launchBrowser, writerTours } = await import(join(root, 'resources', 'player', 'test', 'support', 'harness.mjs'));

const RUNS = Number(process.env.BENCH_RUNS) || 3;
const VIEW = { width: 1280, height: 720 };

const t0 = Date.now();
const tours = await writerTours({ large: true });
console.log('tour written in ' + ((Date.now() - t0) / 1000).toFixed(1) + ' s: ' + tours.dir + '/large');
const page = '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="margin:0;background:#000">' +
  '<script src="halvora_player.js"></script><div id="container" style="width:' + VIEW.width + 'px;height:' + VIEW.height + 'px"></div><script>' +
  'window.bench={};pano=new halvoraPlayer("container");' +
  'pano.addListener("imagesready",function(){if(!bench.full){bench.full=performance.now();bench.level=pano.images.level;}});' +
  'bench.start=performance.now();pano.readConfigUrl("tour.xml");</script></body></html>';
const extra = { '/large/bench.html': { body: page, type: 'text/html' } };
if (process.env.BENCH_PLAYER_JS) extra['/large/halvora_player.js'] = process.env.BENCH_PLAYER_JS;
console.log('runtime: ' + (process.env.BENCH_PLAYER_JS || 'the tour\'s own'));
const server = await startServer(tours.dir, extra);
const browser = await launchBrowser();
try {
  const runs = [];
  for (let r = 0; r < RUNS; r++) {
    const from = server.requests.length;
    const tab = await browser.context.newPage();
    await tab.setViewportSize(VIEW);
    await tab.goto(server.url + '/large/bench.html');
    await tab.waitForFunction(() => window.bench && bench.full, null, { timeout: 30000, polling: 10 });
    const b = await tab.evaluate(() => ({ fromLoad: bench.full, fromConfig: bench.full - bench.start, level: bench.level }));
    const tiles = server.requests.slice(from).filter((q) => q.path.startsWith('/large/tiles/'));
    const bad = server.requests.slice(from).filter((q) => q.status >= 400 && q.path !== '/favicon.ico').length;
    const drag = async (ms) => {
      await tab.evaluate(() => {
        bench.frames = [];
        const tick = (t) => { bench.frames.push(t); if (bench.recording) requestAnimationFrame(tick); };
        bench.recording = true;
        requestAnimationFrame(tick);
      });
      await tab.mouse.move(640, 360);
      await tab.mouse.down();
      const tDrag = Date.now();
      let k = 0;
      while (Date.now() - tDrag < ms) {
        k++;
        await tab.mouse.move(640 + 300 * Math.sin(k / 15), 360 + 120 * Math.sin(k / 23));
        await tab.waitForTimeout(8);
      }
      await tab.mouse.up();
      const f = await tab.evaluate(() => { bench.recording = false; return bench.frames; });
      const d = [];
      for (let i = 1; i < f.length; i++) d.push(f[i] - f[i - 1]);
      const frame = d.slice().sort((a, c) => a - c)[Math.floor(d.length / 2)];
      const dropped = d.filter((x) => x > 1.5 * frame).length;
      d.sort((a, c) => a - c);
      return { fps: (f.length - 1) / ((f[f.length - 1] - f[0]) / 1000), p95: d[Math.floor(d.length * 0.95)], worst: d[d.length - 1], dropped, frames: d.length };
    };
    const rect = await drag(5000);
    // The same drag drawn per pixel (stereographic), where the player has projections.
    let stereo = null;
    if (await tab.evaluate(() => { pano.setProjection(9); return pano.getProjection() === 9; })) {
      await tab.evaluate(() => pano.setFov(100));
      await tab.waitForTimeout(1500);
      stereo = await drag(5000);
      await tab.evaluate(() => { pano.setProjection(4); pano.setFov(25); });
    }
    // Pan round for 30 seconds at a detailed zoom; the cache's texture memory is sampled.
    const memory = await tab.evaluate(() => new Promise((done) => {
      const t0 = performance.now();
      let peak = 0, peakCount = 0;
      const step = (t) => {
        pano.setPanTiltFov(((t - t0) / 1000) * 24, 20 * Math.sin((t - t0) / 4000), 25);
        let b = 0, n = 0;
        for (const e of pano.images.entries.values()) if (e.tex) { b += (e.w || 0) * (e.h || 0) * 4; n++; }
        if (b > peak) { peak = b; peakCount = n; }
        if (t - t0 < 30000) requestAnimationFrame(step); else done({ peak, peakCount });
      };
      requestAnimationFrame(step);
    }));
    runs.push({ ...b, rect, stereo, memory, tiles: tiles.length, full: tiles.filter((q) => q.path.includes('/l_3/')).length, bad });
    await tab.close();
  }
  const dragText = (d) => d.fps.toFixed(1) + ' fps, ' + d.dropped + ' of ' + d.frames + ' frames dropped, 95th percentile ' +
    d.p95.toFixed(1) + ' ms, worst ' + d.worst.toFixed(1) + ' ms';
  for (const r of runs) {
    console.log('first full-resolution frame: ' + r.fromLoad.toFixed(0) + ' ms after navigation start (' + r.fromConfig.toFixed(0) +
      ' ms after readConfigUrl), level index ' + r.level + ' (0 is 4096), ' + r.tiles + ' tiles requested by then (' + r.full +
      ' of the 4096 level), ' + r.bad + ' failed');
    console.log('  dragging 5 s: ' + dragText(r.rect) + (r.stereo ? '; stereographic: ' + dragText(r.stereo) : ''));
    console.log('  panning 30 s: tile cache peak ' + (r.memory.peak / 1048576).toFixed(1) + ' MiB in ' + r.memory.peakCount + ' textures');
  }
} finally {
  await browser.close();
  await server.close();
  tours.dispose();
}
