/* The player's stage: draws the current node's view (tiles, the per-pixel projections and
   their cube map, the video, the media, the hotspots and lens flares) when something on it
   changed, tells the skin how the loading goes, and while the view rests builds the programs
   it may switch to. The other parts say that something changed through the player's
   invalidate(). */

import { Renderer, canvasSize } from './renderer.js';
import { transpose3, apply3, projAngle, PROJ_EQUIRECTANGULAR, CUBE_MAP_FACES, PROJ_RECTILINEAR, D2R } from './geometry.js';

// A view at rest this long (ms: no input, nothing new drawn) lets frames build the per-pixel
// programs it may switch to, one every WARM_GAP ms (see Renderer.warmProjected).
const WARM_REST = 1500, WARM_GAP = 500;
const PROJECTIONS = [PROJ_RECTILINEAR, 9, 12, PROJ_EQUIRECTANGULAR];

export class Stage {
  constructor(player) {
    this.player = player;
    this.dirty = true;
    this.rendering = false;
    // Whether the node's view has been complete (the "imagesready" event went out).
    this._imagesReadyFired = false;
    this._tilesRequested = false;
    this._cubeSig = null;
    this._warming = false;
    this._lastWarm = 0;
    this._lastChange = 0;
    this.viewer = null;
    this.canvas = null;
    this.renderer = null;
    this._canvasShown = false;
  }

  invalidate() { this.dirty = true; }

  /* What was drawn into the context is gone with it, or the node changed: the cube map is drawn anew. */
  forget() { this._cubeSig = null; }

  /* A node opens: its view is not complete yet. */
  nodeOpened() {
    this._imagesReadyFired = false;
    this._cubeSig = null;
  }

  /* Makes the canvas in the viewer and its renderer; without WebGL, says so instead. */
  mount(viewer, initialSize) {
    this.viewer = viewer;
    this.canvas = document.createElement('canvas');
    // Shown from its first frame on: a canvas never drawn shows black, as the viewer does
    // meanwhile, yet the page's first frame would wait for the software renderer to hand over
    // its empty picture (and for the work queued before it, such as program builds).
    this.canvas.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;display:none;';
    viewer.style.background = '#000';
    viewer.appendChild(this.canvas);
    try {
      // Sized before its context is made, so that its drawing buffer is made once, at the
      // size the first frame draws.
      canvasSize(this.canvas, initialSize.w, initialSize.h, window.devicePixelRatio || 1);
      this.renderer = new Renderer(this.canvas, { xrCompatible: !!navigator.xr });
      this.renderer.warm();
      // The browser may take the context away (phones do with a page in the background);
      // asking for it back is what lets it be restored.
      this.canvas.addEventListener('webglcontextlost', (e) => { e.preventDefault(); this._contextLost(); });
      this.canvas.addEventListener('webglcontextrestored', () => this._contextRestored());
    } catch (e) {
      this.renderer = null;
      // A canvas without a context shows nothing: the page shows through, as it always did.
      this.showCanvas();
      const msg = document.createElement('div');
      msg.style.cssText = 'position:absolute;left:0;top:45%;width:100%;text-align:center;color:#fff;font:14px sans-serif;';
      msg.textContent = 'This tour needs a browser with WebGL.';
      viewer.appendChild(msg);
    }
  }

  showCanvas() {
    if (this._canvasShown) return;
    this._canvasShown = true;
    this.canvas.style.display = 'block';
    this.viewer.style.background = '';
  }

  /* The hand over the view, where the pointer is over a medium that asks for it. */
  showPointer(on) { this.canvas.style.cursor = on ? 'pointer' : ''; }

  /* The context is gone: nothing is drawn until it comes back, and what was made in it is
     let go (its textures are gone with it). */
  _contextLost() {
    const player = this.player;
    if (player.images) player.images.dispose();
    if (player.videoPano) player.videoPano.contextLost();
    if (player.mediaLayer) player.mediaLayer.contextLost();
    this.forget();
  }

  /* The context is back: the programs are made anew, the player makes the node's textures. */
  _contextRestored() {
    this.renderer.restore();
    this.player._contextRestored();
  }

