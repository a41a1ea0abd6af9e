/* Player timing on loopback in headless Chromium, on the tour that the HTML5 writer makes for
   it: halvora_player_fixtures --huge writes one multiresolution cube node from a 16384-pixel
   wide panorama (faces of 5120 down to 640, tiles of 510 with overlap, JPEG of a grained test
   pattern); --large the same from 8192 pixels (faces of 4096).
   Measures, at 1280 x 720, the time from page load (navigation start) to the first frame at
   full resolution (the player's "imagesready" once the top level's visible tiles are drawn),
   the frame times while dragging for five seconds (the page's own requestAnimationFrame
   times; a frame counts as dropped when it took more than 1.5 display frames; the frames
   that drew a new view are counted, as the drag's mouse moves come slower than frames), then
   five seconds of the view turned by script on every frame, so that each frame draws; both
   again in the stereographic projection where the player has it (with the frames of the switch
   to it: the slowest and how many took over 25 ms in 1.5 s; and the same for a switch to
   fisheye after the view rested five seconds); and memory while the view pans
   round for 30 seconds: the texture memory the tile cache holds (peak, from the player's
   cache entries, against its cap), the page's JavaScript heap and the resident memory of all
   the browser's processes (the GPU process holds the textures of software GL).
   Each run also measures a bare page, the reference for what the headless browser itself drops:
   a WebGL canvas of the same size that clears to a new colour whenever the pan changes (by the
   drag's mouse moves or the turn's script), dragged and turned the same way.
   Each run measures this tree's player and, side by side, the player of another commit (by
   default where this branch left main, so later commits on main do not move the baseline),
   bundled from that commit's resources/player into a temporary folder and served in place of
   the tour's own.
   (bench_viewers.mjs measures the player beside two open panorama viewers instead.)
     node bench/player/bench_player.mjs [BUILD_DIR]
   BUILD_DIR defaults to build-player. Environment: BENCH_TOUR (huge, or large), BENCH_RUNS
   (3), BENCH_COMPARE (a git commit, default the merge base with main; "none" measures this
   player only),
   HALVORA_PLAYER_TOURS (a folder the tool already filled), BENCH_PLAYER_JS (a runtime file to
   measure in place of this tree's). */
