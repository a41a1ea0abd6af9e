/* The player beside two open panorama viewers, Marzipano and Pannellum (pinned in this folder's
   package.json, installed into the build folder, served to the browser from there and never
   shipped), on the same picture at 8192 x 4096 and 16384 x 8192, in one headless Chromium with
   SwiftShader at 1280 x 720.

   The picture (picture.mjs) is the grained cube-face pattern. Ours is the tour `halvora --cli`
   writes from a project of two nodes of that picture linked by node hotspots (and an
   information hotspot in the start view), wearing the built-in "venis" skin: the page
   index.html exactly as the writer makes it, with this build's player script served in place
   of the one the program embeds. Its levels halve from the cube's face size (the picture's
   width over pi, down to a multiple of 640) to 320. The peers read cube tiles of the same
   faces: the picture's six faces (each face pixel the picture's pixel its direction falls in)
   cut by `vips dzsave` (Deep Zoom layout, no overlap, JPEG quality 90 as our writer's default)
   in tiles of 640, so that every level is a whole number of tiles as Marzipano needs. Marzipano
   gets the levels of one tile and more, with the half-tile level as its preview (fallbackOnly,
   as its own tool writes); Pannellum the same levels in its multiresolution format (the Deep
   Zoom level folders linked under its level numbers). Pannellum's equirectangular mode is no
   fair peer: it loads the whole picture before its first frame, and 16384 pixels are beyond
   one texture of the renderer.

   Every viewer starts in our tour's start view (50 degrees diagonal, 25 vertical at 16:9,
   which needs the largest level at 8K), Marzipano without its fade (its completion would come
   while the scene still fades in) and without the resolution limit that would widen that view;
   each prints the face size of the level it drew and its vertical field of view. Ours runs
   twice: at its own level choice ("ours") and, with the level bias that picks it, at the level
   the peers draw ("ours-peer"); the table gives the ratio to the fastest peer for both. Each is
   timed from navigation start to the frame at which it has drawn every tile its view needs at
   the level it chose, by its own account, read straight after it drew:
     ours       the player's "imagesready" (every visible tile of the chosen level drawn);
     Marzipano  the stage's "renderComplete" with stable set (its visible tiles all drawn);
     Pannellum  its renderer's isLoading() false after a render (every node it draws, down to
                the chosen level, has its texture).
   Then five seconds of the view turned by script on every frame (frames per second of the
   page's animation frames), and the peak resident memory of all the browser's processes
   over the run. Runs alternate: each round measures every viewer at each size in turn, after
   one unmeasured load of each. A screenshot of each start view is kept in the work folder.
     node bench/player/bench_viewers.mjs [BUILD_DIR]
   BUILD_DIR defaults to build. Environment: BENCH_RUNS (5), BENCH_SIZES (8192,16384),
   BENCH_VIEWERS (ours,ours-peer,marzipano,pannellum), BENCH_WORK (folder kept for the pictures, our
   tours and the peers' tiles, about 1 GB; default BUILD_DIR/bench/player-viewers). Needs vips
   (libvips-tools) and npm. */
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, linkSync, mkdirSync, readFileSync, rmSync, statSync, symlinkSync, writeFileSync } from 'node:fs';
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { writeEquirect, writeFace, FACE_NAMES } from './picture.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..', '..');
const build = resolve(process.argv[2] || join(root, 'build'));
process.env.HALVORA_NODE_MODULES ||= join(build, 'resources', 'player-npm', 'node_modules');
const { startServer, launchBrowser } = await import(join(root, 'resources', 'player', 'test', 'support', 'harness.mjs'));

const RUNS = Number(process.env.BENCH_RUNS) || 5;
const SIZES = (process.env.BENCH_SIZES || '8192,16384').split(',').map(Number);
const VIEWERS = (process.env.BENCH_VIEWERS || 'ours,ours-peer,marzipano,pannellum').split(',');
const VIEW = { width: 1280, height: 720 };
const WORK = resolve(process.env.BENCH_WORK || join(build, 'bench', 'player-viewers'));
const HALVORA = join(build, 'src', 'app', 'halvora');
const PLAYER_JS = join(build, 'resources', 'halvora_player_gc.js');
const TURN_MS = 5000;
const PEER_TILE = 640;

function run(cmd, args, opts = {}) {
  return execFileSync(cmd, args, { encoding: 'utf8', maxBuffer: 64 << 20, ...opts });
}