  /* An image of the node came in. Until the start view is complete, each goes up as it comes,
     while the page waits for the others, and the last one is drawn at once: the page's next
     animation frame may be a while off on a busy main thread. Before the node opens, what
     the early read brings goes up as it comes too, while the page waits for the
     configuration, so that the node's first frame only draws. */
  imageChanged(entry) {
    const player = this.player;
    this.invalidate();
    const early = player.early.current;
    if (entry && !player.node && entry.state === 'decoded' && early && early.images && early.images.entries.get(entry.key) === entry) {
      early.images.upload(0, 1);
      return;
    }
    if (!entry || this.rendering || !player.node || this._imagesReadyFired || !player.images || (player.vr && player.vr.session)) return;
    if (player.renderer.lost()) return;
    if (player.images.viewDecoded()) this.draw(performance.now());
    else if (entry.state === 'decoded') player.images.upload(0, 1);
  }

  /* The frame loop's drawing: the view when anything on it changed, else, at rest, a program build. */
  frame(now) {
    const player = this.player;
    if ((player.videoPano && player.videoPano.live()) || (player.mediaLayer && player.mediaLayer.live())) this.dirty = true;
    // Rest: no frame has had anything new to draw for a while.
    if (this.dirty) this._lastChange = now;
    else if (this._warmDue(now)) this._warming = this.dirty = true;
    if (this.dirty) this.draw(now);
    this._warming = false;
  }

  /* Whether this frame, which has nothing new to draw, should build one per-pixel program the
     view may switch to: only a view at rest, sharp and with nothing moving, since the build
     holds software GL up for a frame's time and more. */
  _warmDue(now) {
    const player = this.player;
    const r = player.renderer;
    const cam = player.camera, input = player.input, clip = player.clips.clip;
    if (!r || !r.hasProjected || !this._imagesReadyFired || cam._flatOnly() || player.isInVR()) return false;
    if (input.holding() || !cam.still() || (clip && clip.pausedAt === null)) return false;
    if (player.overlay && player.overlay.style.display === 'block') return false;
    if (cam.idleFor() < WARM_REST || now - (this._lastChange || 0) < WARM_REST) return false;
    if (now - (this._lastWarm || 0) < WARM_GAP) return false;
    return this._warmKeys().length > 0;
  }

  /* The per-pixel programs the view may switch to and has not drawn: each other projection, and
     the blends from the present projection to it and back, for the node's source. */
  _warmKeys() {
    const player = this.player;
    const video = player.videoPano;
    const source = video ? (video.format === 'equirectangular' ? 1 : 2) : 0;
    const cur = player.camera.state.projection;
    const others = PROJECTIONS.filter((p) => p !== cur);
    // The switches first, then the blends there and back.
    // (Tiles in the rectilinear projection are drawn as flat quads, not per pixel.)
    const keys = others.filter((p) => p !== PROJ_RECTILINEAR || source !== 0).map((p) => [p, 0, source]);
    for (const p of others) keys.push([cur, p, source], [p, cur, source]);
    return keys.filter((k) => !player.renderer.hasProjected(...k));
  }

  /* Draws the view now. */
  draw(now) {
    this.rendering = true;
    try {
      this._renderNow(now);
    } finally {
      this.rendering = false;
    }
  }

