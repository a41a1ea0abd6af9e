/* The images of one node: multiresolution tiles or single cube faces, with the preview shown
   while they load. Each frame the player asks for the quads to draw; that also decides which
   images are wanted next (nearest the view centre first) and starts their loading. */

import { chooseLevel, visibleTiles, cubePoint, cubeLocate, faceDir } from './geometry.js';
import { tileUrl, previewStripUrl } from './pattern.js';

// Requests in flight: the browser sends six at a time to one server and queues the rest, so
// a tile is on its way the moment a connection frees, with no round trip through this page.
const MAX_PARALLEL = 12;
// Main-thread time a frame may spend on texture uploads.
const UPLOAD_BUDGET_MS = 6;
// Textures loaded earlier and not drawn yet that are primed after a frame that uploads
// nothing (see uploadLater).
const PRIME_PER_FRAME = 1;
// Texture memory the tiles of a node may hold; tiles out of view go first when it is reached.
export const CACHE_BYTES = 160 * 1024 * 1024;

export function resolveUrl(base, url, query) {
  if (!url) return url;
  let out = /^[a-zA-Z][a-zA-Z0-9+.-]*:|^\//.test(url) ? url : base + url;
  if (query) out += (out.indexOf('?') >= 0 ? '&' : '?') + query;
  return out;
}

/* A web address the tour document names, resolved against base (itself relative to the page):
   null unless it is http(s), or relative on a tour opened from disk and staying on its
   host, so javascript:, data:, file: names, blob: and network shares are never opened or
   loaded. Tabs and line breaks are dropped first, as the browser's URL parser does. */
export function tourAddress(name, base = '', page = globalThis.document ? document.baseURI : undefined) {
  // eslint-disable-next-line no-control-regex
  const n = String(name ?? '').replace(/^[\u0000-\u0020]+|[\u0000-\u0020]+$/g, '').replace(/[\t\n\r]/g, '');
  if (n === '') return null;
  let b, u;
  try {
    b = new URL(base || '', page);
    u = new URL(n, b);
  } catch (e) {
    return null;
  }
  if (u.protocol === 'http:' || u.protocol === 'https:') return u.href;
  const relative = !/^[a-zA-Z][a-zA-Z0-9+.-]*:/.test(n);
  return relative && b.protocol === 'file:' && u.protocol === 'file:' && u.host === b.host ? u.href : null;
}

function loadElement(url) {
  return new Promise((resolve, reject) => {
    const img = new Image();
    try {
      const u = new URL(url, document.baseURI);
      if (u.origin !== window.location.origin && u.protocol !== 'data:' && u.protocol !== 'blob:') img.crossOrigin = 'anonymous';
    } catch (e) { /* relative URL in an odd document: load as is */ }
    img.onload = () => {
      // Decoding before the upload keeps the drawing frame free of it.
      if (img.decode) img.decode().then(() => resolve(img), () => resolve(img));
      else resolve(img);
    };
    img.onerror = () => reject(new Error('Cannot load ' + url));
    img.src = url;
  });
}

/* A decoded frame's planes as the renderer takes them (see Renderer.createTexture), or null
   where it cannot: only a full-range frame of three planes of the full size (a JPEG without
   chroma subsampling, as the tour writer's tiles are) in the matrix of JPEG's own YCbCr,
   whose planes stacked fit in a texture of `maxSize`. Copying the planes costs the page a
   third of what converting them to a bitmap does, which the page's thread would do for each
   tile; the renderer converts them instead. */
export function framePlanes(frame, maxSize) {
  const cs = frame.colorSpace || {};
  if (frame.format !== 'I444' || !cs.fullRange || (cs.matrix !== 'smpte170m' && cs.matrix !== 'bt470bg') || !frame.copyTo) return null;
  const width = frame.visibleRect ? frame.visibleRect.width : frame.displayWidth;
  const height = frame.visibleRect ? frame.visibleRect.height : frame.displayHeight;
  if (!(width > 0 && height > 0 && width <= maxSize && 3 * height <= maxSize)) return null;
  const n = width * height;
  const planes = new Uint8Array(3 * n);
  return frame.copyTo(planes, { layout: [{ offset: 0, stride: width }, { offset: n, stride: width }, { offset: 2 * n, stride: width }] })
    .then(() => ({ planes, width, height }));
}

