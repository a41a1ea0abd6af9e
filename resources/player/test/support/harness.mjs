/* Browser test support: a static file server on 127.0.0.1 that records every request, and a
   headless Chromium driven by playwright-core, whose pages a case may put on a clock it steps
   (timed, step, stepUntil, stepFrames, untilOnTime).
   Environment: HALVORA_PLAYER_JS (the built runtime), HALVORA_NODE_MODULES (folder holding
   playwright-core), HALVORA_CHROMIUM (the browser pages open in) and HALVORA_FULL_CHROMIUM (the
   whole browser, for a program that asks for it; both default to /usr/bin/chromium),
   HALVORA_PLAYER_TOURS (folder filled by halvora_player_fixtures) or HALVORA_PLAYER_FIXTURES
   (the tool itself, run into a temporary folder); HALVORA_JOBS, how many cases of a program run
   side by side (sideBySide). */
import { AsyncLocalStorage } from 'node:async_hooks';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { describe, test as nodeTest } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const playerDir = resolve(here, '..', '..');

export const PLAYER_JS = process.env.HALVORA_PLAYER_JS || join(playerDir, 'build', 'halvora_player_gc.js');
export const MODULES = process.env.HALVORA_NODE_MODULES || join(playerDir, 'node_modules');
const CHROMIUM = process.env.HALVORA_CHROMIUM || '/usr/bin/chromium';
const FULL_CHROMIUM = process.env.HALVORA_FULL_CHROMIUM || '/usr/bin/chromium';

/* What the desktop browser lets a page do unasked (the motion sensors, writing the clipboard,
   keeping the screen on, …): Chromium's headless shell has no such defaults and answers
   "prompt", where no one can answer. Every context is given them, so a page meets the same
   visitor in either browser. */
const DEFAULT_PERMISSIONS = ['accelerometer', 'gyroscope', 'magnetometer', 'clipboard-write', 'background-sync',
  'payment-handler', 'storage-access', 'screen-wake-lock'];

/* A case of a program runs in a lane of its own: each browser the program launched gives it a
   context of its own (its pages, windows, routes and clock), and each server an address of its
   own that records only the case's requests. So cases run side by side as they run alone, and a
   case that installs a clock or opens windows touches no other. Outside a case (the hooks) the
   shared context and address serve. */
const lanes = new AsyncLocalStorage();
const launched = new Set(); // the program's browsers: each makes its lane contexts
const served = new Set(); // the program's servers: each listens once more per lane

class Lane {
  constructor() {
    this.contexts = new Map();
    this.addresses = new Map();
  }

  async open() {
    await Promise.all([...launched].map(async (b) => this.contexts.set(b, await b.newContext())));
    await Promise.all([...served].map(async (s) => this.addresses.set(s, await s.listen())));
  }

  async close() {
    for (const c of this.contexts.values()) await c.close().catch(() => {});
    for (const a of this.addresses.values()) await a.close();
  }
}

/* How many cases of a program run side by side: HALVORA_JOBS, else one. */
export const JOBS = Math.max(1, Number.parseInt(process.env.HALVORA_JOBS || '', 10) || 1);

/* A browser case: node:test's test (name, [options,] fn), run in a lane of its own. */
export function test(name, options, fn) {
  if (typeof options === 'function') [options, fn] = [{}, options];
  return nodeTest(name, options, async (t) => {
    const lane = new Lane();
    try {
      await lane.open();
      return await lanes.run(lane, () => fn(t));
    } finally {
      await lane.close();
    }
  });
}

/* The independent cases register() makes, run side by side up to JOBS at a time. A case that
   needs what others left (a summary of their pages) comes after the group, outside it. */
export function sideBySide(title, register) {
  return describe(title, { concurrency: JOBS }, register);
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.xml': 'text/xml', '.png': 'image/png', '.jpg': 'image/jpeg',
  '.webm': 'video/webm', '.mp4': 'video/mp4', '.wav': 'audio/wav', '.mp3': 'audio/mpeg', '.mjs': 'text/javascript',
  '.css': 'text/css', '.svg': 'image/svg+xml', '.pdf': 'application/pdf', '.json': 'application/json' };

/* Serves files of root; extra maps URL paths to { body, type } or to a file path. `headers`
   go with every answer (a site's content security policy, say). Within a case, url and requests
   are the case's own address and what was asked of it. By default the browser may keep no
   answer, so the server sees every request the page makes. With `cache`, a whole answer may be
   kept for the life of the case's context, as a web server lets a visitor's browser keep a
   tour's files: a page opened again or a node visited again takes its scripts and pictures from
   the cache. Errors and byte ranges are never kept. For programs whose cases count no requests. */
