/* Where the player's time goes on the benchmark's tour (see bench_player.mjs): the page's
   timeline up to the first full-resolution frame (script run, configuration fetched, node
   opened, each tile's request and arrival, texture uploads, shader builds, "imagesready"),
   then per frame while dragging for five seconds: the player's own script time, tile
   requests, texture uploads (count and time; those made between frames are counted apart)
   and draw calls.
     node bench/player/profile_player.mjs [BUILD_DIR]
   Environment as bench_player.mjs (BENCH_TOUR, HALVORA_PLAYER_TOURS, BENCH_PLAYER_JS), and
   BENCH_TRACE (a file to write a Chromium trace of the load and the drag to, for the
   browser's performance panel), BENCH_PROJECTION (the projection to drag in, 4 by default:
   9 stereographic, 12 fisheye, 1 equirectangular, at 100 degrees) and BENCH_TURN=1 (the view
   turned by script on every frame instead of the mouse drag), BENCH_PAGE (the output folder of
   a tour the writer made, such as BUILD_DIR/bench/player-viewers/8192/ours/output of
   bench_viewers.mjs: its own index.html, skin and all, is profiled instead, with this build's
   player script in place of the embedded one; the marks then also time the skin's
   construction and the page's load event). */
import { writeFileSync } from 'node:fs';
import { basename, join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..', '..');
const build = resolve(process.argv[2] || join(root, 'build-player'));
process.env.HALVORA_NODE_MODULES ||= join(build, 'resources', 'player-npm', 'node_modules');
process.env.HALVORA_PLAYER_FIXTURES ||= join(build, 'tests', 'output', 'halvora_player_fixtures');
const { startServer, launchBrowser, writerTours } = await import(join(root, 'resources', 'player', 'test', 'support', 'harness.mjs'));

const VIEW = { width: 1280, height: 720 };
const TOUR = process.env.BENCH_TOUR === 'large' ? 'large' : 'huge';
const OWN = process.env.BENCH_PLAYER_JS || join(build, 'resources', 'halvora_player_gc.js');
const PROJECTION = Number(process.env.BENCH_PROJECTION) || 4;
const TURN = process.env.BENCH_TURN === '1';
const PAGE = process.env.BENCH_PAGE ? resolve(process.env.BENCH_PAGE) : '';

/* Counts and times what the page asks of WebGL, per animation frame. */
const instrument = () => {
  const P = window.prof = { t0: performance.now(), marks: [], frames: [], cur: null, gl: { upload: 0, uploadMs: 0, draw: 0, shader: 0, shaderMs: 0 },
    between: { uploads: 0, uploadMs: 0 } };
  // Each mark is a user timing too, so that a trace shows it.
  const mark = (name) => { P.marks.push([name, performance.now()]); performance.mark(name); };
  P.mark = mark;
  const wrap = (proto, name, kind) => {
    const f = proto[name];
    if (!f) return;
    proto[name] = function (...a) {
      const t = performance.now();
      try { return f.apply(this, a); } finally {
        const dt = performance.now() - t;
        const c = P.cur;
        if (kind === 'upload') {
          P.gl.upload++; P.gl.uploadMs += dt;
          if (c) { c.uploads++; c.uploadMs += dt; } else { P.between.uploads++; P.between.uploadMs += dt; }
          if (!P.firstUpload) { P.firstUpload = t; }
          if (P.uploads.length < 100) P.uploads.push([t, dt]);
        }
        else if (kind === 'draw') { P.gl.draw++; if (c) c.draws++; }
        else { P.gl.shader++; P.gl.shaderMs += dt; if (c) c.shaderMs += dt; }
      }
    };
  };
  for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!C) continue;
    wrap(C.prototype, 'texImage2D', 'upload');
    wrap(C.prototype, 'texSubImage2D', 'upload');
    wrap(C.prototype, 'drawArrays', 'draw');
    wrap(C.prototype, 'drawElements', 'draw');
    wrap(C.prototype, 'compileShader', 'shader');
    wrap(C.prototype, 'linkProgram', 'shader');
    wrap(C.prototype, 'getProgramParameter', 'shader');
    wrap(C.prototype, 'getShaderParameter', 'shader');
  }
  // Every animation frame's callbacks are timed together.
  const raf = window.requestAnimationFrame.bind(window);
  let pending = [];
  let scheduled = false;
  const run = (t) => {
    scheduled = false;
    const list = pending;
    pending = [];
    const c = P.cur = { t, uploads: 0, uploadMs: 0, draws: 0, shaderMs: 0, js: 0, requests: 0 };
    const s = performance.now();
    for (const cb of list) { try { cb(t); } catch (e) { setTimeout(() => { throw e; }); } }
    c.js = performance.now() - s;
    P.frames.push(c);
    if (P.frames.length > 4000) P.frames.shift();
    P.cur = null;
  };
  window.requestAnimationFrame = (cb) => {
    pending.push(cb);
    if (!scheduled) { scheduled = true; raf(run); }
    return pending.length;
  };
  // When each picture's decoding was asked for and when the page got it.
  P.decodes = [];
  const cib = window.createImageBitmap;
  if (cib) {
    window.createImageBitmap = function (...a) {
      const d = [performance.now(), 0];
      P.decodes.push(d);
      return cib.apply(this, a).then((b) => { d[1] = performance.now(); return b; });
    };
  }
  // Each streamed decode: when it was made, and when its picture was out.
  P.imageDecodes = [];
  const ID = window.ImageDecoder;
  if (ID) {
    window.ImageDecoder = class extends ID {
      constructor(...a) {
        super(...a);
        const d = this._prof = [performance.now(), 0, 0];
        P.imageDecodes.push(d);
        this.completed.then(() => { d[1] = performance.now(); }, () => {});
      }
      decode(...a) {
        const d = this._prof;
        return super.decode(...a).then((r) => { d[2] = performance.now(); return r; });
      }
    };
  }
  P.uploads = [];
  const fetch0 = window.fetch;
  window.fetch = function (...a) {
    if (P.cur) P.cur.requests++;
    return fetch0.apply(this, a);
  };
  document.addEventListener('DOMContentLoaded', () => mark('DOMContentLoaded'));
  window.addEventListener('load', () => mark('load'));
};