/* The peers, installed from this folder's lock file into the build folder. */
function peerModules() {
  const dir = join(build, 'bench', 'player-npm');
  const lock = readFileSync(join(here, 'package-lock.json'));
  const stamp = join(dir, 'node_modules', '.package-lock.json');
  if (!existsSync(stamp) || !existsSync(join(dir, 'package-lock.json')) || !readFileSync(join(dir, 'package-lock.json')).equals(lock)) {
    mkdirSync(dir, { recursive: true });
    copyFileSync(join(here, 'package.json'), join(dir, 'package.json'));
    copyFileSync(join(here, 'package-lock.json'), join(dir, 'package-lock.json'));
    console.log('installing the peer viewers (npm ci) into ' + dir);
    execFileSync('npm', ['ci', '--no-audit', '--no-fund', '--loglevel=error'], { cwd: dir, stdio: 'inherit' });
  }
  return join(dir, 'node_modules');
}

/* Face size of the picture's cube: its width over pi, down to a multiple of the peers' tiles. */
const faceOf = (width) => Math.floor(width / Math.PI / PEER_TILE) * PEER_TILE;

/* Our tour of the picture, written by the console mode in a home of its own. */
function ourTour(dir, picture, width) {
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  linkSync(picture, join(dir, 'first.jpg'));
  linkSync(picture, join(dir, 'second.jpg'));
  let widths = '';
  for (let s = faceOf(width); s >= 320; s /= 2) widths += '<leveltile><width>' + s + '</width></leveltile>';
  const spot = (id, link, url, title, pan, tilt) => '<hotspot><id>' + id + '</id><type>point</type><linktype>' + link + '</linktype><url>' + url +
    '</url><title>' + title + '</title><position><pan>' + pan + '</pan><tilt>' + tilt + '</tilt></position></hotspot>';
  writeFileSync(join(dir, 'tour.hlvr'), '<?xml version="1.0" encoding="UTF-8"?>\n<halvoraconfig version="7.0.7" rev="20014"><tour>' +
    '<panorama><id>first</id><input><type>auto</type><filename>first.jpg</filename></input><userdata><title>First</title></userdata>' +
    '<viewingparameter><fov><start>50</start></fov></viewingparameter><hotspots>' + spot('toSecond', 'node', '{second}', 'To the second', 5, -3) +
    spot('info', 'info', '', 'Information', -6, 2) + '</hotspots></panorama>' +
    '<panorama><id>second</id><input><type>auto</type><filename>second.jpg</filename></input><userdata><title>Second</title></userdata>' +
    '<hotspots>' + spot('toFirst', 'node', '{first}', 'Back', 180, 0) + '</hotspots></panorama></tour>' +
    '<panorama><id>master</id><userdata><title>Benchmark tour</title></userdata><output><htmlcss><filename>output/pano.xml</filename>' +
    '<skinfile>venis</skinfile>' + widths + '</htmlcss></output></panorama></halvoraconfig>\n');
  const env = { ...process.env, HOME: join(dir, 'home'), XDG_CONFIG_HOME: join(dir, 'config'), XDG_DATA_HOME: join(dir, 'data') };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  delete env.QT_QPA_PLATFORM;
  const t0 = Date.now();
  run(HALVORA, ['--cli', 'tour.hlvr'], { cwd: dir, env, stdio: ['ignore', 'ignore', 'inherit'] });
  const out = join(dir, 'output');
  const xml = readFileSync(join(out, 'pano.xml'), 'utf8');
  const node = xml.slice(xml.indexOf('<panorama'), xml.indexOf('</panorama>'));
  const attr = (tag, name) => { const m = new RegExp('<' + tag + '\\b[^>]*\\b' + name + '="([^"]*)"').exec(node); return m ? Number(m[1]) : undefined; };
  return {
    dir: out, seconds: (Date.now() - t0) / 1000,
    levels: [...node.matchAll(/<level\b[^>]*\bwidth="(\d+)"/g)].map((m) => Number(m[1])),
    tileSize: attr('input', 'leveltilesize'),
    view: { pan: attr('start', 'pan') ?? 0, tilt: attr('start', 'tilt') ?? 0, fov: attr('start', 'fov') ?? 70, fovmode: attr('view', 'fovmode') ?? 0 },
    hotspots: (node.match(/<hotspot\b/g) || []).length,
    skin: existsSync(join(out, 'skin.js')),
  };
}

