/* Browser test support: a static file server on 127.0.0.1 that records every request, and a
   headless Chromium driven by playwright-core.
   Environment: HALVORA_PLAYER_JS (the built runtime), HALVORA_NODE_MODULES (folder holding
   playwright-core), HALVORA_CHROMIUM (browser executable, default /usr/bin/chromium),
   HALVORA_PLAYER_TOURS (folder filled by halvora_player_fixtures) or HALVORA_PLAYER_FIXTURES
   (the tool itself, run into a temporary folder). */
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const playerDir = resolve(here, '..', '..');

export const PLAYER_JS = process.env.HALVORA_PLAYER_JS || join(playerDir, 'build', 'halvora_player_gc.js');
export const MODULES = process.env.HALVORA_NODE_MODULES || join(playerDir, 'node_modules');
const CHROMIUM = process.env.HALVORA_CHROMIUM || '/usr/bin/chromium';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.xml': 'text/xml', '.png': 'image/png', '.jpg': 'image/jpeg',
  '.webm': 'video/webm', '.mp4': 'video/mp4', '.wav': 'audio/wav', '.mp3': 'audio/mpeg', '.mjs': 'text/javascript',
  '.css': 'text/css', '.svg': 'image/svg+xml', '.pdf': 'application/pdf', '.json': 'application/json' };

/* Serves files of root; extra maps URL paths to { body, type } or to a file path. `headers`
   go with every answer (a site's content security policy, say). */
export async function startServer(root, extra = {}, { headers = {} } = {}) {
  const requests = [];
  const server = createServer((req, res) => {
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
      res.writeHead(status, { 'Content-Type': type || 'application/octet-stream', 'Cache-Control': 'no-store', 'Accept-Ranges': 'bytes',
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
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const port = server.address().port;
  return {
    url: 'http://127.0.0.1:' + port,
    requests,
    close: () => new Promise((ok) => { server.closeAllConnections?.(); server.close(() => ok()); }),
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

/* Headless Chromium, one process per test program and set of switches (`args`): each browser a
   program asks for is a context of its own on that process (a desktop's, a phone's with a touch
   screen), so a program starts Chromium once however many kinds of visitor it plays, and the
   process ends with the last of them. A case opens a fresh page of its context; the player keeps
   nothing in the browser's storage, so cases stay apart without a context each, which costs more.
   `context` adds options of the context, such as { hasTouch: true } for a phone. */
const chromiums = new Map(); // switches -> { started: Promise of the browser, users }

export async function launchBrowser({ args = [], context: contextOptions = {} } = {}) {
  const key = JSON.stringify(args);
  let running = chromiums.get(key);
  if (!running) {
    const require = createRequire(join(MODULES, 'index.js'));
    const { chromium } = require('playwright-core');
    running = { users: 0, started: chromium.launch({
      executablePath: CHROMIUM,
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
  const context = await browser.newContext({ viewport: { width: 1000, height: 700 }, deviceScaleFactor: 1, ...contextOptions });
  return {
    context,
    close: async () => {
      await context.close();
      await release(browser);
    },
  };
}

/* Waits until the page's player reports a condition, polling in the page. */
export async function waitFor(page, fn, arg, timeout = 15000) {
  await page.waitForFunction(fn, arg, { timeout, polling: 50 });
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