/* On the writer's own page: the player's and the skin's construction are marked, and the
   listeners the profile reads are attached as the page creates the player. */
const writerPageMarks = () => {
  window.bench = {};
  const hook = (name, before, after) => {
    let v;
    Object.defineProperty(window, name, { configurable: true, get() { return v; }, set(c) {
      v = typeof c !== 'function' ? c : new Proxy(c, { construct(t, a) { prof.mark(before); const o = Reflect.construct(t, a); prof.mark(after); return o; } });
    } });
  };
  hook('halvoraPlayer', 'player script run', 'player made');
  hook('halvoraSkin', 'skin made from', 'skin made');
  let p;
  Object.defineProperty(window, 'pano', { configurable: true, get() { return p; }, set(v) {
    p = v;
    v.addListener('configloaded', () => prof.mark('configloaded'));
    v.addListener('tilesrequested', () => prof.mark('tilesrequested'));
    v.addListener('imagesready', () => { if (!bench.full) { bench.full = performance.now(); prof.mark('imagesready'); bench.level = v.images.level; } });
  } });
};

const page = '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="margin:0;background:#000">' +
  '<script>prof.mark("before script")</script><script src="halvora_player.js"></script><script>prof.mark("script run")</script>' +
  '<div id="container" style="width:' + VIEW.width + 'px;height:' + VIEW.height + 'px"></div><script>' +
  'window.bench={};pano=new halvoraPlayer("container");prof.mark("player made");' +
  'pano.addListener("configloaded",function(){prof.mark("configloaded")});' +
  'pano.addListener("tilesrequested",function(){prof.mark("tilesrequested")});' +
  'pano.addListener("imagesready",function(){if(!bench.full){bench.full=performance.now();prof.mark("imagesready");bench.level=pano.images.level;}});' +
  'bench.start=performance.now();pano.readConfigUrl("tour.xml");</script></body></html>';