/* A picture decoded from the response's bytes as they stream in, by the browser's image
   decoder (no blob made and read back, which costs the page round trips to the browser
   before each decode can start); any failure falls back to an image element. With
   `planar` (the largest texture the renderer takes planes in) the picture may come as its
   planes (see framePlanes). */
function decodeStream(r, url, fetched, planar) {
  let d;
  try {
    d = new ImageDecoder({ data: r.body, type: r.headers.get('content-type').split(';')[0].trim() });
  } catch (e) {
    fetched();
    return loadElement(url);
  }
  d.completed.then(fetched, fetched);
  // Planes where they can be had, else (or if copying them fails) a bitmap.
  return d.decode().then(({ image }) => new Promise((ok) => ok(planar ? framePlanes(image, planar) : null))
    .then((p) => p || createImageBitmap(image), () => createImageBitmap(image))
    .finally(() => image.close()))
    .finally(() => d.close())
    .catch(() => loadElement(url));
}

/* Images are fetched and decoded off the main thread where the browser can; pages opened
   from files (where fetch is refused) fall back to image elements.
   fetched() is called once the bytes are in, before they are decoded; `planar` as for
   decodeStream. */
function loadImage(url, fetched = () => {}, planar = 0) {
  if (!window.createImageBitmap || !window.fetch || /^file:/i.test(new URL(url, document.baseURI).protocol)) return loadElement(url);
  return fetch(url).then((r) => {
    if (!r.ok) throw new Error('Cannot load ' + url + ': ' + r.status);
    // A server that names the type lets the decoder read the bytes as they come.
    if (window.ImageDecoder && r.body && /^image\//i.test(r.headers.get('content-type') || '')) return { decoding: decodeStream(r, url, fetched, planar) };
    return r.blob();
  }).then((b) => {
    if (b.decoding) return b.decoding;
    fetched();
    return createImageBitmap(b);
  }, (e) => {
    if (e instanceof TypeError) return loadElement(url);
    throw e;
  });
}

/* Whether two readings of a node load the same images for the same start view (the page's
   part of the configuration and the configuration itself). */
export function sameNodeImages(a, b) {
  if (!a || !b || a.id !== b.id) return false;
  const same = (x, y) => JSON.stringify(x) === JSON.stringify(y);
  return same(a.input, b.input) && same(a.view, b.view) && same(a.flyin, b.flyin);
}

export class NodeImages {
  constructor(node, renderer, base, query, onChange) {
    this.node = node;
    this.renderer = renderer;
    this.base = base;
    this.query = query;
    this.onChange = onChange;
    this.entries = new Map();
    this.active = 0;
    this.decoding = 0;
    this.decoded = [];
    this.uploadTask = null;
    this.frameNo = 0;
    this.wanted = [];
    this.stats = { wanted: 0, ready: 0, loading: 0, bytes: 0 };
    this.cacheBytes = CACHE_BYTES;
    this.disposed = false;
    const input = node.input;
    this.input = input;
    this.kind = input.kind;
    if (this.kind === 'multires') {
      this.levels = input.levels.slice();
      this.flat = input.flat;
      this.faces = this.flat ? 1 : 6;
      // A stereo node's second set of faces (6 to 11) is the right eye's.
      this.eyes = input.stereo && !this.flat ? 2 : 1;
      if (this.flat) {
        const range = node.view.max.pan - node.view.min.pan;
        const hfov = range > 0 && range < 180 ? range : 90;
        this.spanW = 2 * Math.tan(hfov * Math.PI / 360);
        const l0 = this.levels[0] || { width: 1, height: 1 };
        this.spanH = this.spanW * l0.height / Math.max(1, l0.width);
        this.point = (face, u, v) => [(u - 0.5) * this.spanW, -(v - 0.5) * this.spanH, -1];
        this.locate = (d) => (d[2] < 0 ? { face: 0, u: (d[0] / -d[2]) / this.spanW + 0.5, v: 0.5 - (d[1] / -d[2]) / this.spanH } : null);
      } else {
        this.spanW = 2;
        this.point = cubePoint;
        this.locate = cubeLocate;
      }
      if (input.previewStrip && !this.flat) this.stripUrl = resolveUrl(base, previewStripUrl(input.tileUrl, this.levels.length), query);
    } else if (this.kind === 'cube') {
      let faces = input.faceUrls.slice(0, 6);
      let scale = input.tileScale || 1;
      this.eyes = input.stereo && input.faceUrls.length >= 12 ? 2 : 1;
      const screen = Math.max(window.screen ? window.screen.width : 0, window.screen ? window.screen.height : 0) * (window.devicePixelRatio || 1);
      const alts = input.altInputs.filter((a) => a.tileSize > 0 && a.screenSize > 0 && screen > 0 && screen <= a.screenSize)
        .sort((a, b) => a.screenSize - b.screenSize);
      if (alts.length) { faces = alts[0].faceUrls; scale = alts[0].tileScale || scale; }
      // The smaller sizes carry the left eye's faces only; the right eye keeps its own.
      this.eyeScales = [scale, input.tileScale || 1];
      if (this.eyes === 2) faces = faces.slice(0, 6).concat(input.faceUrls.slice(6, 12));
      this.faceUrls = faces.map((u) => resolveUrl(base, u, query));
      this.previewUrls = input.previewUrls ? input.previewUrls.map((u) => resolveUrl(base, u, query)) : null;
      this.tileScale = scale;
      this.spanW = 2;
      this.levels = [{ width: input.tileSize || 512, height: input.tileSize || 512 }];
    }
  }

  /* Takes `node`, another reading of the same node (see sameNodeImages), as its own. */
  adopt(node) {
    this.node = node;
    this.input = node.input;
    return this;
  }

  /* Pixels per unit of the tangent plane at the largest level: the limit for zooming in. */
  maxDensity() {
    if (!this.levels || !this.levels.length) return 0;
    return this.levels[0].width / this.spanW;
  }

  entry(key, url) {
    let e = this.entries.get(key);
    if (!e) {
      e = { key, url, state: 'new', tex: null, used: 0 };
      this.entries.set(key, e);
    }
    return e;
  }

  want(e) {
    if (e.state === 'new' && !e.queued) {
      e.queued = true;
      this.wanted.push(e);
    }
  }

  pump() {
    while (this.active < MAX_PARALLEL && this.wanted.length) {
      const e = this.wanted.shift();
      e.queued = false;
      if (e.state !== 'new') continue;
      e.state = 'loading';
      this.active++;
      this.decoding++;
      // A connection is free again once the bytes are in: decoding (slow on large tiles)
      // runs beside the next requests instead of holding them back.
      let held = true;
      const release = () => {
        if (!held) return;
        held = false;
        this.active--;
        if (!this.disposed) this.pump();
      };
      const settle = () => { this.decoding--; release(); };
      loadImage(e.url, release, this.renderer.planar).then((img) => {
        settle();
        if (this.disposed) { if (img.close) img.close(); return; }
        // Decoded pictures wait for the next frame, which uploads as many as its budget allows.
        e.state = 'decoded';
        e.img = img;
        this.decoded.push(e);
        this.onChange(e);
      }, () => {
        settle();
        if (this.disposed) return;
        e.state = 'error';
        this.onChange(e);
      });
    }
  }

  /* Uploads decoded pictures, those the last frame wanted first, until the budget is spent
     (one at least): a burst of arriving tiles then spreads over a few frames instead of
     stalling one, as software renderers upload slowly. Until the node's first sharp frame
     what the view shows goes up at once: frames are slow while tiles stream in, and spreading
     the view's tiles over several of them only holds back the sharp picture. Returns how
     many went up; `max` caps that count and `made` receives the new textures. */
  upload(budgetMs = UPLOAD_BUDGET_MS, max = Infinity, made = null) {
    if (!this.decoded.length) return 0;
    const frame = this.frameNo;
    this.decoded.sort((a, b) => (b.seen === frame) - (a.seen === frame));
    const t0 = performance.now();
    let n = 0;
    const rush = !this.sharp;
    while (this.decoded.length && n < max && (n === 0 || performance.now() - t0 < budgetMs || (rush && this.decoded[0].seen === frame))) {
      const e = this.decoded.shift();
      const img = e.img;
      e.img = null;
      try {
        e.tex = this.renderer.createTexture(img);
        e.w = img.naturalWidth || img.width;
        e.h = img.naturalHeight || img.height;
        e.state = 'ready';
        if (made) made.push(e.tex);
      } catch (err) {
        e.state = 'error';
      }
      if (img.close) img.close();
      n++;
    }
    this.evict();
    // What is left is drawn by the next frames.
    if (this.decoded.length) this.onChange(null);
    return n;
  }

  /* Once the view has been sharp, uploads run in a task of their own just after the frame
     has been drawn, and the new textures are drawn once off screen and sent to the GPU at
     once (see Renderer.prime): software GL then does that work while the page waits for
     the next frame, rather than within the drawing of the next frame, whose read back for
     the compositor would wait for it. One tile goes up after a frame, as its upload and
     first drawing take software GL most of the time between two frames. Textures uploaded
     before the view was sharp and not shown yet are primed the same way, one after each
     frame that uploads nothing. */
  uploadLater() {
    if (this.uploadTask || this.disposed) return;
    const r = this.renderer;
    if (!this.decoded.length && !(r.fresh && r.fresh.size)) return;
    this.uploadTask = setTimeout(() => {
      this.uploadTask = null;
      if (this.disposed) return;
      const made = [];
      const n = this.upload(UPLOAD_BUDGET_MS, 1, made);
      const left = r.prime ? r.prime(n > 0 ? n : PRIME_PER_FRAME, n > 0 ? made : null) : 0;
      if (n > 0) this.onChange(null);
      // With nothing drawn, what is left is primed a frame's time later.
      else if (left > 0) this.uploadTask = setTimeout(() => { this.uploadTask = null; this.uploadLater(); }, 16);
    }, 0);
  }

  evict() {
    const cap = this.cacheBytes || CACHE_BYTES;
    let bytes = this.bytes();
    if (bytes <= cap) return;
    const old = [...this.entries.values()].filter((e) => e.tex && e.used < this.frameNo && !e.keep).sort((a, b) => a.used - b.used);
    for (const e of old) {
      if (bytes <= cap) break;
      this.renderer.deleteTexture(e.tex);
      this.entries.delete(e.key);
      bytes -= (e.w || 0) * (e.h || 0) * 4;
    }
  }

  /* The quads to draw for this view, coarse first; requests what is missing. */
  frame(rot, tanH, tanV, cssH, dpr) {
    return this.frameViews([{ rot, tanH, tanV, cssH, dpr }])[0];
  }

  /* The quads of several views at once (the six faces of a cube map, two eyes): one list
     per view; what they miss is requested together, nearest a view centre first. A view's
     eye (0 left, 1 right) picks the face set of a stereo node; mono nodes show one set to
     both. */
  frameViews(views) {
    if (!this.sharp) this.upload();
    this.frameNo++;
    this.wanted = [];
    for (const e of this.entries.values()) e.queued = false;
    let wanted = 0, ready = 0;
    const counted = new Set();
    const count = (e) => {
      if (counted.has(e)) return;
      counted.add(e);
      e.seen = this.frameNo;
      wanted++;
      if (e.state === 'ready' || e.state === 'error') ready++;
    };
    const lists = views.map((v) => this._viewQuads(v, count));
    let loading = 0;
    for (const e of this.entries.values()) if (e.state === 'loading') loading++;
    this.stats = { wanted, ready, loading: loading + this.wanted.length + this.decoded.length, bytes: this.bytes() };
    this.pump();
    this.stats.loading = this.decoding + this.wanted.length + this.decoded.length;
    if (this.isComplete()) this.sharp = true;
    if (this.sharp) this.uploadLater();
    return lists;
  }

  _viewQuads(view, count) {
    const { rot, tanH, tanV, cssH, dpr } = view;
    const quads = [];
    const eye = view.eye === 1 && this.eyes === 2 ? 1 : 0;
    // Entries of the right eye are those of faces 6 to 11; where they lie is their face's.
    const off = eye * 6;
    if (this.kind === 'multires') {
      const n = this.levels.length;
      if (this.stripUrl) {
        const e = this.entry('strip', this.stripUrl);
        e.keep = true;
        count(e);
        this.want(e);
      }
      // The preloaded (smallest) levels come first where the view looks, then the target
      // level's visible tiles, then the rest of the preloaded levels: the first sharp frame
      // waits for no tile it does not show.
      const preloaded = [];
      for (let li = n - 1; li >= 0; li--) if (this.levels[li].preload) preloaded.push(li);
      for (const li of preloaded) {
        const lv = this.levels[li];
        for (const t of this._visible(view, li)) {
          this.want(this.tileEntry(li, t.face + off, t.x, t.y));
        }
      }
      const target = view.level !== undefined ? Math.max(0, Math.min(n - 1, view.level))
        : chooseLevel(this.levels, tanV, cssH, dpr, this.input.levelBias, this.input.levelBiasHiDpi, this.spanW);
      this.level = target;
      const tlv = this.levels[target];
      const seen = this._visible(view, target);
      // Within a cone only what it holds is asked for; what is loaded is drawn all the same,
      // so the picture does not change while the view turns.
      const inCone = view.cone ? new Set(this._inCone(seen, tlv, view.cone)) : null;
      const top = seen.filter((t) => !inCone || inCone.has(t) || this.entries.has(target + '/' + (t.face + off) + '/' + t.x + '/' + t.y))
        .map((t) => ({ t, e: this.tileEntry(target, t.face + off, t.x, t.y), wanted: !inCone || inCone.has(t) }));
      for (const { e, wanted: w } of top) if (w) { count(e); this.want(e); }
      // The preloaded levels' entries are kept for good, so their list is made once (per eye)
      // rather than looked up by key for every view of every frame.
      if (!this.preloadEntries) this.preloadEntries = [];
      if (!this.preloadEntries[eye]) {
        const list = this.preloadEntries[eye] = [];
        for (const li of preloaded) {
          const lv = this.levels[li];
          const cols = Math.ceil(lv.width / this.input.tileSize), rows = Math.ceil(lv.height / this.input.tileSize);
          for (let f = 0; f < this.faces; f++) {
            for (let y = 0; y < rows; y++) {
              for (let x = 0; x < cols; x++) {
                const e = this.tileEntry(li, f + off, x, y);
                e.keep = true;
                list.push(e);
              }
            }
          }
        }
      }
      for (const e of this.preloadEntries[eye]) this.want(e);
      // Where a target tile is missing, the finest coarser image that covers all of it is
      // drawn in its place, cut to the tile's rectangle: each pixel is drawn once, as the
      // fill rate of software renderers needs while tiles stream in.
      const strip = this.stripUrl ? this.entries.get('strip') : null;
      const fills = [];
      for (const { t, e } of top) {
        if (e.state === 'ready') { e.used = this.frameNo; quads.push(this.tileQuad(tlv, t.face, t.x, t.y, e)); continue; }
        this._fillGap(target, t, strip, fills, off);
      }
      // Fills from one texture follow each other, so they are drawn together.
      fills.sort((a, b) => a.order - b.order);
      quads.unshift(...fills);
    } else if (this.kind === 'cube') {
      const s = this.eyeScales && eye ? this.eyeScales[1] : this.tileScale;
      const a = 0.5 - 0.5 / s, b = 0.5 + 0.5 / s;
      const faceQuad = (f, e) => ({
        tex: e.tex,
        id: e.key,
        p: [faceDir(f, -1, -1), faceDir(f, 1, -1), faceDir(f, -1, 1), faceDir(f, 1, 1)],
        uv: [a, a, b, b],
      });
      const order = visibleTiles(cubePoint, 6, 1, 1, 1, rot, tanH, tanV, cubeLocate);
      if (this.previewUrls) {
        for (let f = 0; f < 6; f++) this.want(this.entry('p' + f, this.previewUrls[f]));
        for (let f = 0; f < 6; f++) {
          const e = this.entries.get('p' + f);
          if (e.state === 'ready') { e.used = this.frameNo; quads.push(faceQuad(f, e)); }
        }
      }
      for (const t of order) {
        const e = this.entry('f' + (t.face + off), this.faceUrls[t.face + off]);
        count(e);
        this.want(e);
      }
      // The faces out of view follow, so turning around finds them loaded.
      for (let f = 0; f < 6; f++) this.want(this.entry('f' + (f + off), this.faceUrls[f + off]));
      for (let f = 0; f < 6; f++) {
        const e = this.entries.get('f' + (f + off));
        if (e) e.keep = true;
        if (e && e.state === 'ready') { e.used = this.frameNo; quads.push(faceQuad(f, e)); }
      }
    }
    return quads;
  }

  /* The tiles of level li that a view sees. Views that never turn (the faces of the cube map
     that wide projections draw from, marked with their face in `fixed`) see the same tiles
     every frame, so those lists are kept rather than worked out six times a frame. */
  _visible(view, li) {
    const lv = this.levels[li];
    const find = () => visibleTiles(this.point, this.faces, lv.width, lv.height, this.input.tileSize, view.rot, view.tanH, view.tanV, this.locate);
    if (view.fixed === undefined) return find();
    const key = view.fixed + '/' + li + '/' + view.tanH + '/' + view.tanV;
    if (!this.fixedViews) this.fixedViews = new Map();
    let list = this.fixedViews.get(key);
    if (!list) { list = find(); this.fixedViews.set(key, list); }
    return list;
  }

  /* Quads for the rectangle of a missing tile t of level `target`: from the finest coarser
     level whose tiles there are all loaded, else from the preview strip. off: 6 for the
     right eye's tiles of a stereo node. */
  _fillGap(target, t, strip, out, off = 0) {
    const T = this.input.tileSize;
    const tlv = this.levels[target];
    const u0 = (t.x * T) / tlv.width, u1 = Math.min((t.x + 1) * T, tlv.width) / tlv.width;
    const v0 = (t.y * T) / tlv.height, v1 = Math.min((t.y + 1) * T, tlv.height) / tlv.height;
    const eps = 1e-9;
    for (let li = target + 1; li < this.levels.length; li++) {
      const lv = this.levels[li];
      const x0 = Math.floor((u0 * lv.width) / T + eps), x1 = Math.ceil((u1 * lv.width) / T - eps) - 1;
      const y0 = Math.floor((v0 * lv.height) / T + eps), y1 = Math.ceil((v1 * lv.height) / T - eps) - 1;
      const parts = [];
      let all = true;
      for (let y = y0; y <= y1 && all; y++) {
        for (let x = x0; x <= x1 && all; x++) {
          const e = this.entries.get(li + '/' + (t.face + off) + '/' + x + '/' + y);
          if (!e || e.state !== 'ready') all = false;
          else parts.push({ x, y, e });
        }
      }
      if (!all) continue;
      for (const { x, y, e } of parts) {
        e.used = this.frameNo;
        const q = this.tileQuad(lv, t.face, x, y, e, [u0, v0, u1, v1]);
        if (q) { q.order = li * 1e9 + (t.face * 1e4 + y) * 1e4 + x; out.push(q); }
      }
      return;
    }
    if (strip && strip.state === 'ready') {
      strip.used = this.frameNo;
      const d = strip.w;
      const f = t.face;
      // The strip's faces are squares stacked top to bottom; half a pixel is kept from each edge.
      const s0 = 0.5 / d, s1 = 1 - 0.5 / d, r0 = (f * d + 0.5) / (6 * d), r1 = ((f + 1) * d - 0.5) / (6 * d);
      out.push({
        tex: strip.tex,
        id: 'strip' + f + '/' + t.x + '/' + t.y,
        order: -1,
        p: [this.point(f, u0, v0), this.point(f, u1, v0), this.point(f, u0, v1), this.point(f, u1, v1)],
        uv: [s0 + (s1 - s0) * u0, r0 + (r1 - r0) * v0, s0 + (s1 - s0) * u1, r0 + (r1 - r0) * v1],
      });
    }
  }

  /* Tiles within a cone of directions (the part of the sphere a wide projection shows), so
     that drawing the cube map for it loads no more than is seen. */
  _inCone(tiles, lv, cone) {
    if (!cone) return tiles;
    const T = this.input.tileSize;
    return tiles.filter((t) => {
      const u0 = (t.x * T) / lv.width, u1 = Math.min((t.x + 1) * T, lv.width) / lv.width;
      const v0 = (t.y * T) / lv.height, v1 = Math.min((t.y + 1) * T, lv.height) / lv.height;
      const c = this.point(t.face, (u0 + u1) / 2, (v0 + v1) / 2);
      const k = this.point(t.face, u0, v0);
      const lc = Math.hypot(c[0], c[1], c[2]), lk = Math.hypot(k[0], k[1], k[2]);
      const radius = Math.acos(Math.min(1, (c[0] * k[0] + c[1] * k[1] + c[2] * k[2]) / (lc * lk)));
      const d = cone.dir;
      const ang = Math.acos(Math.max(-1, Math.min(1, (c[0] * d[0] + c[1] * d[1] + c[2] * d[2]) / lc)));
      return ang <= cone.angle + radius;
    });
  }

  /* Texture memory held, in bytes (four per pixel, as drivers store RGB). */
  bytes() {
    let b = 0;
    for (const e of this.entries.values()) if (e.tex) b += (e.w || 0) * (e.h || 0) * 4;
    return b;
  }

  tileEntry(li, face, x, y) {
    const key = li + '/' + face + '/' + x + '/' + y;
    let e = this.entries.get(key);
    if (!e) e = this.entry(key, resolveUrl(this.base, tileUrl(this.input.tileUrl, face, li, this.levels.length, x, y), this.query));
    return e;
  }

  /* The quad of tile (x, y) of level lv; with clip ([u0, v0, u1, v1] in face units) only
     its part within that rectangle (null when nothing is left). */
  tileQuad(lv, face, x, y, e, clip = null) {
    const T = this.input.tileSize;
    const o = this.input.overlap;
    const w = Math.min(T, lv.width - T * x), h = Math.min(T, lv.height - T * y);
    let u0 = (T * x) / lv.width, u1 = (T * x + w) / lv.width;
    let v0 = (T * y) / lv.height, v1 = (T * y + h) / lv.height;
    const tw = e.w || w + 2 * o, th = e.h || h + 2 * o;
    const ox = Math.min(o, (tw - w) / 2), oy = Math.min(o, (th - h) / 2);
    let s0 = ox / tw, t0 = oy / th, s1 = (ox + w) / tw, t1 = (oy + h) / th;
    if (clip) {
      const cu0 = Math.max(u0, clip[0]), cv0 = Math.max(v0, clip[1]), cu1 = Math.min(u1, clip[2]), cv1 = Math.min(v1, clip[3]);
      if (cu1 <= cu0 || cv1 <= cv0) return null;
      const ks = (s1 - s0) / (u1 - u0), kt = (t1 - t0) / (v1 - v0);
      [s0, s1] = [s0 + (cu0 - u0) * ks, s0 + (cu1 - u0) * ks];
      [t0, t1] = [t0 + (cv0 - v0) * kt, t0 + (cv1 - v0) * kt];
      [u0, v0, u1, v1] = [cu0, cv0, cu1, cv1];
    }
    return {
      tex: e.tex,
      id: clip ? e.key + '@' + clip.join(',') : e.key,
      p: [this.point(face, u0, v0), this.point(face, u1, v0), this.point(face, u0, v1), this.point(face, u1, v1)],
      uv: [s0, t0, s1, t1],
    };
  }

  /* Whether the node's preview is in (or has failed): a node change that waits for the preview
     waits on this. A node without a preview waits for its first complete view instead. */
  previewReady() {
    const settled = (e) => !!e && (e.state === 'ready' || e.state === 'error');
    if (this.stripUrl) return settled(this.entries.get('strip'));
    if (this.previewUrls) return [0, 1, 2, 3, 4, 5].every((f) => settled(this.entries.get('p' + f)));
    return this.isComplete();
  }

  isComplete() {
    return this.stats.wanted > 0 && this.stats.ready >= this.stats.wanted;
  }

  /* Whether every image the last frame wanted is decoded or drawable: the next frame then
     completes the view, and need not wait for the page's next animation frame. */
  viewDecoded() {
    if (this.sharp || this.stats.wanted === 0) return false;
    for (const e of this.entries.values()) {
      if (e.seen === this.frameNo && e.state !== 'decoded' && e.state !== 'ready' && e.state !== 'error') return false;
    }
    return true;
  }

  dispose() {
    this.disposed = true;
    if (this.uploadTask) clearTimeout(this.uploadTask);
    this.uploadTask = null;
    for (const e of this.entries.values()) if (e.tex) this.renderer.deleteTexture(e.tex);
    for (const e of this.decoded) if (e.img && e.img.close) e.img.close();
    this.decoded = [];
    this.entries.clear();
    this.preloadEntries = null;
    this.fixedViews = null;
    this.wanted = [];
  }
}