export async function startServer(root, extra = {}, { headers = {}, cache = false } = {}) {
  const whole = cache ? 'private, max-age=3600' : 'no-store';
  const handle = (req, res, requests) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const path = decodeURIComponent(url.pathname);
    const rec = { path, query: url.search, status: 200 };
    requests.push(rec);
    const send = (status, body, type) => {
      // Media elements ask for byte ranges; answering them lets the browser seek.
      const range = /^bytes=(\d+)-(\d*)$/.exec(req.headers.range || '');
      if (range && status === 200 && Buffer.isBuffer(body)) {
        const from = Number(range[1]), to = range[2] ? Math.min(Number(range[2]), body.length - 1) : body.length - 1;
        rec.status = 206;
        res.writeHead(206, { 'Content-Type': type || 'application/octet-stream', 'Cache-Control': 'no-store', 'Accept-Ranges': 'bytes',
          'Content-Range': 'bytes ' + from + '-' + to + '/' + body.length, 'Content-Length': to - from + 1, ...headers });
        res.end(body.subarray(from, to + 1));
        return;
      }
      rec.status = status;
      res.writeHead(status, { 'Content-Type': type || 'application/octet-stream', 'Cache-Control': status === 200 ? whole : 'no-store',
        'Accept-Ranges': 'bytes',
        ...headers });
      res.end(body);
    };
    const x = extra[path];
    if (x !== undefined) {
      if (typeof x === 'string') return send(200, readFileSync(x), TYPES[extname(x)]);
      return send(200, x.body, x.type);
    }
    const file = normalize(join(root, path));
    if (!file.startsWith(normalize(root))) return send(403, 'forbidden', 'text/plain');
    try {
      if (!statSync(file).isFile()) return send(404, 'not found', 'text/plain');
      return send(200, readFileSync(file), TYPES[extname(file)]);
    } catch (e) {
      return send(404, 'not found', 'text/plain');
    }
  };
  // One address: its own listener and record of requests.
  const listen = async () => {
    const requests = [];
    const server = createServer((req, res) => handle(req, res, requests));
    await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
    return {
      url: 'http://127.0.0.1:' + server.address().port,
      requests,
      close: () => new Promise((ok) => { server.closeAllConnections?.(); server.close(() => ok()); }),
    };
  };
  const shared = await listen();
  const entry = { listen };
  served.add(entry);
  const own = () => lanes.getStore()?.addresses.get(entry) || shared;
  return {
    get url() { return own().url; },
    get requests() { return own().requests; },
    close: async () => {
      served.delete(entry);
      await shared.close();
    },
  };
}

/* A page as the output templates make it: `scripts` are loaded before the skin, `beforeSkin`
   runs between the player's and the skin's creation; vrSkin loads "skin_vr.js" and makes
   the VR skin after the skin. */
export function pageHtml({ skin = false, vrSkin = false, config = 'pano.xml', size = [800, 600], scripts = [], beforeSkin = '' } = {}) {
  return '<!DOCTYPE html><html><head><meta charset="utf-8"><style>html,body{margin:0;height:100%;background:#000}</style></head><body>' +
    '<script src="halvora_player.js"></script>' + scripts.map((s) => '<script src="' + s + '"></script>').join('') +
    (skin ? '<script src="skin.js"></script>' : '') + (vrSkin ? '<script src="skin_vr.js"></script>' : '') +
    '<div id="container" style="width:' + size[0] + 'px;height:' + size[1] + 'px"></div>' +
    '<script>pano=new halvoraPlayer("container");' + beforeSkin + (skin ? 'skin=new halvoraSkin(pano);' : '') +
    (vrSkin ? 'vrSkin=new halvoraVrSkin(pano);' : '') + 'pano.readConfigUrl("' + config + '");</script></body></html>';
}

/* Headless Chromium, one process per test program, executable and set of switches (`args`):
   each browser a program asks for is a kind of context on that process (a desktop's, a phone's
   with a touch screen), so a program starts Chromium once however many kinds of visitor it
   plays, and the process ends with the last of them. Pages open in HALVORA_CHROMIUM (the
   headless shell where the build found it); `full` asks for the whole browser, for what only it
   has. A case opens a fresh page of its context, in a case the lane's own (see Lane). `context`
   adds options of the context, such as { hasTouch: true } for a phone; `setup` is run on every
   context made (a route the program answers, say). */
const chromiums = new Map(); // executable and switches -> { started: Promise of the browser, users }