const tours = PAGE ? { dir: dirname(PAGE), dispose() {} } : await writerTours({ large: TOUR === 'large', huge: TOUR === 'huge' });
const dir = PAGE ? basename(PAGE) : TOUR;
const server = await startServer(tours.dir, PAGE ? { ['/' + dir + '/halvora_player.js']: OWN } : {
  ['/' + TOUR + '/profile.html']: { body: page, type: 'text/html' },
  ['/' + TOUR + '/halvora_player.js']: OWN,
});
const browser = await launchBrowser({ args: ['--enable-precise-memory-info'] });
const f1 = (x) => x.toFixed(1);
try {
  await browser.context.addInitScript(instrument);
  if (PAGE) await browser.context.addInitScript(writerPageMarks);
  // A first load, so the browser's own start is not measured.
  for (let run = 0; run < 2; run++) {
    const tab = await browser.context.newPage();
    await tab.setViewportSize(VIEW);
    let cdp = null;
    if (run === 1 && process.env.BENCH_TRACE) {
      cdp = await browser.context.newCDPSession(tab);
      await cdp.send('Tracing.start', { transferMode: 'ReturnAsStream', categories:
        'blink.user_timing,devtools.timeline,disabled-by-default-devtools.timeline,disabled-by-default-devtools.timeline.frame,v8.execute,blink,gpu,cc,viz,toplevel,loading,disabled-by-default-v8.cpu_profiler' });
    }
    await tab.goto(server.url + '/' + dir + (PAGE ? '/index.html' : '/profile.html'));
    await tab.waitForFunction(() => window.bench && bench.full, null, { timeout: 60000, polling: 10 });
    await tab.waitForTimeout(300);
    const load = await tab.evaluate(() => {
      const res = performance.getEntriesByType('resource').map((r) => ({ name: r.name.replace(/^https?:\/\/[^/]*\/[^/]*\//, ''), start: r.startTime,
        reqStart: r.requestStart, end: r.responseEnd }));
      const nav = performance.getEntriesByType('navigation')[0];
      return { marks: prof.marks, res, gl: { ...prof.gl }, firstUpload: prof.firstUpload, decodes: prof.decodes.filter((d) => d[0] <= bench.full), imageDecodes: prof.imageDecodes.filter((d) => d[0] <= bench.full),
        uploads: prof.uploads.filter((u) => u[0] <= bench.full), nav: { resp: nav.responseEnd, dom: nav.domContentLoadedEventEnd },
        frames: prof.frames.filter((f) => f.t <= bench.full + 20), full: bench.full, level: bench.level, stats: pano.images.stats };
    });
    if (run === 1) {
      console.log('--- first frame (ms from navigation start) ---');
      console.log('html response end ' + f1(load.nav.resp));
      for (const [n, t] of load.marks) console.log(n.padEnd(18) + f1(t));
      console.log('first texture upload ' + f1(load.firstUpload || 0));
      for (const r of load.res) console.log('  ' + r.name.padEnd(36) + ' asked ' + f1(r.start) + ' sent ' + f1(r.reqStart) + ' in ' + f1(r.end));
      console.log('decodes (asked-got): ' + load.decodes.map((d) => f1(d[0]) + '-' + (d[1] ? f1(d[1]) : '?')).join(' '));
      if (load.imageDecodes.length) console.log('streamed decodes (made, bytes in, picture out): ' + load.imageDecodes.map((d) => d.map(f1).join('/')).join(' '));
      console.log('uploads (at/ms): ' + load.uploads.map((u) => f1(u[0]) + '/' + f1(u[1])).join(' '));
      console.log('uploads until then: ' + load.gl.upload + ' in ' + f1(load.gl.uploadMs) + ' ms; shaders ' + f1(load.gl.shaderMs) + ' ms; draws ' + load.gl.draw);
      console.log('frames until imagesready: ' + load.frames.length + '; slowest script frames: ' +
        load.frames.slice().sort((a, b) => b.js - a.js).slice(0, 5).map((f) => f1(f.t) + ':' + f1(f.js) + 'ms/' + f.uploads + 'up').join(', '));
      console.log('level ' + load.level + ', stats ' + JSON.stringify(load.stats));
    }
    if (run === 1 && PROJECTION !== 4) {
      await tab.evaluate(([p, fov]) => { pano.setProjection(p); pano.setFov(fov); }, [PROJECTION, PROJECTION === 4 ? 25 : 100]);
      await tab.waitForTimeout(1500);
    }
    if (run === 1) {
      await tab.evaluate(() => { prof.frames = []; prof.between = { uploads: 0, uploadMs: 0 }; });
      if (TURN) {
        await tab.evaluate(() => new Promise((done) => {
          const t0 = performance.now();
          const step = (t) => { pano.setPan(pano.getPan() + 0.4); if (t - t0 < 5000) requestAnimationFrame(step); else done(); };
          requestAnimationFrame(step);
        }));
      } else {
        await tab.mouse.move(640, 360);
        await tab.mouse.down();
        const t = Date.now();
        let k = 0;
        while (Date.now() - t < 5000) {
          k++;
          await tab.mouse.move(640 + 300 * Math.sin(k / 15), 360 + 120 * Math.sin(k / 23));
          await tab.waitForTimeout(8);
        }
        await tab.mouse.up();
      }
      const fr = await tab.evaluate(() => prof.frames);
      const between = await tab.evaluate(() => prof.between);
      const d = [];
      for (let i = 1; i < fr.length; i++) d.push(fr[i].t - fr[i - 1].t);
      const sorted = d.slice().sort((a, b) => a - b);
      const med = sorted[Math.floor(d.length / 2)];
      const sum = (k) => fr.reduce((s, f) => s + f[k], 0);
      console.log('--- ' + (TURN ? 'turn' : 'drag') + ' 5 s' + (PROJECTION !== 4 ? ' in projection ' + PROJECTION : '') + ' ---');
      console.log('frames ' + fr.length + ', median ' + f1(med) + ' ms, dropped ' + d.filter((x) => x > 1.5 * med).length +
        ', script per frame ' + f1(sum('js') / fr.length) + ' ms (max ' + f1(Math.max(...fr.map((f) => f.js))) + ')' +
        ', uploads ' + sum('uploads') + ' (' + f1(sum('uploadMs')) + ' ms, max per frame ' + Math.max(...fr.map((f) => f.uploads)) + ')' +
        ', uploads between frames ' + between.uploads + ' (' + f1(between.uploadMs) + ' ms)' +
        ', draws per frame ' + f1(sum('draws') / fr.length) + ', requests ' + sum('requests'));
      const slow = [];
      for (let i = 1; i < fr.length; i++) if (d[i - 1] > 1.5 * med) slow.push(fr[i - 1]);
      console.log('frames before a dropped one: ' + slow.slice(0, 12).map((f) => 'js ' + f1(f.js) + ' up ' + f.uploads + '/' + f1(f.uploadMs) + ' dr ' + f.draws).join('; '));
    }
    if (cdp) {
      const done = new Promise((ok) => cdp.once('Tracing.tracingComplete', ok));
      await cdp.send('Tracing.end');
      const { stream } = await done;
      let data = '';
      for (;;) {
        const r = await cdp.send('IO.read', { handle: stream });
        data += r.base64Encoded ? Buffer.from(r.data, 'base64').toString() : r.data;
        if (r.eof) break;
      }
      writeFileSync(process.env.BENCH_TRACE, data);
      console.log('trace written to ' + process.env.BENCH_TRACE);
    }
    await tab.close();
  }
} finally {
  await browser.close();
  await server.close();
  tours.dispose();
}