/* The peers' tiles: six faces of `face` pixels in Deep Zoom levels, and Pannellum's names for them. */
function peerTiles(dir, width, face, quality) {
  const T = PEER_TILE;
  const done = join(dir, 'done-' + face + '-' + quality);
  if (existsSync(done)) return JSON.parse(readFileSync(done, 'utf8'));
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  const dzTop = Math.ceil(Math.log2(face));
  // Levels of one tile and more, smallest first.
  const sizes = [];
  for (let s = face; s >= T; s /= 2) sizes.unshift(s);
  for (const f of FACE_NAMES) {
    const ppm = join(dir, f + '.ppm');
    writeFace(ppm, f, face, width);
    run('vips', ['dzsave', ppm, join(dir, f), '--layout', 'dz', '--tile-size', String(T), '--overlap', '0', '--suffix', '.jpg[Q=' + quality + ']']);
    rmSync(ppm);
  }
  // Pannellum's level l (1 the smallest) is Deep Zoom level dzTop - (maxLevel - l).
  sizes.forEach((s, i) => {
    mkdirSync(join(dir, 'pannellum', String(i + 1)), { recursive: true });
    for (const f of FACE_NAMES) symlinkSync(join(dir, f + '_files', String(dzTop - (sizes.length - 1 - i))), join(dir, 'pannellum', String(i + 1), f));
  });
  const info = { face, tileSize: T, sizes, dzTop };
  writeFileSync(done, JSON.stringify(info));
  return info;
}

/* Vertical field of view of our start view in degrees (fovmode 0 vertical, 1 horizontal, 2 diagonal). */
function verticalFov(v) {
  const a = VIEW.width / VIEW.height;
  const t = Math.tan(v.fov * Math.PI / 360);
  if (v.fovmode === 1) return 2 * Math.atan(t / a) * 180 / Math.PI;
  if (v.fovmode === 2) return 2 * Math.atan(t / Math.hypot(a, 1)) * 180 / Math.PI;
  return v.fov;
}

/* The level the peers draw in view v: the smallest face size whose pixels reach the screen's
   at the view's centre, else the largest. */
function peerLevel(sizes, v) {
  const f = (VIEW.height / 2) / Math.tan(verticalFov(v) * Math.PI / 360);
  return sizes.find((s) => s / 2 >= f) || sizes[sizes.length - 1];
}

/* Our level bias that has our player draw the level of `size` in view v: it draws the first
   level whose half width reaches f 2^-bias (f the focal length in pixels); this puts f 2^-bias
   midway between `size` and the next smaller level. */
function biasFor(size, v) {
  const f = (VIEW.height / 2) / Math.tan(verticalFov(v) * Math.PI / 360);
  return Math.log2(f / (size * 3 / 8));
}

/* Our page or configuration with the level bias set on every node's input. */
const withBias = (text, bias) => text.replace(/levelbias=(\\?)"[^"\\]*\\?"/g, (m, q) => 'levelbias=' + q + '"' + bias.toFixed(3) + q + '"');

const pageHead = '<!DOCTYPE html><html><head><meta charset="utf-8"><style>html,body{margin:0;height:100%;background:#000;overflow:hidden}</style>';

function marzipanoPage(tiles, v) {
  const levels = [{ tileSize: tiles.tileSize / 2, size: tiles.tileSize / 2, fallbackOnly: true }]
    .concat(tiles.sizes.map((s) => ({ tileSize: tiles.tileSize, size: s })));
  const dz = levels.map((l) => tiles.dzTop - Math.log2(tiles.face / l.size));
  return pageHead + '<script src="marzipano.js"></script></head><body><div id="pano" style="position:relative;width:' + VIEW.width +
    'px;height:' + VIEW.height + 'px"></div><script>' +
    'var DZ=' + JSON.stringify(dz) + ';' +
    'var viewer=new Marzipano.Viewer(document.getElementById("pano"),{controls:{mouseViewMode:"drag"}});' +
    'var geometry=new Marzipano.CubeGeometry(' + JSON.stringify(levels) + ');' +
    'var source=new Marzipano.ImageUrlSource(function(t){return{url:"tiles/"+t.face+"_files/"+DZ[t.z]+"/"+t.x+"_"+t.y+".jpg"};});' +
    'var view=new Marzipano.RectilinearView({yaw:' + (-v.pan * Math.PI / 180) + ',pitch:' + (-v.tilt * Math.PI / 180) + ',fov:' +
    (verticalFov(v) * Math.PI / 180) + '},Marzipano.util.compose(Marzipano.RectilinearView.limit.vfov(0,120*Math.PI/180),' +
    'Marzipano.RectilinearView.limit.hfov(0,Math.PI),Marzipano.RectilinearView.limit.pitch(-Math.PI/2,Math.PI/2)));' +
    'var scene=viewer.createScene({source:source,geometry:geometry,view:view,pinFirstLevel:true});' +
    'viewer.stage().addEventListener("renderComplete",function(stable){if(stable&&!bench.full){bench.full=performance.now();' +
    'bench.size=view.selectLevel(geometry.levelList).width();bench.vfov=view.fov()*180/Math.PI;}});' +
    'window.turn=function(d){view.setYaw(view.yaw()+d*Math.PI/180);};' +
    // No fade: its "renderComplete" would fire while the scene still fades in.
    'scene.switchTo({transitionDuration:0});</script></body></html>';
}