export async function launchBrowser({ full = false, args = [], context: contextOptions = {}, setup = async () => {} } = {}) {
  const executablePath = full ? FULL_CHROMIUM : CHROMIUM;
  const key = JSON.stringify([executablePath, args]);
  let running = chromiums.get(key);
  if (!running) {
    const require = createRequire(join(MODULES, 'index.js'));
    const { chromium } = require('playwright-core');
    running = { users: 0, started: chromium.launch({
      executablePath,
      headless: true,
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...args],
    }) };
    chromiums.set(key, running);
  }
  running.users++;
  const release = async (browser) => {
    if (--running.users > 0) return;
    if (chromiums.get(key) === running) chromiums.delete(key);
    if (browser) await browser.close();
  };
  let browser;
  try {
    browser = await running.started;
  } catch (e) {
    await release(null);
    throw e;
  }
  const kind = {
    async newContext() {
      const made = await browser.newContext({ viewport: { width: 1000, height: 700 }, deviceScaleFactor: 1, ...contextOptions,
        permissions: [...DEFAULT_PERMISSIONS, ...(contextOptions.permissions || [])] });
      await setup(made);
      return made;
    },
  };
  const shared = await kind.newContext();
  launched.add(kind);
  return {
    get context() { return lanes.getStore()?.contexts.get(kind) || shared; },
    close: async () => {
      launched.delete(kind);
      await shared.close();
      await release(browser);
    },
  };
}

/* Waits until the page's player reports a condition, polling in the page. */
export async function waitFor(page, fn, arg, timeout = 15000) {
  await page.waitForFunction(fn, arg, { timeout, polling: 50 });
}

const clocked = new WeakSet(); // the contexts timed put on the test's clock

/* Puts the pages of the case's context on a clock the test steps (step, stepUntil, stepFrames):
   their time flows as the wall clock's until the case steps it, so what the player does over
   time is run through, not waited for. Called before the page's first navigation, so that the
   page's time runs on one clock from its start. A page on this clock draws its frames on its
   timers, not on the display's: a case whose waits lean on the browser's own frames (a sound
   the browser refuses, a smooth scroll) stays on the browser's time. */
export async function timed(page) {
  await page.context().clock.install();
  clocked.add(page.context());
  return page;
}

/* Whether the page runs on the test's clock (timed). */
export const onClock = (page) => clocked.has(page.context());

/* What the player does over time, awaited by a helper that serves pages on either time: on the
   test's clock it is stepped (stepUntil, within `most` ms of page time), else waited for. */
export async function untilOnTime(page, fn, arg, most = 10000) {
  if (onClock(page)) await stepUntil(page, fn, arg, most);
  else await waitFor(page, fn, arg, Math.max(most, 15000));
}

/* Runs the page's time (its timers, frames, Date and performance) on by ms at once: a
   transition, a fly-in, a delay before turning or a long visit takes what its frames cost to
   draw, not its length. */
export async function step(page, ms) {
  await page.clock.runFor(ms);
}

/* The page's time run on in jumps of `slice` ms until fn(arg) holds in the page, at most
   `most` ms of it; throws as waitFor does when it never holds. Each jump draws one frame, as a
   slow machine's frame does, so a turn costs a few frames, not one per 16 ms of it. For what
   the player does over time (a view turning to a hotspot, a sign after a delay): a condition
   that needs the network or the browser's own work (loading, layout, smooth scrolling) is
   waited for with waitFor. */
export async function stepUntil(page, fn, arg, most = 10000, slice = 100) {
  for (let ran = 0; ; ran += slice) {
    if (await page.evaluate(fn, arg)) return;
    if (ran >= most) throw new Error('not within ' + most + ' ms of page time: ' + fn.toString().slice(0, 120));
    await page.clock.fastForward(slice);
  }
}

/* n frames of the page drawn on its own time: stepped, so a frame costs what it takes to draw
   and the display's rate waits for nothing. */
export async function stepFrames(page, n = 2) {
  await page.clock.runFor(Math.ceil(n * 1000 / 60));
}

export function tempDir(prefix) {
  return mkdtempSync(join(tmpdir(), prefix));
}

/* The tours written by the HTML5 writer: { dir, dispose }; large and huge add the benchmark's
   8192- and 16384-wide nodes. */
export async function writerTours({ large = false, huge = false } = {}) {
  const ready = process.env.HALVORA_PLAYER_TOURS;
  if (ready && existsSync(join(ready, 'tour', 'tour.xml')) && (!large || existsSync(join(ready, 'large', 'tour.xml'))) &&
    (!huge || existsSync(join(ready, 'huge', 'tour.xml'))))
    return { dir: ready, dispose() {} };
  const tool = process.env.HALVORA_PLAYER_FIXTURES;
  if (!tool) throw new Error('Set HALVORA_PLAYER_TOURS or HALVORA_PLAYER_FIXTURES (the halvora_player_fixtures tool)');
  const dir = tempDir('halvora-tours-');
  execFileSync(tool, [dir, ...(large ? ['--large'] : []), ...(huge ? ['--huge'] : [])], { stdio: ['ignore', 'inherit', 'inherit'] });
  return { dir, dispose: () => rmSync(dir, { recursive: true, force: true }) };
}

/* Folder for screenshots that a run keeps (the build folder's test-artifacts). */
export function artifactsDir() {
  const dir = process.env.HALVORA_TEST_ARTIFACTS || join(tmpdir(), 'halvora-test-artifacts');
  mkdirSync(dir, { recursive: true });
  return dir;
}