  _renderNow(now) {
    const player = this.player;
    this.dirty = false;
    if (!player.node) return;
    if (player.vr && player.vr.session) return;
    const cam = player.camera;
    const view = cam._view();
    const { w, h, rot } = view;
    const { tanH, tanV } = cam._tans();
    const dpr = window.devicePixelRatio || 1;
    const clear = player.node.input.previewColor || [128, 128, 128];
    if (player.renderer && player.images && !player.renderer.lost()) {
      player.renderer.resize(w, h, dpr);
      this.showCanvas();
      if (this._warming) {
        this._warming = false;
        this._lastWarm = now;
        const next = this._warmKeys()[0];
        if (next) player.renderer.warmProjected(...next);
      }
      const video = player.videoPano ? player.videoPano.frameSource() : null;
      if (view.rect && !video) {
        const quads = player.images.frame(rot, tanH, tanV, h, dpr);
        player.renderer.render(rot, tanH, tanV, quads, clear);
        player.renderer.overlay(rot, tanH, tanV, player.mediaLayer ? player.mediaLayer.quads() : []);
      } else {
        let source = 0;
        if (video) source = video.format === 'equirectangular' ? 1 : 2;
        else this._renderCube(view, h * dpr, clear);
        player.renderer.renderProjected({
          inv: transpose3(rot), flatInv: transpose3(view.flat), tilt: cam.state.tilt * D2R, aspect: w / h,
          a: view.a, b: view.b, mix: view.mix, source, tex: video ? video.tex : null, bleed: video ? video.bleed : 0, half: video ? video.half : null, clear,
        });
        if (view.rect) player.renderer.overlay(rot, tanH, tanV, player.mediaLayer ? player.mediaLayer.quads() : []);
      }
      const st = player.images.stats;
      if (st.loading > 0 && !this._tilesRequested) {
        this._tilesRequested = true;
        player.triggerEvent('tilesrequested');
      }
      if (st.loading === 0 && this._tilesRequested) {
        this._tilesRequested = false;
        player.triggerEvent('tilesready');
      }
      player.triggerEvent('downloadprogress');
      if (!this._imagesReadyFired && player.images.isComplete() && player.checkLoaded.every((img) => !img || img.complete !== false)) {
        this._imagesReadyFired = true;
        player.loading.hide();
        player.triggerEvent('imagesready');
      }
    }
    player.hotspotLayer.update(rot, w, h, tanH, tanV, view.project);
    if (player.mediaLayer) {
      const place = cam._placer(view);
      player.mediaLayer.update((d) => place(apply3(rot, d)));
    }
    if (player.lensflares) player.lensflares.update(view);
    player.triggerEvent('repaint');
  }

  /* Draws the tiles into the cube map the per-pixel pass samples. A face is drawn again only
     when the tiles it shows change. */
  _renderCube(view, heightPx, clear) {
    const player = this.player;
    let k = view.a[1];
    if (view.mix > 0) k = Math.min(k, view.b[1]);
    // The cube's pixel density matches the screen's at the view centre.
    let size = Math.ceil(heightPx / Math.max(k, 1e-3) / 64) * 64;
    const lv = player.images.levels && player.images.levels[0];
    if (lv) size = Math.min(size, Math.max(256, Math.ceil(lv.width / 64) * 64));
    size = Math.max(128, Math.min(2048, size));
    const s = player.renderer.ensureCube(size);
    if (this._cubeSig && this._cubeSig.size !== s) this._cubeSig = null;
    if (!this._cubeSig || this._cubeSig.images !== player.images) this._cubeSig = { size: s, images: player.images, faces: [] };
    // Only the part of the sphere the view shows is loaded: the cone out to the screen's corners.
    const { w, h } = player._size();
    const corner = Math.hypot(w / h, 1);
    let angle = 0;
    for (const [p, sc] of view.mix > 0 ? [view.a, view.b] : [view.a]) {
      angle = Math.max(angle, p === PROJ_EQUIRECTANGULAR ? Math.PI : projAngle(p, corner * sc));
    }
    const cone = angle >= Math.PI * 0.95 ? null : { dir: apply3(transpose3(view.rot), [0, 0, -1]), angle: angle * 1.05 };
    const lists = player.images.frameViews(CUBE_MAP_FACES.map((r, i) => ({ rot: r, tanH: 1, tanV: 1, cssH: s, dpr: 1, cone, fixed: i })));
    const media = player.mediaLayer ? player.mediaLayer.quads() : [];
    const live = media.some((q) => q.live);
    // Faces that changed are drawn again, two a frame at most (the one ahead first), so loading
    // tiles do not stall the view; the rest follow in the next frames.
    const ahead = apply3(transpose3(view.rot), [0, 0, -1]);
    const order = [0, 1, 2, 3, 4, 5].sort((p, q) => {
      const f = (i) => -(CUBE_MAP_FACES[i][6] * ahead[0] + CUBE_MAP_FACES[i][7] * ahead[1] + CUBE_MAP_FACES[i][8] * ahead[2]);
      return f(q) - f(p);
    });
    let drawn = 0;
    for (const i of order) {
      const quads = lists[i].concat(media);
      const sig = quads.map((q) => q.id || '?').join('|');
      if (sig === this._cubeSig.faces[i] && !live) continue;
      if (drawn >= 2 && !live) { this.dirty = true; continue; }
      this._cubeSig.faces[i] = sig;
      player.renderer.renderCubeFace(i, quads, clear);
      drawn++;
    }
  }
}
