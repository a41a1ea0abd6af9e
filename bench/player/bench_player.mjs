/* Player timing on loopback in headless Chromium, on the tour that the HTML5 writer makes for
   it: halvora_player_fixtures --large writes one multiresolution cube node with 4096-pixel
   faces (levels 4096 .. 512, tiles of 510 with overlap, JPEG of a grained test pattern).
   Measures the time to the first frame at full resolution (the player's "imagesready" after
   the 4096 level's visible tiles are drawn) and the frame rate while dragging (the page's own
   requestAnimationFrame times).
     node bench/player/bench_player.mjs [BUILD_DIR]
   BUILD_DIR defaults to build-player; HALVORA_PLAYER_TOURS may name a folder that the tool
   already filled with --large. */
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..', '..');
const build = resolve(process.argv[2] || join(root, 'build-player'));
process.env.HALVORA_NODE_MODULES ||= join(build, 'resources', 'player-npm', 'node_modules');
process.env.HALVORA_PLAYER_FIXTURES ||= join(build, 'tests', 'output', 'halvora_player_fixtures');
const { startServer, launchBrowser, writerTours } = await import(join(root, 'resources', 'player', 'test', 'support', 'harness.mjs'));

const RUNS = 3;
const VIEW = { width: 1280, height: 720 };

const t0 = Date.now();
const tours = await writerTours({ large: true });
console.log('tour written in ' + ((Date.now() - t0) / 1000).toFixed(1) + ' s: ' + tours.dir + '/large');
const page = '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="margin:0;background:#000">' +
  '<script src="halvora_player.js"></script><div id="container" style="width:' + VIEW.width + 'px;height:' + VIEW.height + 'px"></div><script>' +
  'window.bench={};pano=new halvoraPlayer("container");' +
  'pano.addListener("imagesready",function(){if(!bench.full){bench.full=performance.now();bench.level=pano.images.level;}});' +
  'bench.start=performance.now();pano.readConfigUrl("tour.xml");</script></body></html>';
const server = await startServer(tours.dir, { '/large/bench.html': { body: page, type: 'text/html' } });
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
    // Drag for three seconds while the page records its frame times.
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
    while (Date.now() - tDrag < 3000) {
      k++;
      await tab.mouse.move(640 + 300 * Math.sin(k / 15), 360 + 120 * Math.sin(k / 23));
      await tab.waitForTimeout(8);
    }
    await tab.mouse.up();
    const f = await tab.evaluate(() => { bench.recording = false; return bench.frames; });
    const d = [];
    for (let i = 1; i < f.length; i++) d.push(f[i] - f[i - 1]);
    d.sort((a, c) => a - c);
    const fps = (f.length - 1) / ((f[f.length - 1] - f[0]) / 1000);
    runs.push({ ...b, fps, p95: d[Math.floor(d.length * 0.95)], worst: d[d.length - 1], tiles: tiles.length,
      full: tiles.filter((q) => q.path.includes('/l_3/')).length, bad });
    await tab.close();
  }
  for (const r of runs) {
    console.log('first full-resolution frame: ' + r.fromLoad.toFixed(0) + ' ms after navigation start (' + r.fromConfig.toFixed(0) +
      ' ms after readConfigUrl), level index ' + r.level + ' (0 is 4096), ' + r.tiles + ' tiles requested by then (' + r.full +
      ' of the 4096 level), ' + r.bad + ' failed; dragging: ' + r.fps.toFixed(1) + ' fps, 95th percentile frame ' +
      r.p95.toFixed(1) + ' ms, worst ' + r.worst.toFixed(1) + ' ms');
  }
} finally {
  await browser.close();
  await server.close();
  tours.dispose();
}
