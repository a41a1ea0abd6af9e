/* The images of one node: multiresolution tiles or single cube faces, with the preview shown
   while they load. Each frame the player asks for the quads to draw; that also decides which
   images are wanted next (nearest the view centre first) and starts their loading. */

import { chooseLevel, visibleTiles, cubePoint, cubeLocate, faceDir } from './geometry.js';
import { tileUrl, previewStripUrl } from './pattern.js';

const MAX_PARALLEL = 6;
// Texture memory the tiles of a node may hold; tiles out of view go first when it is reached.
export const CACHE_BYTES = 160 * 1024 * 1024;

export function resolveUrl(base, url, query) {
  if (!url) return url;
  let out = /^[a-zA-Z][a-zA-Z0-9+.-]*:|^\//.test(url) ? url : base + url;
  if (query) out += (out.indexOf('?') >= 0 ? '&' : '?') + query;
  return out;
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

/* Images are fetched and decoded off the main thread where the browser can; pages opened
   from files (where fetch is refused) fall back to image elements. */
function loadImage(url) {
  if (!window.createImageBitmap || !window.fetch || /^file:/i.test(new URL(url, document.baseURI).protocol)) return loadElement(url);
  return fetch(url).then((r) => {
    if (!r.ok) throw new Error('Cannot load ' + url + ': ' + r.status);
    return r.blob();
  }).then((b) => createImageBitmap(b), (e) => {
    if (e instanceof TypeError) return loadElement(url);
    throw e;
  });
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
      this.faces = this.flat ? 1 : (input.stereo ? 6 : 6);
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
      const screen = Math.max(window.screen ? window.screen.width : 0, window.screen ? window.screen.height : 0) * (window.devicePixelRatio || 1);
      const alts = input.altInputs.filter((a) => a.tileSize > 0 && a.screenSize > 0 && screen > 0 && screen <= a.screenSize)
        .sort((a, b) => a.screenSize - b.screenSize);
      if (alts.length) { faces = alts[0].faceUrls; scale = alts[0].tileScale || scale; }
      this.faceUrls = faces.map((u) => resolveUrl(base, u, query));
      this.previewUrls = input.previewUrls ? input.previewUrls.map((u) => resolveUrl(base, u, query)) : null;
      this.tileScale = scale;
      this.spanW = 2;
      this.levels = [{ width: input.tileSize || 512, height: input.tileSize || 512 }];
    }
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
      loadImage(e.url).then((img) => {
        this.active--;
        if (this.disposed) return;
        try {
          e.tex = this.renderer.createTexture(img);
          e.w = img.naturalWidth || img.width;
          e.h = img.naturalHeight || img.height;
          e.state = 'ready';
          if (img.close) img.close();
        } catch (err) {
          e.state = 'error';
        }
        this.evict();
        this.onChange(e);
        this.pump();
      }, () => {
        this.active--;
        if (this.disposed) return;
        e.state = 'error';
        this.onChange(e);
        this.pump();
      });
    }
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
     per view; what they miss is requested together, nearest a view centre first. */
  frameViews(views) {
    this.frameNo++;
    this.wanted = [];
    for (const e of this.entries.values()) e.queued = false;
    let wanted = 0, ready = 0;
    const counted = new Set();
    const count = (e) => {
      if (counted.has(e)) return;
      counted.add(e);
      wanted++;
      if (e.state === 'ready' || e.state === 'error') ready++;
    };
    const lists = views.map((v) => this._viewQuads(v, count));
    let loading = 0;
    for (const e of this.entries.values()) if (e.state === 'loading') loading++;
    this.stats = { wanted, ready, loading: loading + this.wanted.length, bytes: this.bytes() };
    this.pump();
    this.stats.loading = this.active + this.wanted.length;
    return lists;
  }

  _viewQuads(view, count) {
    const { rot, tanH, tanV, cssH, dpr } = view;
    const quads = [];
    if (this.kind === 'multires') {
      const n = this.levels.length;
      if (this.stripUrl) {
        const e = this.entry('strip', this.stripUrl);
        e.keep = true;
        count(e);
        this.want(e);
        if (e.state === 'ready') {
          e.used = this.frameNo;
          const d = e.w;
          for (let f = 0; f < 6; f++) {
            quads.push({
              tex: e.tex,
              id: 'strip' + f,
              p: [faceDir(f, -1, -1), faceDir(f, 1, -1), faceDir(f, -1, 1), faceDir(f, 1, 1)],
              uv: [0.5 / d, (f * d + 0.5) / (6 * d), 1 - 0.5 / d, ((f + 1) * d - 0.5) / (6 * d)],
            });
          }
        }
      }
      // Preloaded levels are fetched whole, before anything else.
      for (let li = n - 1; li >= 0; li--) {
        const lv = this.levels[li];
        if (!lv.preload) continue;
        const cols = Math.ceil(lv.width / this.input.tileSize), rows = Math.ceil(lv.height / this.input.tileSize);
        for (let f = 0; f < this.faces; f++) {
          for (let y = 0; y < rows; y++) {
            for (let x = 0; x < cols; x++) {
              const e = this.tileEntry(li, f, x, y);
              e.keep = true;
              this.want(e);
            }
          }
        }
      }
      const target = view.level !== undefined ? Math.max(0, Math.min(n - 1, view.level))
        : chooseLevel(this.levels, tanV, cssH, dpr, this.input.levelBias, this.input.levelBiasHiDpi, this.spanW);
      this.level = target;
      const tlv = this.levels[target];
      const seen = visibleTiles(this.point, this.faces, tlv.width, tlv.height, this.input.tileSize, rot, tanH, tanV, this.locate);
      // Within a cone only what it holds is asked for; what is loaded is drawn all the same,
      // so the picture does not change while the view turns.
      const inCone = view.cone ? new Set(this._inCone(seen, tlv, view.cone)) : null;
      const top = seen.filter((t) => !inCone || inCone.has(t) || this.entries.has(target + '/' + t.face + '/' + t.x + '/' + t.y))
        .map((t) => ({ t, e: this.tileEntry(target, t.face, t.x, t.y), wanted: !inCone || inCone.has(t) }));
      for (const { e, wanted: w } of top) if (w) { count(e); this.want(e); }
      // Coarser levels are drawn beneath only while the target level still has gaps; a full
      // target level alone saves the fill rate that software renderers lack.
      if (top.some(({ e }) => e.state !== 'ready')) {
        for (let li = n - 1; li > target; li--) {
          const lv = this.levels[li];
          for (const t of visibleTiles(this.point, this.faces, lv.width, lv.height, this.input.tileSize, rot, tanH, tanV, this.locate)) {
            const e = this.tileEntry(li, t.face, t.x, t.y);
            if (e.state === 'ready') { e.used = this.frameNo; quads.push(this.tileQuad(lv, t.face, t.x, t.y, e)); }
          }
        }
      } else {
        quads.length = 0;
      }
      for (const { t, e } of top) {
        if (e.state === 'ready') { e.used = this.frameNo; quads.push(this.tileQuad(tlv, t.face, t.x, t.y, e)); }
      }
    } else if (this.kind === 'cube') {
      const s = this.tileScale;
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
        const e = this.entry('f' + t.face, this.faceUrls[t.face]);
        count(e);
        this.want(e);
      }
      // The faces out of view follow, so turning around finds them loaded.
      for (let f = 0; f < 6; f++) this.want(this.entry('f' + f, this.faceUrls[f]));
      for (let f = 0; f < 6; f++) {
        const e = this.entries.get('f' + f);
        if (e) e.keep = true;
        if (e && e.state === 'ready') { e.used = this.frameNo; quads.push(faceQuad(f, e)); }
      }
    }
    return quads;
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

  tileQuad(lv, face, x, y, e) {
    const T = this.input.tileSize;
    const o = this.input.overlap;
    const w = Math.min(T, lv.width - T * x), h = Math.min(T, lv.height - T * y);
    const u0 = (T * x) / lv.width, u1 = (T * x + w) / lv.width;
    const v0 = (T * y) / lv.height, v1 = (T * y + h) / lv.height;
    const tw = e.w || w + 2 * o, th = e.h || h + 2 * o;
    const ox = Math.min(o, (tw - w) / 2), oy = Math.min(o, (th - h) / 2);
    return {
      tex: e.tex,
      id: e.key,
      p: [this.point(face, u0, v0), this.point(face, u1, v0), this.point(face, u0, v1), this.point(face, u1, v1)],
      uv: [ox / tw, oy / th, (ox + w) / tw, (oy + h) / th],
    };
  }

  isComplete() {
    return this.stats.wanted > 0 && this.stats.ready >= this.stats.wanted;
  }

  dispose() {
    this.disposed = true;
    for (const e of this.entries.values()) if (e.tex) this.renderer.deleteTexture(e.tex);
    this.entries.clear();
    this.wanted = [];
  }
}