function pannellumPage(tiles, v) {
  const hfov = 2 * Math.atan(Math.tan(verticalFov(v) * Math.PI / 360) * VIEW.width / VIEW.height) * 180 / Math.PI;
  const config = {
    type: 'multires', autoLoad: true, yaw: -v.pan, pitch: v.tilt, hfov, minHfov: 5, maxHfov: 120,
    multiRes: { basePath: 'tiles/pannellum', path: '/%l/%s/%x_%y', extension: 'jpg', tileResolution: tiles.tileSize,
      maxLevel: tiles.sizes.length, cubeResolution: tiles.face },
  };
  return pageHead + '<link rel="stylesheet" href="pannellum.css"><script src="pannellum.js"></script></head><body>' +
    '<div id="pano" style="width:' + VIEW.width + 'px;height:' + VIEW.height + 'px"></div><script>' +
    'var viewer=pannellum.viewer("pano",' + JSON.stringify(config) + ');' +
    // Completion is read straight after each of its renders.
    '(function hook(){var r=viewer.getRenderer&&viewer.getRenderer();if(!r||!r.render){requestAnimationFrame(hook);return;}' +
    'var draw=r.render;r.render=function(){var x=draw.apply(this,arguments);' +
    'if(!bench.full&&viewer.isLoaded()&&!r.isLoading()){bench.full=performance.now();' +
    // The level it drew, as it picks one (its checkZoom).
    'var t=Math.tan(viewer.getHfov()*Math.PI/360),w=r.getCanvas().width,l=1;while(l<' + tiles.sizes.length + '&&w>' + tiles.tileSize +
    '*Math.pow(2,l-1)*t*0.707)l++;bench.size=' + tiles.face + '/Math.pow(2,' + tiles.sizes.length + '-l);' +
    'bench.vfov=2*Math.atan(t*' + VIEW.height / VIEW.width + ')*180/Math.PI;}return x;};})();' +
    'window.turn=function(d){viewer.setYaw(viewer.getYaw()+d,false);};' +
    '</script></body></html>';
}

// Ours: the writer's own page; the listener is attached as the page creates the player.
const OURS_INIT = '(' + function () {
  let p;
  Object.defineProperty(window, 'pano', {
    configurable: true,
    get() { return p; },
    set(v) {
      p = v;
      v.addListener('imagesready', () => {
        if (!window.bench.full) {
          window.bench.full = performance.now();
          window.bench.size = v.images && v.images.levels ? v.images.levels[v.images.level].width : 0;
          window.bench.vfov = v.getVFov();
        }
      });
    },
  });
  window.turn = (d) => p.setPan(p.getPan() + d);
} + ')()';

/* Resident memory of every process of the browser (found by its profile folder), in bytes. */
function browserRss(profile) {
  try {
    let kb = 0;
    for (const line of run('ps', ['-eo', 'rss=,args=']).split('\n')) if (line.includes(profile)) kb += parseInt(line, 10) || 0;
    return kb * 1024;
  } catch (e) {
    return 0;
  }
}