import { execFileSync, execSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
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
const TOUR = process.env.BENCH_TOUR === 'large' ? 'large' : 'huge';
const COMPARE = process.env.BENCH_COMPARE || execFileSync('git', ['-C', root, 'merge-base', 'HEAD', 'main'], { encoding: 'utf8' }).trim();
const OWN = process.env.BENCH_PLAYER_JS || join(build, 'resources', 'halvora_player_gc.js');

/* The player of another commit, bundled with this build's esbuild. */
function playerOf(ref) {
  const dir = mkdtempSync(join(tmpdir(), 'halvora-bench-player-'));
  execSync('git -C ' + JSON.stringify(root) + ' archive ' + JSON.stringify(ref) + ' resources/player | tar -x -C ' + JSON.stringify(dir));
  const out = join(dir, 'halvora_player_gc.js');
  execFileSync(process.execPath, [join(dir, 'resources', 'player', 'build.mjs'), '--out', out, '--modules', process.env.HALVORA_NODE_MODULES],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  const rev = execFileSync('git', ['-C', root, 'rev-parse', '--short', ref], { encoding: 'utf8' }).trim();
  return { name: (process.env.BENCH_COMPARE ? ref : 'main where this branch began') + ' (' + rev + ')', file: out, dispose: () => rmSync(dir, { recursive: true, force: true }) };
}

/* Resident memory of every process of the browser (found by its profile folder), in bytes. */
function browserRss(profile) {
  try {
    const out = execFileSync('ps', ['-eo', 'rss=,args='], { encoding: 'utf8', maxBuffer: 16 << 20 });
    let kb = 0;
    for (const line of out.split('\n')) if (line.includes(profile)) kb += parseInt(line, 10) || 0;
    return kb * 1024;
  } catch (e) {
    return 0;
  }
}

const t0 = Date.now();
const tours = await writerTours({ large: TOUR === 'large', huge: TOUR === 'huge' });
console.log('tour written in ' + ((Date.now() - t0) / 1000).toFixed(1) + ' s: ' + tours.dir + '/' + TOUR);
const players = [{ name: 'this tree', file: OWN, dispose() {} }];
if (COMPARE !== 'none') players.push(playerOf(COMPARE));
const page = '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="margin:0;background:#000">' +
  '<script src="halvora_player.js"></script><div id="container" style="width:' + VIEW.width + 'px;height:' + VIEW.height + 'px"></div><script>' +
  'window.bench={};pano=new halvoraPlayer("container");' +
  'pano.addListener("imagesready",function(){if(!bench.full){bench.full=performance.now();bench.level=pano.images.level;}});' +
  'bench.start=performance.now();pano.readConfigUrl("tour.xml");</script></body></html>';
// The bare reference: the player members the drag and turn use, on a canvas that is cleared
// to a new colour on the frame after each change, as the player draws a view after each change.
const bare = '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="margin:0;background:#000">' +
  '<canvas id="c" width="' + VIEW.width + '" height="' + VIEW.height + '" style="display:block"></canvas><script>' +
  'window.bench={};(function(){var gl=document.getElementById("c").getContext("webgl");var pan=0,dirty=true,ls=[];' +
  'window.pano={addListener:function(n,f){if(n==="repaint")ls.push(f);},getPan:function(){return pan;},' +
  'setPan:function(p){pan=p;dirty=true;}};' +
  'addEventListener("mousemove",function(e){if(e.buttons)pano.setPan(e.clientX/4);});' +
  'function draw(){if(dirty){dirty=false;gl.clearColor((pan%64)/64,0.5,1-(pan%32)/32,1);gl.clear(gl.COLOR_BUFFER_BIT);' +
  'for(var i=0;i<ls.length;i++)ls[i]();}requestAnimationFrame(draw);}' +
  'requestAnimationFrame(draw);bench.full=performance.now();})();</script></body></html>';
const extra = { ['/' + TOUR + '/bare.html']: { body: bare, type: 'text/html' } };
players.forEach((p, i) => {
  extra['/' + TOUR + '/bench' + i + '.html'] = { body: page.replace('halvora_player.js', 'halvora_player_' + i + '.js'), type: 'text/html' };
  extra['/' + TOUR + '/halvora_player_' + i + '.js'] = p.file;
});
const server = await startServer(tours.dir, extra);
const browser = await launchBrowser({ args: ['--enable-precise-memory-info'] });
const results = players.map(() => []);

/* Five seconds of dragging with the mouse, and the page's frame times. */
const drag = async (tab, ms) => {
  await tab.evaluate(() => {
    bench.frames = [];
    bench.drawn = 0;
    if (!bench.counting) { bench.counting = true; pano.addListener('repaint', () => { if (bench.recording) bench.drawn++; }); }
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
  const { f, drawn } = await tab.evaluate(() => { bench.recording = false; return { f: bench.frames, drawn: bench.drawn }; });
  return paceOf(f, drawn);
};
// The view turned by script on every frame, so every frame draws a new view.
const turn = async (tab, ms) => {
  const { f, drawn } = await tab.evaluate((ms) => new Promise((done) => {
    const f = [];
    const before = bench.drawn;
    bench.recording = true;
    const step = (t) => {
      f.push(t);
      pano.setPan(pano.getPan() + 0.4);
      if (t - f[0] < ms) requestAnimationFrame(step);
      else { bench.recording = false; done({ f, drawn: bench.drawn - before }); }
    };
    requestAnimationFrame(step);
  }), ms);
  return paceOf(f, drawn);
};

async function measure(index) {
  const from = server.requests.length;
  const tab = await browser.context.newPage();
  await tab.setViewportSize(VIEW);
  let rssPeak = 0;
  const sampler = setInterval(() => { rssPeak = Math.max(rssPeak, browserRss(browser.profile)); }, 250);
  try {
    await tab.goto(server.url + '/' + TOUR + '/bench' + index + '.html');
    await tab.waitForFunction(() => window.bench && bench.full, null, { timeout: 60000, polling: 10 });
    const b = await tab.evaluate(() => ({ fromLoad: bench.full, fromConfig: bench.full - bench.start, level: bench.level,
      cap: (pano.images && pano.images.cacheBytes) || 0 }));
    const tiles = server.requests.slice(from).filter((q) => q.path.startsWith('/' + TOUR + '/tiles/'));
    const bad = server.requests.slice(from).filter((q) => q.status >= 400 && q.path !== '/favicon.ico').length;
    const rect = await drag(tab, 5000);
    const rectTurn = await turn(tab, 5000);
    // The same drag drawn per pixel (stereographic), where the player has projections.
    let stereo = null, stereoTurn = null;
    // The frames of the switch itself (the cube map made, the faces drawn) are timed for 1.5 s.
    const switchTo = (p) => tab.evaluate((p) => new Promise((done) => {
      const f = [];
      const step = (t) => { f.push(t); if (t - f[0] < 1500) requestAnimationFrame(step); else done(f); };
      requestAnimationFrame((t) => {
        f.push(t);
        pano.setProjection(p);
        if (pano.getProjection() !== p) { done(null); return; }
        pano.setFov(100);
        requestAnimationFrame(step);
      });
    }), p);
    const stallOf = (change) => {
      const d = [];
      for (let i = 1; i < change.length; i++) d.push(change[i] - change[i - 1]);
      return { worst: Math.max(...d), slow: d.filter((x) => x > 25).length };
    };
    const change = await switchTo(9);
    let switchStall = null, restedStall = null;
    if (change) {
      switchStall = stallOf(change);
      stereo = await drag(tab, 5000);
      stereoTurn = await turn(tab, 5000);
      await tab.evaluate(() => { pano.setProjection(4); pano.setFov(25); });
      // A switch after the view rested 5 s, which lets the player build the programs ahead.
      await tab.waitForTimeout(5000);
      const rested = await switchTo(12);
      if (rested) restedStall = stallOf(rested);
      await tab.evaluate(() => { pano.setProjection(4); pano.setFov(25); });
    }
    // Pan round for 30 seconds at a detailed zoom; the cache's texture memory and the heap are sampled.
    const memory = await tab.evaluate(() => new Promise((done) => {
      const t0 = performance.now();
      let peak = 0, peakCount = 0, heap = 0;
      const step = (t) => {
        pano.setPanTiltFov(((t - t0) / 1000) * 24, 20 * Math.sin((t - t0) / 4000), 25);
        let b = 0, n = 0;
        for (const e of pano.images.entries.values()) if (e.tex) { b += (e.w || 0) * (e.h || 0) * 4; n++; }
        if (b > peak) { peak = b; peakCount = n; }
        if (performance.memory) heap = Math.max(heap, performance.memory.usedJSHeapSize);
        if (t - t0 < 30000) requestAnimationFrame(step); else done({ peak, peakCount, heap });
      };
      requestAnimationFrame(step);
    }));
    return { ...b, rect, rectTurn, stereo, stereoTurn, switchStall, restedStall, memory, rssPeak, tiles: tiles.length, full: tiles.filter((q) => q.path.includes('/l_3/')).length, bad };
  } finally {
    clearInterval(sampler);
    await tab.close();
  }
}

/* The bare page dragged and turned as the players are. */
async function measureBare() {
  const tab = await browser.context.newPage();
  await tab.setViewportSize(VIEW);
  try {
    await tab.goto(server.url + '/' + TOUR + '/bare.html');
    await tab.waitForFunction(() => window.bench && bench.full, null, { timeout: 60000, polling: 10 });
    const rect = await drag(tab, 5000);
    return { rect, rectTurn: await turn(tab, 5000) };
  } finally {
    await tab.close();
  }
}

/* Frame times from the page's animation frame times f, with the count of views drawn. */
function paceOf(f, drawn) {
  const d = [];
  for (let i = 1; i < f.length; i++) d.push(f[i] - f[i - 1]);
  const frame = d.slice().sort((a, c) => a - c)[Math.floor(d.length / 2)];
  const dropped = d.filter((x) => x > 1.5 * frame).length;
  d.sort((a, c) => a - c);
  return { fps: (f.length - 1) / ((f[f.length - 1] - f[0]) / 1000), median: frame, p95: d[Math.floor(d.length * 0.95)],
    worst: d[d.length - 1], dropped, frames: d.length, drawn };
}

const MiB = (b) => (b / 1048576).toFixed(1) + ' MiB';
const dragText = (d) => d.fps.toFixed(1) + ' fps, ' + d.dropped + ' of ' + d.frames + ' frames dropped, median ' + d.median.toFixed(1) +
  ' ms, 95th percentile ' + d.p95.toFixed(1) + ' ms, worst ' + d.worst.toFixed(1) + ' ms, ' + d.drawn + ' views drawn';
try {
  // One load of each first, so neither measures the browser's own start; then the players
  // take turns, so a change in the machine's load falls on both.
  for (let i = 0; i < players.length; i++) {
    const tab = await browser.context.newPage();
    await tab.setViewportSize(VIEW);
    await tab.goto(server.url + '/' + TOUR + '/bench' + i + '.html');
    await tab.waitForFunction(() => window.bench && bench.full, null, { timeout: 60000, polling: 10 });
    await tab.close();
  }
  const bareRuns = [];
  for (let r = 0; r < RUNS; r++) {
    for (let i = 0; i < players.length; i++) results[i].push(await measure(i));
    bareRuns.push(await measureBare());
  }
  console.log('load average at the end: ' + execFileSync('cat', ['/proc/loadavg'], { encoding: 'utf8' }).trim());
  players.forEach((p, i) => {
    console.log('player: ' + p.name);
    for (const r of results[i]) {
      console.log('  first full-resolution frame: ' + r.fromLoad.toFixed(0) + ' ms after page load (' + r.fromConfig.toFixed(0) +
        ' ms after readConfigUrl), level index ' + r.level + ' (0 is the top level), ' + r.tiles + ' tiles requested by then (' + r.full +
        ' of the top level), ' + r.bad + ' failed');
      console.log('    dragging 5 s: ' + dragText(r.rect) + (r.stereo ? '; stereographic: ' + dragText(r.stereo) : ''));
      console.log('    turning 5 s, a new view every frame: ' + dragText(r.rectTurn) + (r.stereoTurn ? '; stereographic: ' + dragText(r.stereoTurn) : ''));
      if (r.switchStall) console.log('    switch to stereographic: slowest frame ' + r.switchStall.worst.toFixed(1) + ' ms, ' + r.switchStall.slow + ' frames over 25 ms in 1.5 s');
      if (r.restedStall) console.log('    switch to fisheye after 5 s at rest: slowest frame ' + r.restedStall.worst.toFixed(1) + ' ms, ' + r.restedStall.slow + ' frames over 25 ms in 1.5 s');
      console.log('    panning 30 s: tile cache peak ' + MiB(r.memory.peak) + ' in ' + r.memory.peakCount + ' textures' +
        (r.cap ? ' (cap ' + MiB(r.cap) + ')' : '') + '; JS heap peak ' + MiB(r.memory.heap) + '; browser processes peak ' + MiB(r.rssPeak));
    }
  });
  console.log('bare page (a canvas cleared on each change: the browser\'s own pace)');
  for (const r of bareRuns) {
    console.log('    dragging 5 s: ' + dragText(r.rect));
    console.log('    turning 5 s, a new view every frame: ' + dragText(r.rectTurn));
  }
} finally {
  await browser.close();
  await server.close();
  tours.dispose();
  for (const p of players) p.dispose();
}