const median = (a) => { const s = a.slice().sort((x, y) => x - y); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

mkdirSync(WORK, { recursive: true });
const peers = VIEWERS.some((v) => !v.startsWith('ours')) ? peerModules() : null;
const extra = {};
const setups = [];
const t0 = Date.now();
for (const width of SIZES) {
  const dir = join(WORK, String(width));
  mkdirSync(dir, { recursive: true });
  const jpg = join(dir, 'picture.jpg');
  if (!existsSync(jpg)) {
    const ppm = join(dir, 'picture.ppm');
    writeEquirect(ppm, width);
    run('vips', ['copy', ppm, jpg + '[Q=95]']);
    rmSync(ppm);
  }
  const ours = ourTour(join(dir, 'ours'), jpg, width);
  console.log(width + ' x ' + width / 2 + ': our tour written in ' + ours.seconds.toFixed(1) + ' s (levels ' + ours.levels.join(', ') +
    ', tiles of ' + ours.tileSize + ', ' + ours.hotspots + ' hotspots in the start node, skin ' + (ours.skin ? 'on' : 'off') +
    '; start view pan ' + ours.view.pan + ', tilt ' + ours.view.tilt + ', fov ' + ours.view.fov + ' in mode ' + ours.view.fovmode + ')');
  let tiles = null;
  if (peers) {
    tiles = peerTiles(join(dir, 'peers'), width, ours.levels[0], 90);
    console.log('  peer tiles: faces of ' + tiles.face + ', levels ' + tiles.sizes.join(', ') + ', tiles of ' + tiles.tileSize);
    const base = '/' + width;
    extra[base + '/marzipano/index.html'] = { body: marzipanoPage(tiles, ours.view), type: 'text/html' };
    extra[base + '/marzipano/marzipano.js'] = join(peers, 'marzipano', 'dist', 'marzipano.js');
    extra[base + '/pannellum/index.html'] = { body: pannellumPage(tiles, ours.view), type: 'text/html' };
    extra[base + '/pannellum/pannellum.js'] = join(peers, 'pannellum', 'build', 'pannellum.js');
    extra[base + '/pannellum/pannellum.css'] = join(peers, 'pannellum', 'build', 'pannellum.css');
  }
  extra['/' + width + '/ours/halvora_player.js'] = PLAYER_JS;
  // Ours again, drawing the level the peers draw: the same tour with the level bias that picks it.
  const level = peerLevel(ours.levels.slice().sort((a, b) => a - b), ours.view);
  const bias = biasFor(level, ours.view);
  extra['/' + width + '/ours-peer/halvora_player.js'] = PLAYER_JS;
  for (const f of ['index.html', 'pano.xml'])
    extra['/' + width + '/ours-peer/' + f] = { body: withBias(readFileSync(join(ours.dir, f), 'utf8'), bias), type: f.endsWith('.xml') ? 'text/xml' : 'text/html' };
  console.log('  ours at the peers\' level: face ' + level + ', level bias ' + bias.toFixed(3));
  setups.push({ width, ours, tiles });
}
console.log('set up in ' + ((Date.now() - t0) / 1000).toFixed(1) + ' s');

// Our tour's files and the peers' tiles are served from their folders, the rest from the extra map.
const server = await startServer(WORK, new Proxy(extra, {
  get(target, path) {
    if (typeof path !== 'string') return undefined;
    if (target[path] !== undefined) return target[path];
    const m = /^\/(\d+)\/(?:ours(?:-peer)?\/(.*)|(?:marzipano|pannellum)\/tiles\/(.*))$/.exec(path);
    if (!m) return undefined;
    const file = m[2] !== undefined ? join(WORK, m[1], 'ours', 'output', m[2]) : join(WORK, m[1], 'peers', m[3]);
    return file.startsWith(WORK + '/') && existsSync(file) && statSync(file).isFile() ? file : undefined;
  },
}));
const browser = await launchBrowser({ args: ['--enable-precise-memory-info'] });

async function measure(width, viewer, record = true) {
  const tab = await browser.context.newPage();
  await tab.setViewportSize(VIEW);
  const errors = [];
  tab.on('pageerror', (e) => errors.push(e.message));
  await tab.addInitScript('window.bench = {};' + (viewer.startsWith('ours') ? OURS_INIT : ''));
  let rssPeak = 0;
  const sample = () => { rssPeak = Math.max(rssPeak, browserRss(browser.profile)); };
  const sampler = setInterval(sample, 200);
  const from = server.requests.length;
  try {
    await tab.goto(server.url + '/' + width + '/' + viewer + '/index.html');
    await tab.waitForFunction(() => window.bench && bench.full, null, { timeout: 120000, polling: 5 });
    const first = await tab.evaluate(() => ({ full: bench.full, size: bench.size || 0, vfov: bench.vfov || 0 }));
    const requests = server.requests.slice(from);
    const tiles = requests.filter((q) => /\.jpg$/.test(q.path) && q.path.includes('tiles')).length;
    const bad = requests.filter((q) => q.status >= 400 && q.path !== '/favicon.ico').length;
    if (!record) return null;
    await tab.waitForTimeout(300);
    await tab.screenshot({ path: join(WORK, 'start-' + width + '-' + viewer + '.png') });
    const fps = await tab.evaluate((ms) => new Promise((done) => {
      const f = [];
      const step = (t) => {
        f.push(t);
        window.turn(0.4);
        if (t - f[0] < ms) requestAnimationFrame(step);
        else done((f.length - 1) / ((f[f.length - 1] - f[0]) / 1000));
      };
      requestAnimationFrame(step);
    }), TURN_MS);
    sample();
    return { ...first, fps, rss: rssPeak, tiles, bad, errors };
  } finally {
    clearInterval(sampler);
    await tab.close();
  }
}

const results = {};
// The machine may be shared: its load on both ends of the runs is printed with the table.
const loadAtStart = readFileSync('/proc/loadavg', 'utf8').trim();
try {
  for (const s of setups) for (const v of VIEWERS) await measure(s.width, v, false);
  for (let r = 0; r < RUNS; r++) {
    for (const s of setups) {
      for (const v of VIEWERS) {
        const m = await measure(s.width, v);
        (results[s.width + '/' + v] ||= []).push(m);
        console.log('  run ' + (r + 1) + ', ' + s.width + ', ' + v + ': first complete view ' + m.full.toFixed(0) + ' ms (face ' + m.size +
          ', vertical fov ' + m.vfov.toFixed(1) +
          ', ' + m.tiles + ' tiles requested), turning ' + m.fps.toFixed(1) + ' fps, browser peak ' + (m.rss / 1048576).toFixed(0) + ' MiB' +
          (m.bad ? ', ' + m.bad + ' failed requests' : '') + (m.errors.length ? ', page errors: ' + m.errors.join('; ') : ''));
      }
    }
  }
  console.log('load average at the start: ' + loadAtStart + ', at the end: ' + readFileSync('/proc/loadavg', 'utf8').trim());
  console.log('\nmedians of ' + RUNS + ' runs, 1280 x 720, headless Chromium with SwiftShader');
  const pad = (s, n) => String(s).padStart(n);
  console.log(pad('picture', 12) + pad('viewer', 11) + pad('face', 7) + pad('vfov', 7) + pad('first view ms', 15) + pad('turning fps', 13) +
    pad('peak MiB', 10) + pad('view / fastest peer', 21) + pad('fps / fastest peer', 20));
  const ratios = [];
  for (const s of setups) {
    const med = {};
    for (const v of VIEWERS) {
      const rs = results[s.width + '/' + v];
      med[v] = { full: median(rs.map((x) => x.full)), fps: median(rs.map((x) => x.fps)), rss: median(rs.map((x) => x.rss)) / 1048576,
        size: median(rs.map((x) => x.size)), vfov: median(rs.map((x) => x.vfov)) };
    }
    const others = VIEWERS.filter((v) => !v.startsWith('ours'));
    const bestView = others.length ? Math.min(...others.map((v) => med[v].full)) : NaN;
    const bestFps = others.length ? Math.max(...others.map((v) => med[v].fps)) : NaN;
    for (const v of VIEWERS) {
      console.log(pad(s.width + 'x' + s.width / 2, 12) + pad(v, 11) + pad(med[v].size, 7) + pad(med[v].vfov.toFixed(1), 7) +
        pad(med[v].full.toFixed(0), 15) + pad(med[v].fps.toFixed(1), 13) + pad(med[v].rss.toFixed(0), 10) +
        pad((med[v].full / bestView).toFixed(2), 21) + pad((med[v].fps / bestFps).toFixed(2), 20));
    }
    for (const v of VIEWERS.filter((x) => x.startsWith('ours')))
      ratios.push(s.width + ' ' + (v === 'ours' ? 'at our level choice' : "at the peers' level") + ': first view / fastest peer ' +
        (med[v].full / bestView).toFixed(2) + ' (face ' + med[v].size + ')');
  }
  for (const r of ratios) console.log(r);
  console.log('screenshots of the start views: ' + WORK + '/start-*.png');
} finally {
  await browser.close();
  await server.close();
}
