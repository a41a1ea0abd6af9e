/* The tour player: reads the player configuration, shows the current node in a WebGL view in
   any of its projections (or its video), plays the node's media, navigates with mouse, wheel,
   touch, keyboard, gyroscope and WebXR, plays camera clips, switches nodes through hotspots and
   offers the `player` object that generated skins drive. */

import { parseConfig, parseColor } from './config.js';
import {
  viewRotation, clampView, dirFromPanTilt, normalizePan, unprojectAs, panTiltFromDir, transpose3, viewScale, convertFovP, fovFromScale,
  projectAs, projectView, apply3, isProjection, projAngle, PROJ_EQUIRECTANGULAR, CUBE_MAP_FACES, PROJ_RECTILINEAR, FOV_VERTICAL, FOV_HORIZONTAL, FOV_DIAGONAL, D2R,
} from './geometry.js';
import { Renderer } from './renderer.js';
import { NodeImages, sameNodeImages } from './images.js';
import { HotspotLayer } from './hotspots.js';
import { Translations } from './i18n.js';
import { VideoPano, MediaLayer, playWithFallback, mediaVolume, fadeElement } from './media.js';
import { parseClips, ClipPlayer, TRACK_HOTSPOT, animationSettings, randomCandidates, randomNextIndex, transitionName } from './animation.js';
import { VrSession } from './vr.js';
import { LensFlares } from './lensflares.js';
import { ContextMenu } from './contextmenu.js';
import { RubberBand } from './rubberband.js';

const VERSION = 'Halvora-version-###';
// A view at rest this long (ms: no input, nothing new drawn) lets frames build the per-pixel
// programs it may switch to, one every WARM_GAP ms (see Renderer.warmProjected).
const WARM_REST = 1500, WARM_GAP = 500;
// The longest a node change waits for the new node's preview or video before it blends (ms).
const TRANSITION_DELAY_LIMIT = 10000;
const PROJECTIONS = [PROJ_RECTILINEAR, 9, 12, PROJ_EQUIRECTANGULAR];

const EMPTY_HOTSPOT = Object.freeze({ id: '', title: '', description: '', url: '', target: '', skinid: '', pan: 0, tilt: 0 });

function emptyHotspot() {
  return { ...EMPTY_HOTSPOT };
}

function parseView(text) {
  if (typeof text !== 'string' || text.trim() === '') return null;
  const parts = text.split('/').map((s) => s.trim());
  const n = (i) => (parts[i] !== undefined && parts[i] !== '' && Number.isFinite(Number(parts[i])) ? Number(parts[i]) : undefined);
  const v = { pan: n(0), tilt: n(1), fov: n(2), projection: n(3) };
  return v.pan === undefined && v.tilt === undefined && v.fov === undefined ? null : v;
}

function ease(t, fn) {
  if (fn === 1) return t;
  return t < 0.5 ? 2 * t * t : 1 - Math.pow(-2 * t + 2, 2) / 2;
}

export class HalvoraPlayer {
  constructor(container) {
    this.container = typeof container === 'string' ? document.getElementById(container) : container;
    if (!this.container) throw new Error('Player container not found: ' + container);
    this.listeners = new Map();
    this.tour = null;
    this.node = null;
    this.images = null;
    this.basePath = '';
    this.configUrl = '';
    this.query = '';
    this.startNode = '';
    this.startView = null;
    this.state = { pan: 0, tilt: 0, fov: 90, roll: 0, projection: 4 };
    this.defaultView = { pan: 0, tilt: 0, fov: 90 };
    this.history = [];
    this.visited = new Set();
    this.variables = new Map();
    this.hotspotValues = new Map();
    this.translations = new Translations();
    this.languageSet = false;
    this.transitionsDisabled = false;
    this.hotspot = emptyHotspot();
    this.mouse = { x: 0, y: 0 };
    this.userdata = { tags: [] };
    this.skinObj = null;
    this.vrSkinObj = null;
    this.checkLoaded = [];
    this.apiVersion = 0;
    this.margins = [0, 0, 0, 0];
    this.isMobile = /Android|iPhone|iPad|iPod|Mobile/i.test(navigator.userAgent);
    this.renderFlags = 0;
    this.polygonMode = 0;
    this.polygonModeToggle = null;
    this._shownPolys = new Set();
    this._polyColors = new Map();
    this.viewMode = 0;
    this.viewState = 0;
    this.lastActivity = Date.now();
    this.autorotate = { enabled: false, running: false, paused: false, speed: 0.1, delay: 5, returnToHorizon: 0, since: 0, nodeFilter: '' };
    this.anim = null;
    this.velocity = null;
    this.keys = new Set();
    this.nextTransition = null;
    this.media = new Map();
    // setVolume / changeVolume with "_all": multiplies every medium's own level.
    this._overallVolume = 1;
    this.soundsPermitted = true;
    this.videoPano = null;
    this.mediaLayer = null;
    this.lensflares = null;
    this.vr = null;
    this.projAnim = null;
    this._dragDistance = 0;
    this._dirty = true;
    this._rendering = false;
    this._lastPos = '';
    this._imagesReadyFired = false;
    this._tilesRequested = false;
    this._viewerInitDone = false;
    this._configLoadedFired = false;
    this._build();
    this._loop = this._loop.bind(this);
    this._lastFrame = performance.now();
    requestAnimationFrame(this._loop);
  }

  /* ---------- DOM ---------- */

  _build() {
    const c = this.container;
    if (getComputedStyle(c).position === 'static') c.style.position = 'relative';
    c.style.overflow = 'hidden';
    c.style.touchAction = 'none';
    c.style.userSelect = 'none';
    c.innerHTML = '';
    this.viewer = document.createElement('div');
    this.viewer.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;overflow:hidden;';
    this.canvas = document.createElement('canvas');
    this.canvas.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;display:block;';
    this.viewer.appendChild(this.canvas);
    c.appendChild(this.viewer);
    try {
      this.renderer = new Renderer(this.canvas, { xrCompatible: !!navigator.xr });
      this.renderer.warm();
    } catch (e) {
      this.renderer = null;
      const msg = document.createElement('div');
      msg.style.cssText = 'position:absolute;left:0;top:45%;width:100%;text-align:center;color:#fff;font:14px sans-serif;';
      msg.textContent = 'This tour needs a browser with WebGL.';
      this.viewer.appendChild(msg);
    }
    this.hotspotLayer = new HotspotLayer(this, this.viewer);
    this.overlay = document.createElement('canvas');
    this.overlay.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none;display:none;';
    this.viewer.appendChild(this.overlay);
    // The skin's container lets pointer events through where the skin has no element, so the
    // hotspots and the panorama below it stay reachable.
    if (!document.getElementById('fhplayer_style')) {
      const st = document.createElement('style');
      st.id = 'fhplayer_style';
      st.textContent = '.fhplayer_skin{pointer-events:none}.fhplayer_skin>*{pointer-events:auto}';
      document.head.appendChild(st);
    }
    this.divSkin = document.createElement('div');
    this.divSkin.className = 'fhplayer_skin';
    this.divSkin.style.cssText = 'position:absolute;left:0;top:0;right:0;bottom:0;';
    c.appendChild(this.divSkin);
    this._attachInput();
    this._initGyro();
    this.vr = new VrSession(this);
    this.lensflares = new LensFlares(this, this.viewer);
    this.rubber = new RubberBand();
    this.contextMenu = new ContextMenu(this);
    const onResize = () => { this._dirty = true; this.triggerEvent('sizechanged'); };
    if (window.ResizeObserver) new ResizeObserver(onResize).observe(c);
    window.addEventListener('resize', onResize);
    document.addEventListener('fullscreenchange', () => {
      this.triggerEvent(this.getIsFullscreen() ? 'fullscreenenter' : 'fullscreenexit');
      onResize();
    });
  }

  _size() {
    return { w: this.container.clientWidth || 1, h: this.container.clientHeight || 1 };
  }

  /* ---------- configuration ---------- */

  readConfigUrl(url, callback) {
    this.configUrl = url;
    const p = url.lastIndexOf('/');
    this.basePath = p >= 0 ? url.slice(0, p + 1) : '';
    const full = this.query ? url + (url.indexOf('?') >= 0 ? '&' : '?') + this.query : url;
    this._loading = true;
    const early = this._early && this._early.full === full ? this._early : null;
    if (!early) this._dropEarly();
    // The early read is applied in a task of its own: what the page's start held back (the
    // start view's tiles coming in) goes first, so their decoding runs beside it.
    const later = (text) => new Promise((done) => setTimeout(() => done(text), 0));
    return (early ? early.text.then(later) : fetch(full).then((r) => {
      if (!r.ok) throw new Error('Cannot read ' + url + ': ' + r.status);
      return r.text();
    })).then((text) => {
      // What the early read parsed is applied as it is, so its images stay the node's.
      if (early && early.tour && early.source === text) this._applyConfig(early.tour);
      else this.readConfigString(text);
      if (typeof callback === 'function') callback();
    }).catch((e) => {
      this._loading = false;
      console.error(e);
      this._showError(String(e.message || e));
    });
  }

  readConfigUrlAsync(url, callback) {
    return this.readConfigUrl(url, callback);
  }

  /* Starts reading the configuration at `url`, and the images the start view shows, while the
     page is still loading: readConfigUrl with the same address then applies it without a
     round trip, the start view's tiles already fetched and decoded. Nothing is shown before.
     `startExcerpt`, the start node's input and view as the page carries them (a configuration
     of that node alone), lets the tiles be asked for at once instead of once the
     configuration is in; the configuration's own node takes them if it shows the same. */
  prefetchConfigUrl(url, startExcerpt) {
    this._dropEarly();
    const p = url.lastIndexOf('/');
    const base = p >= 0 ? url.slice(0, p + 1) : '';
    const full = this.query ? url + (url.indexOf('?') >= 0 ? '&' : '?') + this.query : url;
    const early = this._early = { full, text: null, tour: null, source: null, node: null, images: null };
    early.text = fetch(full).then((r) => {
      if (!r.ok) throw new Error('Cannot read ' + url + ': ' + r.status);
      return r.text();
    });
    if (typeof startExcerpt === 'string' && startExcerpt !== '') {
      let part = null;
      try {
        part = parseConfig(startExcerpt);
      } catch (e) {
        // The configuration's reply asks for them instead.
      }
      if (part) this._earlyImages(early, base, part, true);
    }
    early.text.then((text) => {
      if (this._early !== early || this.tour) return;
      try {
        early.tour = parseConfig(text);
      } catch (e) {
        return;
      }
      early.source = text;
      if (!early.images) this._earlyImages(early, base, early.tour, false);
    }, () => {});
  }

  /* The start node's images, asked for as the start view would ask for them (a plain view;
     a fly-in or another projection starts elsewhere, so it waits for the node to open).
     From a part of the tour only its own start node is known. */
  _earlyImages(early, base, tour, part) {
    if (part && this.startNode && this.startNode !== tour.start) return;
    const id = this.startNode && tour.nodeById.has(this.startNode) ? this.startNode : tour.start;
    const node = tour.nodeById.get(id);
    if (!node || !this.renderer || (node.input.video && node.input.video.sources.length) || (node.flyin && node.flyin.enabled)) return;
    const view = (typeof this.startView === 'string' ? parseView(this.startView) : this.startView) || {};
    const v = node.view.start;
    const pick = (a, b) => (a !== undefined ? a : b);
    const projection = pick(view.projection, v.projection);
    if (isProjection(projection) && projection !== PROJ_RECTILINEAR) return;
    const { w, h } = this._size();
    const fov = view.fov > 0 ? view.fov : v.fov;
    const tanV = viewScale(PROJ_RECTILINEAR, fov, node.view.fovMode, w, h);
    const rot = viewRotation(pick(view.pan, v.pan), pick(view.tilt, v.tilt), 0, node.input.levelingRoll || 0, node.input.levelingPitch || 0);
    early.node = node;
    early.images = new NodeImages(node, this.renderer, base, this.query, (e) => this._imageChanged(e));
    early.images.frame(rot, tanV * w / h, tanV, h, window.devicePixelRatio || 1);
  }

  /* The early read's images for `node`, or null (and whatever it loaded goes). */
  _takeEarly(node) {
    const early = this._early;
    this._early = null;
    if (early && early.images && (early.node === node || sameNodeImages(early.node, node))) return early.images.adopt(node);
    if (early && early.images) early.images.dispose();
    return null;
  }

  /* An image of the node came in. Until the start view is complete, each goes up as it comes,
     while the page waits for the others, and the last one is drawn at once: the page's next
     animation frame may be a while off on a busy main thread. Before the node opens, what
     the early read brings goes up as it comes too, while the page waits for the
     configuration, so that the node's first frame only draws. */
  _imageChanged(entry) {
    this._dirty = true;
    const early = this._early;
    if (entry && !this.node && entry.state === 'decoded' && early && early.images && early.images.entries.get(entry.key) === entry) {
      early.images.upload(0, 1);
      return;
    }
    if (!entry || this._rendering || !this.node || this._imagesReadyFired || !this.images || (this.vr && this.vr.session)) return;
    if (this.images.viewDecoded()) this._render(performance.now());
    else if (entry.state === 'decoded') this.images.upload(0, 1);
  }

  _dropEarly() {
    if (this._early && this._early.images) this._early.images.dispose();
    this._early = null;
  }

  readConfigString(text) {
    let tour;
    try {
      tour = parseConfig(text);
    } catch (e) {
      this._loading = false;
      console.error(e);
      this._showError('Cannot read the tour configuration: ' + e.message);
      return false;
    }
    this._applyConfig(tour);
    return true;
  }

  _showError(text) {
    const msg = document.createElement('div');
    msg.style.cssText = 'position:absolute;left:0;top:45%;width:100%;text-align:center;color:#fff;font:14px sans-serif;';
    msg.textContent = text;
    this.viewer.appendChild(msg);
  }

  _applyConfig(tour) {
    this.tour = tour;
    if (tour.translations.json) this.translations.add(tour.translations.json);
    if (!this.translations.language) this.translations.language = this.translations.projectLanguage;
    if (!this._viewerInitDone) {
      this._viewerInitDone = true;
      this.triggerEvent('viewerinit');
    }
    let start = tour.start;
    const view = typeof this.startView === 'string' ? parseView(this.startView) : this.startView;
    if (this.startNode && tour.nodeById.has(this.startNode)) start = this.startNode;
    this._openNode(start, view, true);
    this._loading = false;
    if (!this._configLoadedFired) {
      this._configLoadedFired = true;
      this.triggerEvent('configloaded');
    }
  }

  /* ---------- node changes ---------- */

  _pointHotspots(node) {
    return node.hotspots.points.map((h) => {
      const o = { ...h };
      delete o.customProps;
      return o;
    });
  }

  /* `from` is where the visitor clicked to leave the node (see _changeOrigin); without it, the
     click being handled now, if any. */
  _openNode(id, view, first, from = null) {
    const tour = this.tour;
    if (!tour) return false;
    const node = tour.nodeById.get(id);
    if (!node) return false;
    const previous = this.node;
    const useTransition = previous && !first && !this.transitionsDisabled && this.renderer;
    let transition = null, clickedAt = null;
    // The settings of this change: the zoom effects apply even where the blend is a cut.
    let effects = null;
    if (useTransition) {
      effects = this._pendingTransition();
      this.nextTransition = null;
      if (!effects.enabled) effects = null;
      else if (effects.type !== 'cut' && effects.blendtime > 0) {
        transition = effects;
        this._snapshot();
        // Placed in the old view, whose picture the blend starts from.
        clickedAt = this._clickPoint(from || this._changeOrigin());
      }
    }
    this.triggerEvent('beforechangenode');
    if (previous) this.history.push(previous.id);
    if (this.images) this.images.dispose();
    if (this.videoPano) { this.videoPano.dispose(); this.videoPano = null; }
    this._cubeSig = null;
    this.node = node;
    this.anim = null;
    this.clip = null;
    this.velocity = null;
    this.images = this.renderer ? this._takeEarly(node) || new NodeImages(node, this.renderer, this.basePath, this.query, (e) => this._imageChanged(e)) : null;
    this._imagesReadyFired = false;
    const v = node.view;
    this.defaultView = { pan: v.start.pan, tilt: v.start.tilt, fov: v.start.fov };
    this.projAnim = null;
    this.state = { pan: v.start.pan, tilt: v.start.tilt, fov: v.start.fov, roll: 0,
      projection: isProjection(v.start.projection) ? v.start.projection : PROJ_RECTILINEAR };
    if (view) {
      if (view.pan !== undefined) this.state.pan = view.pan;
      if (view.tilt !== undefined) this.state.tilt = view.tilt;
      if (view.fov !== undefined && view.fov > 0) this.state.fov = view.fov;
      if (view.projection !== undefined && isProjection(view.projection)) this.state.projection = view.projection;
    }
    this._clamp();
    this.userdata = this.getNodeUserdata(node.id);
    this.visited.add(node.id);
    this.polygonMode = node.hotspots.polystyle.mode;
    this._shownPolys = new Set();
    this._polyColors = new Map();
    this.setActiveHotspot(null);
    const ar = node.autorotate;
    if (ar && ar.enabled) {
      Object.assign(this.autorotate, { enabled: true, speed: ar.speed, delay: ar.delay, returnToHorizon: ar.returntohorizon,
        nodeDelay: ar.nodedelay, nodeRandom: ar.noderandom, startLoaded: ar.startloaded, horizonFromDefault: ar.horizonfromdefview });
      if (!this.autorotate.nodeFilter) this.autorotate.nodeFilter = ar.nodefilter;
    } else if (first) {
      this.autorotate.enabled = false;
    }
    this.autorotate.since = 0;
    this.triggerEvent('hotspotsremoved');
    this.hotspotLayer.build(node, this.skinObj);
    const oldMedia = this.mediaLayer;
    this.mediaLayer = new MediaLayer(this, node, this.basePath, this.query);
    this.mediaLayer.start(oldMedia);
    if (oldMedia) {
      const st = node.soundsTransition;
      oldMedia.dispose(st && st.enabled && st.time > 0 ? st.time * 1000 : 0);
    }
    const video = node.input.video;
    if (video && video.sources.length && this.renderer) this.videoPano = new VideoPano(this, video, this.basePath, this.query);
    const after = effects ? this._afterEffect(node, effects) : null;
    this._dirty = true;
    this._render(performance.now());
    if (this.vr) this.vr.nodeChanged();
    this.triggerEvent('changenode');
    this.triggerEvent('nodechanged');
    this.triggerEvent('changevisitednodes');
    this.triggerEvent('positionchanged');
    // Waiting for the transition: the effect after it starts once the blend is over.
    const wait = after && transition && effects.zoomoutpause;
    if (transition) this._runTransition(transition, wait ? after : null, clickedAt);
    if (after && !wait) after();
    if (first && node.flyin && node.flyin.enabled && this.renderer) {
      // The fly-in: from the document's fly-in view (a wide stereographic look down) into the start view.
      const target = { ...this.state };
      const f = node.view.flyin;
      if (isProjection(f.projection)) this.setProjection(f.projection);
      Object.assign(this.state, { pan: f.pan, tilt: f.tilt, fov: f.fov });
      this._clamp();
      this.changeProjectionEx(target.projection, Math.max(0.3, 2 / Math.max(0.1, node.flyin.speed)));
      this.moveTo(target.pan, target.tilt, target.fov, node.flyin.speed);
    }
    return true;
  }

  _snapshot() {
    const { w, h } = this._size();
    this._render(performance.now());
    this.overlay.width = this.canvas.width;
    this.overlay.height = this.canvas.height;
    const ctx = this.overlay.getContext('2d');
    ctx.drawImage(this.canvas, 0, 0);
    this.overlay.style.display = 'block';
    this.overlay.style.opacity = '1';
    this.overlay.style.clipPath = 'none';
    this.overlay.style.setProperty('-webkit-mask-image', 'none');
    this.overlay.style.setProperty('mask-image', 'none');
    this.overlay.style.background = 'transparent';
    this._overlaySize = { w, h };
  }

  /* The settings the next node change uses: the present node's, with what setTransition set
     over them. */
  _pendingTransition() {
    return { ...(this.node ? this.node.transition : {}), ...(this.nextTransition || {}) };
  }

  /* The effect after a change ("zoomout" code) on the new node: puts it in the effect's first
     view and returns what starts the move into the node's own view, or null for none. 1 is
     the old form of 3. */
  _afterEffect(node, t) {
    const code = t.zoomout;
    const target = { ...this.state };
    const speed = t.zoomspeed > 0 ? t.zoomspeed : 2;
    if (code === 1 || code === 2 || code === 3) {
      // Zooming out starts from the narrow "zoomafteroutfov", zooming in from the wide
      // "zoomafterinfov"; unset (-1), they follow "zoomfov" as the output panel fills them.
      const out = code !== 2;
      const set = out ? t.zoomafteroutfov : t.zoomafterinfov;
      this.state.fov = set > 0 ? set : out ? t.zoomfov : t.zoomfov + (node.view.fovMode === FOV_VERTICAL ? 70 : 100);
      this._clamp();
      return () => { if (this.node === node) this.moveTo(target.pan, target.tilt, target.fov, speed); };
    }
    if (code === 4) {
      // Fly in: from the node's fly-in view, as the start node flies in.
      const f = node.view.flyin;
      if (isProjection(f.projection)) this.setProjection(f.projection);
      Object.assign(this.state, { pan: f.pan, tilt: f.tilt, fov: f.fov });
      this._clamp();
      return () => {
        if (this.node !== node) return;
        this.moveTo(target.pan, target.tilt, target.fov, speed);
        // The projection settles just before the move ends, so that the move has the last
        // word on the fov (a projection change ending later eases it to its own limit).
        this.changeProjectionEx(target.projection, Math.max(0.05, (this.anim ? this.anim.duration / 1000 : 0.3) * 0.9));
      };
    }
    return null;
  }

  /* A change to another node, after the zoom the transition asks for before it ("zoomin"
     code): towards the clicked hotspot (2, and 1, its old form), into the view's centre (6),
     or turning to the hotspot's pan (7). Without a hotspot each of them zooms into the centre. */
  _leaveTo(id, view, spot) {
    const t = this._pendingTransition();
    // Kept for a change that waits for the zoom: the click is over by then.
    const from = this._changeOrigin(spot);
    const code = t.zoomin;
    if (t.enabled && !this.transitionsDisabled && this.renderer && [1, 2, 6, 7].includes(code) && this.tour && this.tour.nodeById.has(id)) {
      const s = this.state;
      const towards = spot && code !== 6;
      this.moveTo(towards ? spot.pan : s.pan, towards && code !== 7 ? spot.tilt : s.tilt, Math.min(s.fov, t.zoomfov), t.zoomspeed);
      this._afterMove = () => this._openNode(id, view, false, from);
      return;
    }
    this._openNode(id, view, false, from);
  }

  /* What a node change started from: the clicked point hotspot and the click being handled
     (either may be missing); null for a change no click started. */
  _changeOrigin(spot = this._zoomSpot) {
    const click = this._click || null;
    if (!spot && !click) return null;
    return { spot: spot && spot.pan !== undefined ? { pan: spot.pan, tilt: spot.tilt } : null, click };
  }

  /* Screen point (CSS pixels) of a view-space direction in `view`, or null behind it. */
  _placer(view) {
    if (view.project) return view.project;
    const { tanH, tanV } = this._tans();
    return (d) => projectView(d, view.w, view.h, tanH, tanV);
  }

  /* Where on the view (CSS pixels, within it) a change's origin lies: the hotspot where it
     is in front, else the click's pointer; null for none. */
  _clickPoint(from) {
    if (!from || !this.node) return null;
    let p = null;
    if (from.spot) {
      const v = this._view();
      p = this._placer(v)(apply3(v.rot, dirFromPanTilt(from.spot.pan, from.spot.tilt)));
    }
    if (!p || !Number.isFinite(p.x) || !Number.isFinite(p.y)) p = from.click;
    if (!p) return null;
    const { w, h } = this._size();
    return { x: Math.min(w, Math.max(0, p.x)), y: Math.min(h, Math.max(0, p.y)) };
  }

  /* Notes where a click met the view while its handlers run, so that a node change they
     start knows it. A click without a pointer (keyboard, script) counts at its element's
     middle. */
  _noteClick(e) {
    const r = this.container.getBoundingClientRect();
    let x = e.clientX, y = e.clientY;
    if (!e.detail && e.target && e.target.getBoundingClientRect) {
      const b = e.target.getBoundingClientRect();
      x = b.left + b.width / 2;
      y = b.top + b.height / 2;
    }
    const click = this._click = { x: x - r.left, y: y - r.top };
    setTimeout(() => { if (this._click === click) this._click = null; }, 0);
  }

  /* The blend from the picture of the old view (the overlay) into the new node, after the
     delay the transition asks for; `done` runs when it is over. `at` is the point (CSS
     pixels) the irises "from the click position" open from, the middle without it. */
  _runTransition(t, done, at = null) {
    const run = this._transitionRun = {};
    const duration = Math.max(0.05, t.blendtime) * 1000;
    const ov = this.overlay;
    const color = t.blendcolor || [0, 0, 0];
    const type = t.type;
    const dir = type === 'wiperandom' ? ['wipeleftright', 'wiperightleft', 'wipetopbottom', 'wipebottomtop'][Math.floor(Math.random() * 4)] : type;
    const soft = Math.max(0, Number(t.softedge) || 0);
    const { w: W, h: H } = this._overlaySize || this._size();
    const mask = (img) => {
      ov.style.setProperty('-webkit-mask-image', img);
      ov.style.setProperty('mask-image', img);
    };
    // The old view's alpha across an iris edge: the new view is fully in up to `soft` pixels
    // inside the edge and ramps out to the edge itself (where it was never `soft` wide, it
    // starts part-way).
    const inner = (reach) => (soft > 0 ? 1 - Math.min(reach, soft) / soft : reach > 0 ? 0 : 1).toFixed(4);
    const fromClick = (type === 'irisround' || type === 'irisrectangular') && at;
    const cx = fromClick ? at.x : W / 2, cy = fromClick ? at.y : H / 2;
    const axis = (to, c, half) => {
      const a = inner(half), flat = Math.max(half - soft, 0);
      return 'linear-gradient(' + to + ', #000 ' + (c - half) + 'px, rgba(0,0,0,' + a + ') ' + (c - flat) + 'px, rgba(0,0,0,' + a +
        ') ' + (c + flat) + 'px, #000 ' + (c + half) + 'px)';
    };
    const wipe = (to, size, k) => {
      const e = (size + soft) * k;
      return 'linear-gradient(' + to + ', transparent ' + (e - soft) + 'px, #000 ' + e + 'px)';
    };
    // The delay: the old view stays until the new node's preview, or its video, shows (or a
    // while has passed, so a file that never arrives cannot hold the tour).
    const ready = () => {
      if (t.delay === 'previewtrack') return !this.images || this.images.previewReady();
      if (t.delay === 'videopano') return !this.videoPano || this.videoPano.hasFrame || this.videoPano.stopped;
      return true;
    };
    const waitFrom = performance.now();
    let start = null;
    const step = () => {
      if (this._transitionRun !== run) return;
      const now = performance.now();
      if (start === null) {
        if (!ready() && now - waitFrom < TRANSITION_DELAY_LIMIT) { requestAnimationFrame(step); return; }
        start = now;
      }
      const k = Math.min(1, (now - start) / duration);
      switch (dir) {
        case 'diptocolor': {
          // First half fades the old view into the colour, the second half reveals the new one.
          const ctx = ov.getContext('2d');
          if (k < 0.5) {
            ov.style.opacity = '1';
            ctx.fillStyle = 'rgba(' + color.join(',') + ',' + (k * 2 * 0.12).toFixed(3) + ')';
            ctx.fillRect(0, 0, ov.width, ov.height);
          } else {
            ctx.fillStyle = 'rgb(' + color.join(',') + ')';
            ctx.fillRect(0, 0, ov.width, ov.height);
            ov.style.opacity = String(2 - 2 * k);
          }
          break;
        }
        // The new view opens from the centre or the click; the old one keeps what lies outside
        // until the edge has passed the farthest corner.
        case 'irisround': case 'irisroundcenter': {
          const reach = Math.max(Math.hypot(cx, cy), Math.hypot(W - cx, cy), Math.hypot(cx, H - cy), Math.hypot(W - cx, H - cy));
          const r = (reach + soft) * k;
          const a = 'rgba(0,0,0,' + inner(r) + ')';
          mask('radial-gradient(circle at ' + cx + 'px ' + cy + 'px, ' + a + ' 0px, ' + a + ' ' + Math.max(r - soft, 0) + 'px, #000 ' + r + 'px)');
          break;
        }
        case 'irisrectangular': case 'irisrectangularcenter':
          mask(axis('to right', cx, (Math.max(cx, W - cx) + soft) * k) + ', ' + axis('to bottom', cy, (Math.max(cy, H - cy) + soft) * k));
          break;
        case 'wipeleftright': mask(wipe('to right', W, k)); break;
        case 'wiperightleft': mask(wipe('to left', W, k)); break;
        case 'wipetopbottom': mask(wipe('to bottom', H, k)); break;
        case 'wipebottomtop': mask(wipe('to top', H, k)); break;
        default: ov.style.opacity = String(1 - k);
      }
      if (k < 1) { requestAnimationFrame(step); return; }
      ov.style.display = 'none';
      mask('none');
      if (done) done();
    };
    requestAnimationFrame(step);
  }

  _hotspotClicked(h) {
    if (!h || !h.url) return;
    // A zoom before the node change goes towards the clicked hotspot.
    this._zoomSpot = h.pan !== undefined ? { pan: h.pan, tilt: h.tilt } : null;
    try { this.openNext(h.url, h.target); } finally { this._zoomSpot = null; }
  }

  /* ---------- main loop ---------- */

  _limited() {
    const { w, h } = this._size();
    const dpr = window.devicePixelRatio || 1;
    const maxDensity = this.images ? this.images.maxDensity() : 0;
    return clampView(this.state, this.node.view, w, h, maxDensity, dpr, this._projections());
  }

  _clamp() {
    if (!this.node) return;
    const c = this.rubber.apply(this.node, this.state, this._limited());
    this.state.pan = c.pan;
    this.state.tilt = c.tilt;
    this.state.fov = c.fov;
  }

  _loop(now) {
    requestAnimationFrame(this._loop);
    const dt = Math.min(0.1, Math.max(0, (now - this._lastFrame) / 1000));
    this._lastFrame = now;
    if (this.node) {
      this._stepProjection(now);
      this._stepClip(now);
      this._stepGyro();
      this._animate(now, dt);
      if (!this.drag) this.rubber.relax(dt);
      this._clamp();
      const pos = this.state.pan.toFixed(4) + '/' + this.state.tilt.toFixed(4) + '/' + this.state.fov.toFixed(4) + '/' + this.state.roll.toFixed(3);
      const moved = pos !== this._lastPos;
      if (moved) {
        this._lastPos = pos;
        this._dirty = true;
      }
      if ((this.videoPano && this.videoPano.live()) || (this.mediaLayer && this.mediaLayer.live())) this._dirty = true;
      // Rest: no frame has had anything new to draw for a while.
      if (this._dirty) this._lastChange = now;
      else if (this._warmDue(now)) this._warming = this._dirty = true;
      if (this._dirty) this._render(now);
      this._warming = false;
      if (moved) this.triggerEvent('positionchanged');
    }
    // In VR the session's frames drive the timer.
    if (!this.isInVR()) this.triggerEvent('timer');
  }

  /* Whether this frame, which has nothing new to draw, should build one per-pixel program the
     view may switch to: only a view at rest, sharp and with nothing moving, since the build
     holds software GL up for a frame's time and more. */
  _warmDue(now) {
    const r = this.renderer;
    if (!r || !r.hasProjected || !this._imagesReadyFired || this._flatOnly() || this.isInVR()) return false;
    if (this.drag || this.anim || this.projAnim || this.velocity || this.keys.size || (this.clip && this.clip.pausedAt === null)) return false;
    if (this.autorotate.running || (this.overlay && this.overlay.style.display === 'block')) return false;
    if (Date.now() - this.lastActivity < WARM_REST || now - (this._lastChange || 0) < WARM_REST) return false;
    if (now - (this._lastWarm || 0) < WARM_GAP) return false;
    return this._warmKeys().length > 0;
  }

  /* The per-pixel programs the view may switch to and has not drawn: each other projection, and
     the blends from the present projection to it and back, for the node's source. */
  _warmKeys() {
    const video = this.videoPano;
    const source = video ? (video.format === 'equirectangular' ? 1 : 2) : 0;
    const cur = this.state.projection;
    const others = PROJECTIONS.filter((p) => p !== cur);
    // The switches first, then the blends there and back.
    // (Tiles in the rectilinear projection are drawn as flat quads, not per pixel.)
    const keys = others.filter((p) => p !== PROJ_RECTILINEAR || source !== 0).map((p) => [p, 0, source]);
    for (const p of others) keys.push([cur, p, source], [p, cur, source]);
    return keys.filter((k) => !this.renderer.hasProjected(...k));
  }

  _animate(now, dt) {
    const s = this.state;
    if (this.anim) {
      const a = this.anim;
      // A move begun from an input event of this frame starts after the frame's own time:
      // its first step is then the start, not a step back before it.
      const k = Math.min(1, Math.max(0, (now - a.start) / a.duration));
      const e = ease(k, a.timing);
      s.pan = a.from.pan + (a.to.pan - a.from.pan) * e;
      s.tilt = a.from.tilt + (a.to.tilt - a.from.tilt) * e;
      s.fov = this._fovLerp(a.from.fov, a.to.fov, e);
      if (k >= 1) {
        this.anim = null;
        const then = this._afterMove;
        this._afterMove = null;
        if (then) then();
      }
    }
    if (this.velocity && !this.drag) {
      s.pan += this.velocity.pan * dt;
      s.tilt += this.velocity.tilt * dt;
      const decay = Math.pow(0.05, dt);
      this.velocity.pan *= decay;
      this.velocity.tilt *= decay;
      if (Math.abs(this.velocity.pan) < 0.05 && Math.abs(this.velocity.tilt) < 0.05) this.velocity = null;
    }
    if (this.drag && this.drag.joystick) {
      const d = this.drag;
      const k = this.node.control.sensitivity * 0.02 * this._vfov() / 90;
      s.pan -= (d.x - d.x0) * k * dt * 6;
      s.tilt -= (d.y - d.y0) * k * dt * 6;
    }
    if (this.keys.size && !this.node.control.lockedkeyboard) {
      const rate = this._vfov() * 0.8 * this.node.control.sensitivity / 8;
      if (this.keys.has('ArrowLeft')) s.pan += rate * dt;
      if (this.keys.has('ArrowRight')) s.pan -= rate * dt;
      if (this.keys.has('ArrowUp')) s.tilt += rate * dt;
      if (this.keys.has('ArrowDown')) s.tilt -= rate * dt;
      if (!this.node.control.lockedkeyboardzoom) {
        if (this.keys.has('+') || this.keys.has('=') || this.keys.has('Shift')) this._zoomBy(Math.pow(1.6, -dt));
        if (this.keys.has('-') || this.keys.has('Control')) this._zoomBy(Math.pow(1.6, dt));
      }
      this.lastActivity = Date.now();
    }
    this._autorotate(now, dt);
  }

  _autorotate(now, dt) {
    const ar = this.autorotate;
    const idle = Date.now() - this.lastActivity;
    const want = ar.enabled && !ar.paused && !this.drag && !this.anim && this.keys.size === 0 && !(this.gyro && this.gyro.use) &&
      (ar.forced || idle >= ar.delay * 1000) && (!ar.startLoaded || this._imagesReadyFired);
    if (want !== ar.running) {
      ar.running = want;
      ar.since = want ? now : 0;
      this.triggerEvent('autorotatechanged');
    }
    if (!ar.running) return;
    // The output may let the idle view play the node's animation sequence instead of turning.
    const an = this.node.animation;
    if (an && an.attrs.useinautorotation === '1') {
      if (!this.clip) this.startAnimation(an.attrs.animsequence || '');
      else if (this.clip.pausedAt !== null) this.resumeAnimation();
      if (this.clip) return;
    }
    const s = this.state;
    s.pan += ar.speed * 60 * dt;
    if (ar.returnToHorizon > 0) {
      const target = ar.horizonFromDefault ? this.defaultView.tilt : 0;
      const d = target - s.tilt;
      const stepv = Math.min(Math.abs(d), ar.returnToHorizon * 60 * dt);
      s.tilt += Math.sign(d) * stepv;
    }
    if (ar.nodeDelay > 0 && ar.since && now - ar.since >= ar.nodeDelay * 1000 && this.tour && this.tour.nodes.length > 1) {
      const filter = (ar.nodeFilter || '').split(',').map((t) => t.trim()).filter((t) => t);
      let ids = this.tour.nodes.filter((n) => !filter.length || filter.every((t) => n.userdata.tags.includes(t))).map((n) => n.id);
      if (!ids.length) ids = this.tour.nodes.map((n) => n.id);
      let next;
      if (ar.nodeRandom && ids.length > 1) {
        const others = ids.filter((i) => i !== this.node.id);
        next = others[Math.floor(Math.random() * others.length)];
      } else {
        const i = ids.indexOf(this.node.id);
        next = ids[(i + 1) % ids.length];
      }
      ar.since = now;
      if (next && next !== this.node.id) this._openNode(next, null, false);
    }
  }

  /* The projection drawn now, and while a blend runs the one it goes to with its share. */
  _projections() {
    const pa = this.projAnim;
    const p = this._flatOnly() ? PROJ_RECTILINEAR : this.state.projection;
    return pa && !this._flatOnly() ? [pa.from, pa.to] : [p];
  }

  _flatOnly() { return !!(this.node && this.node.input.flat); }

  _proj() { return this._projections()[0]; }

  /* Screen half height in the projection's units. */
  _scale(p = this._proj(), fov = this.state.fov) {
    const { w, h } = this._size();
    return viewScale(p, fov, this.node ? this.node.view.fovMode : FOV_VERTICAL, w, h);
  }

  _fovOfScale(k, p = this._proj()) {
    const { w, h } = this._size();
    return fovFromScale(p, k, this.node ? this.node.view.fovMode : FOV_VERTICAL, w, h);
  }

  _fovLerp(f0, f1, e) {
    const k0 = this._scale(undefined, f0), k1 = this._scale(undefined, f1);
    return this._fovOfScale(k0 * Math.pow(k1 / k0, e));
  }

  _vfov() {
    const { w, h } = this._size();
    return this.node ? Math.min(180, convertFovP(this._proj(), this.state.fov, this.node.view.fovMode, FOV_VERTICAL, w, h)) : 90;
  }

  _tans() {
    const { w, h } = this._size();
    const tanV = this._scale(PROJ_RECTILINEAR);
    return { w, h, tanV, tanH: tanV * w / h };
  }

  _rotation(pan = this.state.pan, tilt = this.state.tilt) {
    const inp = this.node.input;
    return viewRotation(pan, tilt, this.state.roll, inp.levelingRoll || 0, inp.levelingPitch || 0);
  }

  /* Everything one view needs to be drawn or to place things: rotation, projections and
     their scales, the blend share and the point projection for hotspots. */
  _view() {
    const { w, h } = this._size();
    const rot = this._rotation();
    const flat = this._rotation(this.state.pan, 0);
    const projs = this._projections();
    const pa = this.projAnim;
    const mix = pa && projs.length > 1 ? ease(Math.min(1, (performance.now() - pa.start) / pa.duration), 0) : 0;
    const a = [projs[0], this._scale(projs[0])];
    const b = projs.length > 1 ? [projs[1], this._scale(projs[1])] : a;
    const geo = { rot, flat, tilt: this.state.tilt };
    const rect = a[0] === PROJ_RECTILINEAR && (mix === 0 || b[0] === PROJ_RECTILINEAR);
    const project = rect ? null : (v) => {
      const sa = projectAs(a[0], v, w, h, a[1], geo);
      if (mix === 0) return sa;
      const sb = projectAs(b[0], v, w, h, b[1], geo);
      if (!sa || !sb) return mix < 0.5 ? sa : sb;
      return { x: sa.x + (sb.x - sa.x) * mix, y: sa.y + (sb.y - sa.y) * mix };
    };
    return { w, h, rot, flat, a, b, mix, rect, project, geo };
  }

  /* Screen point to panorama direction in the current projection (null outside the picture). */
  _unproject(x, y) {
    const v = this._view();
    return unprojectAs(v.a[0], x, y, v.w, v.h, v.a[1], transpose3(v.rot), v.geo);
  }

  _render(now) {
    this._rendering = true;
    try {
      this._renderNow(now);
    } finally {
      this._rendering = false;
    }
  }

  _renderNow(now) {
    this._dirty = false;
    if (!this.node) return;
    if (this.vr && this.vr.session) return;
    const view = this._view();
    const { w, h, rot } = view;
    const { tanH, tanV } = this._tans();
    const dpr = window.devicePixelRatio || 1;
    const clear = this.node.input.previewColor || [128, 128, 128];
    if (this.renderer && this.images) {
      this.renderer.resize(w, h, dpr);
      if (this._warming) {
        this._warming = false;
        this._lastWarm = now;
        const next = this._warmKeys()[0];
        if (next) this.renderer.warmProjected(...next);
      }
      const video = this.videoPano ? this.videoPano.frameSource() : null;
      if (view.rect && !video) {
        const quads = this.images.frame(rot, tanH, tanV, h, dpr);
        this.renderer.render(rot, tanH, tanV, quads, clear);
        this.renderer.overlay(rot, tanH, tanV, this.mediaLayer ? this.mediaLayer.quads() : []);
      } else {
        let source = 0;
        if (video) source = video.format === 'equirectangular' ? 1 : 2;
        else this._renderCube(view, h * dpr, clear);
        this.renderer.renderProjected({
          inv: transpose3(rot), flatInv: transpose3(view.flat), tilt: this.state.tilt * D2R, aspect: w / h,
          a: view.a, b: view.b, mix: view.mix, source, tex: video ? video.tex : null, bleed: video ? video.bleed : 0, half: video ? video.half : null, clear,
        });
        if (view.rect) this.renderer.overlay(rot, tanH, tanV, this.mediaLayer ? this.mediaLayer.quads() : []);
      }
      const st = this.images.stats;
      if (st.loading > 0 && !this._tilesRequested) {
        this._tilesRequested = true;
        this.triggerEvent('tilesrequested');
      }
      if (st.loading === 0 && this._tilesRequested) {
        this._tilesRequested = false;
        this.triggerEvent('tilesready');
      }
      this.triggerEvent('downloadprogress');
      if (!this._imagesReadyFired && this.images.isComplete() && this.checkLoaded.every((img) => !img || img.complete !== false)) {
        this._imagesReadyFired = true;
        this.triggerEvent('imagesready');
      }
    }
    this.hotspotLayer.update(rot, w, h, tanH, tanV, view.project);
    if (this.mediaLayer) {
      const place = this._placer(view);
      this.mediaLayer.update((d) => place(apply3(rot, d)));
    }
    if (this.lensflares) this.lensflares.update(view);
    this.triggerEvent('repaint');
  }

  /* Draws the tiles into the cube map the per-pixel pass samples. A face is drawn again only
     when the tiles it shows change. */
  _renderCube(view, heightPx, clear) {
    let k = view.a[1];
    if (view.mix > 0) k = Math.min(k, view.b[1]);
    // The cube's pixel density matches the screen's at the view centre.
    let size = Math.ceil(heightPx / Math.max(k, 1e-3) / 64) * 64;
    const lv = this.images.levels && this.images.levels[0];
    if (lv) size = Math.min(size, Math.max(256, Math.ceil(lv.width / 64) * 64));
    size = Math.max(128, Math.min(2048, size));
    const s = this.renderer.ensureCube(size);
    if (this._cubeSig && this._cubeSig.size !== s) this._cubeSig = null;
    if (!this._cubeSig || this._cubeSig.images !== this.images) this._cubeSig = { size: s, images: this.images, faces: [] };
    // Only the part of the sphere the view shows is loaded: the cone out to the screen's corners.
    const { w, h } = this._size();
    const corner = Math.hypot(w / h, 1);
    let angle = 0;
    for (const [p, sc] of view.mix > 0 ? [view.a, view.b] : [view.a]) {
      angle = Math.max(angle, p === PROJ_EQUIRECTANGULAR ? Math.PI : projAngle(p, corner * sc));
    }
    const cone = angle >= Math.PI * 0.95 ? null : { dir: apply3(transpose3(view.rot), [0, 0, -1]), angle: angle * 1.05 };
    const lists = this.images.frameViews(CUBE_MAP_FACES.map((r, i) => ({ rot: r, tanH: 1, tanV: 1, cssH: s, dpr: 1, cone, fixed: i })));
    const media = this.mediaLayer ? this.mediaLayer.quads() : [];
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
      if (drawn >= 2 && !live) { this._dirty = true; continue; }
      this._cubeSig.faces[i] = sig;
      this.renderer.renderCubeFace(i, quads, clear);
      drawn++;
    }
  }

  _zoomBy(factor, sx, sy) {
    const s = this.state;
    let before = null;
    if (sx !== undefined && this.node.control.zoomcentercursor) before = this._unproject(sx, sy);
    s.fov = this._fovOfScale(this._scale() * factor);
    this._clamp();
    if (before) {
      const after = this._unproject(sx, sy);
      if (after) {
        const b = panTiltFromDir(before), a = panTiltFromDir(after);
        s.pan += normalizePan(b.pan - a.pan);
        s.tilt += b.tilt - a.tilt;
      }
    }
  }

  /* ---------- input ---------- */

  _isNavTarget(t) {
    return t === this.canvas || t === this.viewer || t === this.container || t === this.divSkin ||
      t === this.hotspotLayer.el || t === this.hotspotLayer.svg || (t && t.getAttribute && t.getAttribute('data-fh-poly') !== null);
  }

  _attachInput() {
    const c = this.container;
    this.pointers = new Map();
    const activity = () => {
      this.lastActivity = Date.now();
      if (this.autorotate.forced) this.autorotate.forced = false;
    };
    c.addEventListener('pointerdown', (e) => {
      if (!this.node || !this._isNavTarget(e.target)) return;
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      if (this.node.control.lockedmouse && e.pointerType === 'mouse') return;
      this._downTarget = e.target;
      if (e.pointerType === 'touch' && !this._touchSeen) {
        const before = this.getHasTouch();
        this._touchSeen = true;
        if (!before) this.triggerEvent('hastouch');
      }
      activity();
      this.anim = null;
      this.velocity = null;
      this.pauseAnimation();
      this.pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
      try { c.setPointerCapture(e.pointerId); } catch (err) { /* pointer already gone */ }
      this._startGesture();
    });
    c.addEventListener('pointermove', (e) => {
      const r = c.getBoundingClientRect();
      this.mouse = { x: e.clientX - r.left, y: e.clientY - r.top };
      if (this.mediaLayer && this.mediaLayer.items.some((m) => m.handcursor) && this.node) {
        const d = this._unproject(this.mouse.x, this.mouse.y);
        const m = d && this.mediaLayer.hit(d);
        this.canvas.style.cursor = m && m.handcursor ? 'pointer' : '';
      }
      if (!this.pointers.has(e.pointerId)) return;
      activity();
      this.pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
      this._moveGesture(e.timeStamp);
    });
    const up = (e) => {
      if (!this.pointers.has(e.pointerId)) return;
      this.pointers.delete(e.pointerId);
      const wasDrag = this.drag;
      if (this.pointers.size === 0) {
        if (wasDrag && !wasDrag.joystick && this.node.control.simulatemass && wasDrag.vel &&
            performance.now() - wasDrag.velTime < 80) {
          this.velocity = { ...wasDrag.vel };
        }
        this.drag = null;
        this.pinch = null;
      } else {
        this._startGesture();
      }
    };
    c.addEventListener('pointerup', up);
    c.addEventListener('pointercancel', up);
    c.addEventListener('wheel', (e) => {
      if (!this.node || this.node.control.lockedwheel) return;
      e.preventDefault();
      activity();
      this.anim = null;
      let n = e.deltaY;
      if (e.deltaMode === 1) n /= 3; else if (e.deltaMode === 2) n *= 1; else n /= 100;
      if (this.node.control.invertwheel) n = -n;
      const r = c.getBoundingClientRect();
      this._zoomBy(Math.pow(1.1, n * this.node.control.speedwheel), e.clientX - r.left, e.clientY - r.top);
    }, { passive: false });
    c.addEventListener('dblclick', (e) => {
      if (this.node && this.node.control.dblclickfullscreen && this._isNavTarget(e.target)) this.toggleFullscreen();
    });
    document.addEventListener('keydown', (e) => {
      if (!this.node || this.node.control.lockedkeyboard) return;
      const t = e.target;
      if (t && (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA' || t.isContentEditable)) return;
      const k = e.key;
      if (['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', '+', '-', '=', 'Shift', 'Control'].includes(k)) {
        if (k.startsWith('Arrow')) e.preventDefault();
        activity();
        this.anim = null;
        this.keys.add(k);
      }
    });
    document.addEventListener('keyup', (e) => { this.keys.delete(e.key); });
    // Any gesture on the page lets sound play.
    for (const name of ['pointerdown', 'keydown', 'touchend', 'click']) document.addEventListener(name, () => this._gesture(), true);
    document.addEventListener('click', (e) => this._noteClick(e), true);
    c.addEventListener('click', (e) => {
      if (!this.node || this._dragDistance > 5 || !this._isNavTarget(e.target)) return;
      // The pointer capture of a drag sends a click on a polygon to the container instead.
      const down = this._downTarget;
      const polyId = down && down.getAttribute && down.getAttribute('data-fh-poly');
      if (polyId !== null && polyId !== undefined && e.target !== down) {
        const poly = this.node.hotspots.polys.find((p) => p.id === polyId);
        if (poly) {
          this.triggerEvent('hsproxyclick', { id: poly.id, url: poly.url });
          this._hotspotClicked(poly);
        }
        return;
      }
      if (!this.mediaLayer) return;
      const r = c.getBoundingClientRect();
      const d = this._unproject(e.clientX - r.left, e.clientY - r.top);
      const m = d && this.mediaLayer.hit(d);
      if (m) this.mediaLayer.click(m);
    });
    window.addEventListener('blur', () => this.keys.clear());
  }

  _startGesture() {
    const pts = [...this.pointers.values()];
    const s = this.state;
    this.drag = null;
    this.pinch = null;
    if (pts.length === 1) {
      this._dragDistance = 0;
      this.drag = { x0: pts[0].x, y0: pts[0].y, x: pts[0].x, y: pts[0].y, pan0: s.pan, tilt0: s.tilt,
        joystick: !this.node.control.invertcontrol, last: null, vel: null, velTime: 0 };
    } else if (pts.length >= 2) {
      const d = Math.hypot(pts[0].x - pts[1].x, pts[0].y - pts[1].y) || 1;
      this.pinch = { d0: d, t0: this._scale(undefined, s.fov) };
    }
  }

  _moveGesture(time) {
    const pts = [...this.pointers.values()];
    const s = this.state;
    if (this.pinch && pts.length >= 2) {
      const d = Math.hypot(pts[0].x - pts[1].x, pts[0].y - pts[1].y) || 1;
      s.fov = this._fovOfScale(this.pinch.t0 * this.pinch.d0 / d);
      this._dragDistance = 100;
      return;
    }
    const d = this.drag;
    if (!d || !pts.length) return;
    d.x = pts[0].x;
    d.y = pts[0].y;
    this._dragDistance = Math.max(this._dragDistance, Math.hypot(d.x - d.x0, d.y - d.y0));
    if (d.joystick) return;
    const { h } = this._size();
    const k = (this._vfov() / h) * this.node.control.sensitivity / 8;
    const pan = d.pan0 + (d.x - d.x0) * k;
    const tilt = d.tilt0 + (d.y - d.y0) * k;
    if (d.last) {
      const dtm = Math.max(1, time - d.last.time) / 1000;
      const vp = (pan - d.last.pan) / dtm, vt = (tilt - d.last.tilt) / dtm;
      d.vel = d.vel ? { pan: d.vel.pan * 0.5 + vp * 0.5, tilt: d.vel.tilt * 0.5 + vt * 0.5 } : { pan: vp, tilt: vt };
      d.velTime = performance.now();
    }
    d.last = { pan, tilt, time };
    s.pan = pan;
    s.tilt = tilt;
    // With the rubber band the drag keeps its anchor, so pulling back undoes the overshoot.
    const band = this.node.control.rubberband;
    if (band) this.rubber.pull(this.node, s, this._limited(), this._vfov());
    this._clamp();
    // Keep the drag anchored where the limits stopped it.
    if (!band && s.tilt !== tilt) { d.tilt0 += s.tilt - tilt; }
  }

  /* ---------- events ---------- */

  addListener(name, fn) {
    if (typeof fn !== 'function') return;
    if (!this.listeners.has(name)) this.listeners.set(name, []);
    this.listeners.get(name).push(fn);
  }

  removeEventListener(name, fn) {
    const l = this.listeners.get(name);
    if (!l) return;
    const i = l.indexOf(fn);
    if (i >= 0) l.splice(i, 1);
  }

  removeListener(name, fn) {
    this.removeEventListener(name, fn);
  }

  triggerEvent(name, args) {
    const l = this.listeners.get(name);
    if (!l || !l.length) return;
    for (const fn of l.slice()) {
      try {
        fn(args);
      } catch (e) {
        console.error('Listener of "' + name + '" failed:', e);
      }
    }
  }

  setApiVersion(v) { this.apiVersion = Number(v) || 0; }
  getVersion() { return VERSION; }
  setIsMobile(b) { this.isMobile = !!b; }
  setRenderFlags(f) { this.renderFlags = Number(f) || 0; }
  setQueryParameter(q) { this.query = q ? String(q).replace(/^\?/, '') : ''; }

  setMargins(l, t, r, b) {
    this.margins = [Number(l) || 0, Number(t) || 0, Number(r) || 0, Number(b) || 0];
    Object.assign(this.divSkin.style, { left: this.margins[0] + 'px', top: this.margins[1] + 'px', right: this.margins[2] + 'px', bottom: this.margins[3] + 'px' });
  }

  /* ---------- view state ---------- */

  getPan() { return this.state.pan; }
  getPanN() { return normalizePan(this.state.pan); }
  getPanNorth() { return normalizePan(this.state.pan - (this.node ? this.node.view.panNorth : 0)); }
  getTilt() { return this.state.tilt; }
  getRoll() { return this.state.roll; }
  getFov() { return this.state.fov; }

  _fovIn(mode) {
    const { w, h } = this._size();
    return this.node ? convertFovP(this._proj(), this.state.fov, this.node.view.fovMode, mode, w, h) : this.state.fov;
  }

  getVFov() { return this._fovIn(FOV_VERTICAL); }
  getHFov() { return this._fovIn(FOV_HORIZONTAL); }
  getDFov() { return this._fovIn(FOV_DIAGONAL); }
  getProjection() { return this.state.projection; }
  getViewerSize() { const { w, h } = this._size(); return { width: w, height: h }; }
  getIsFullscreen() { return !!document.fullscreenElement; }
  getViewMode() { return this.viewMode; }
  getViewState() { return this.viewState; }
  getPolygonMode() { return this.polygonMode; }
  getPercentLoaded() {
    if (!this.images) return 0;
    const st = this.images.stats;
    return st.wanted ? st.ready / st.wanted : (this.node ? 1 : 0);
  }
  getIsLoading() { return !!this._loading || (this.images ? !this.images.isComplete() : false); }
  getIsTileLoading() { return this.images ? this.images.stats.loading > 0 : false; }
  getIsAutorotating() { return this.autorotate.running; }
  getUseGyro() { return this.gyro.use; }
  getGyroAvailable() { return this.gyro.available; }
  isInVR() { return !!(this.vr && this.vr.session); }
  hasVR() { return !!(this.vr && this.vr.available); }

  /* ---------- view commands ---------- */

  _changed() { this._dirty = true; this.anim = null; this.velocity = null; this._afterMove = null; }

  changePanLog(delta) { this._changed(); this.state.pan += Number(delta) * this._vfov() / 90; this._clamp(); }
  changeTiltLog(delta) { this._changed(); this.state.tilt += Number(delta) * this._vfov() / 90; this._clamp(); }
  changeFovLog(delta) { this._changed(); if (this.node) this._zoomBy(Math.pow(1.02, Number(delta))); }

  setPanTiltFov(pan, tilt, fov) {
    this._changed();
    if (Number.isFinite(Number(pan)) && pan !== false && pan !== '') this.state.pan = Number(pan);
    if (Number.isFinite(Number(tilt)) && tilt !== false && tilt !== '') this.state.tilt = Number(tilt);
    if (Number.isFinite(Number(fov)) && fov !== false && fov !== '' && Number(fov) > 0) this.state.fov = Number(fov);
    this._clamp();
  }

  setPan(p) { this.setPanTiltFov(p, undefined, undefined); }
  setTilt(t) { this.setPanTiltFov(undefined, t, undefined); }
  setFov(f) { this.setPanTiltFov(undefined, undefined, f); }

  moveTo(pan, tilt, fov, speed, roll, projection) {
    const s = this.state;
    const num = (v, d) => (v === undefined || v === null || v === false || v === '' || !Number.isFinite(Number(v)) ? d : Number(v));
    let to = { pan: num(pan, s.pan), tilt: num(tilt, s.tilt), fov: num(fov, s.fov) };
    const from = { pan: s.pan, tilt: s.tilt, fov: s.fov };
    to.pan = from.pan + normalizePan(to.pan - from.pan);
    if (this.node) {
      const { w, h } = this._size();
      const c = clampView(to, this.node.view, w, h, this.images ? this.images.maxDensity() : 0, window.devicePixelRatio || 1, this._projections());
      to = { pan: from.pan + normalizePan(c.pan - from.pan), tilt: c.tilt, fov: c.fov };
    }
    const sp = num(speed, 1) > 0 ? num(speed, 1) : 1;
    const dist = Math.max(Math.abs(to.pan - from.pan), Math.abs(to.tilt - from.tilt), Math.abs(to.fov - from.fov));
    // speed is in degrees per frame of a 60 Hz display.
    const duration = Math.max(1, (dist / (sp * 60)) * 1000);
    if (projection !== undefined && projection !== null && Number.isFinite(Number(projection))) this.setProjection(Number(projection));
    this.velocity = null;
    this.anim = { from, to, start: performance.now(), duration, timing: 0 };
    this.lastActivity = Date.now();
  }

  moveToEx(p) {
    if (!p) return;
    this.moveTo(p.pan, p.tilt, p.fov, p.speed, undefined, p.projection);
    if (this.anim && p.timingFunction !== undefined) this.anim.timing = Number(p.timingFunction);
  }

  moveToDefaultView(speed) { this.moveTo(this.defaultView.pan, this.defaultView.tilt, this.defaultView.fov, speed); }
  moveToDefaultViewEx(speed, timing) {
    this.moveTo(this.defaultView.pan, this.defaultView.tilt, this.defaultView.fov, speed);
    if (this.anim) this.anim.timing = Number(timing) || 0;
  }

  setDefaultView() {
    this._changed();
    Object.assign(this.state, { pan: this.defaultView.pan, tilt: this.defaultView.tilt, fov: this.defaultView.fov });
    this._clamp();
  }

  /* Switches the projection at once (unknown codes change nothing). */
  setProjection(p) {
    const v = Math.round(Number(p));
    if (!isProjection(v)) return;
    this.projAnim = null;
    if (v === this.state.projection) return;
    this.state.projection = v;
    this._clamp();
    this._dirty = true;
    this.triggerEvent('projectionchanged');
  }

  /* Eases into a projection over duration seconds; the field of view follows into the new
     projection's limits. */
  changeProjectionEx(p, duration) {
    const v = Math.round(Number(p));
    if (!isProjection(v)) return;
    const d = Number(duration);
    const from = this.projAnim ? this.projAnim.to : this.state.projection;
    if (v === from) return;
    if (!(d > 0) || !this.node || this._flatOnly()) { this.setProjection(v); return; }
    const fov0 = this.state.fov;
    this.projAnim = null;
    this.state.projection = v;
    this._clamp();
    const fov1 = this.state.fov;
    this.state.projection = from;
    this.state.fov = fov0;
    this.projAnim = { from, to: v, start: performance.now(), duration: d * 1000, fov0, fov1 };
    this._dirty = true;
  }

  changeProjection(p, duration) { this.changeProjectionEx(p, duration); }

  _stepProjection(now) {
    const pa = this.projAnim;
    if (!pa) return;
    const k = Math.min(1, Math.max(0, (now - pa.start) / pa.duration));
    // A running camera move owns the fov; otherwise it eases into the new limits.
    if (pa.fov0 !== pa.fov1 && !this.anim) this.state.fov = pa.fov0 + (pa.fov1 - pa.fov0) * ease(k, 0);
    this._dirty = true;
    if (k >= 1) {
      this.projAnim = null;
      this.state.projection = pa.to;
      if (!this.anim) this.state.fov = pa.fov1;
      this._clamp();
      this.triggerEvent('projectionchanged');
    }
  }

  changeViewMode(m) {
    const v = Number(m);
    const next = v === 2 ? (this.viewMode ? 0 : 1) : (Number.isFinite(v) ? v : 0);
    if (next !== this.viewMode) { this.viewMode = next; this.triggerEvent('viewmodechanged'); }
  }

  changeViewState(s) {
    const v = Number(s);
    const next = v === 2 ? (this.viewState ? 0 : 1) : (Number.isFinite(v) ? v : 0);
    if (next !== this.viewState) { this.viewState = next; this.triggerEvent('viewstatechanged'); }
  }

  changePolygonMode(mode, second) {
    let m = Math.round(Number(mode));
    if (second !== undefined) {
      const b = Math.round(Number(second));
      m = this.polygonMode === m ? b : m;
    }
    if (!Number.isFinite(m)) return;
    if (m !== this.polygonMode) {
      this.polygonMode = m;
      this._dirty = true;
      this.triggerEvent('polymodechanged');
    }
  }

  setTransition(t) {
    if (!t || typeof t !== 'object') return;
    const types = ['cut', 'crossdissolve', 'diptocolor', 'irisround', 'irisrectangular', 'wipeleftright', 'wiperightleft',
      'wipetopbottom', 'wipebottomtop', 'wiperandom', 'irisroundcenter', 'irisrectangularcenter'];
    const next = {};
    if (t.type !== undefined) next.type = typeof t.type === 'number' ? (types[t.type] || 'crossdissolve') : String(t.type);
    const number = (v) => (v === undefined || v === null || v === '' || !Number.isFinite(Number(v)) ? undefined : Number(v));
    if (number(t.transitiontime) !== undefined) next.blendtime = number(t.transitiontime);
    if (next.type === 'cut') next.blendtime = 0;
    // The zoom effects before and after the change, and the optional members of the longer form.
    if (number(t.before) !== undefined) next.zoomin = Math.round(number(t.before));
    if (number(t.after) !== undefined) next.zoomout = Math.round(number(t.after));
    if (t.waitfortransition !== undefined) next.zoomoutpause = t.waitfortransition === true || t.waitfortransition === 'true' || Number(t.waitfortransition) === 1;
    if (number(t.zoomedfov) > 0) next.zoomfov = number(t.zoomedfov);
    if (number(t.zoomspeed) > 0) next.zoomspeed = number(t.zoomspeed);
    if (number(t.softedge) !== undefined) next.softedge = Math.max(0, Math.round(number(t.softedge)));
    if (typeof t.dipcolor === 'number' && t.dipcolor >= 0) next.blendcolor = [(t.dipcolor >> 16) & 255, (t.dipcolor >> 8) & 255, t.dipcolor & 255];
    else if (typeof t.dipcolor === 'string') next.blendcolor = parseColor(t.dipcolor, this._pendingTransition().blendcolor || [0, 0, 0]);
    next.enabled = true;
    this.nextTransition = next;
  }

  startAutorotate(speed, delay, returnToHorizon) {
    const ar = this.autorotate;
    if (speed !== undefined && speed !== false && Number.isFinite(Number(speed)) && Number(speed) !== 0) ar.speed = Number(speed);
    if (delay !== undefined && delay !== false && Number.isFinite(Number(delay))) ar.delay = Number(delay);
    if (returnToHorizon !== undefined && returnToHorizon !== false && Number.isFinite(Number(returnToHorizon))) ar.returnToHorizon = Number(returnToHorizon);
    ar.enabled = true;
    ar.paused = false;
    ar.forced = true;
  }

  stopAutorotate() {
    const ar = this.autorotate;
    ar.enabled = false;
    ar.forced = false;
  }

  toggleAutorotate() {
    if (this.autorotate.running || this.autorotate.enabled && this.autorotate.forced) this.stopAutorotate();
    else this.startAutorotate();
  }

  pauseAutorotate() { this.autorotate.paused = true; }
  resumeAutorotate() { this.autorotate.paused = false; }
  setAutorotateNodeFilter(f) { this.autorotate.nodeFilter = f ? String(f) : ''; }

  enterFullscreen() {
    const c = this.container;
    if (!document.fullscreenElement && c.requestFullscreen) c.requestFullscreen().catch(() => {});
  }

  exitFullscreen() {
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
  }

  toggleFullscreen() {
    if (this.getIsFullscreen()) this.exitFullscreen(); else this.enterFullscreen();
  }

  /* ---------- tour, nodes, hotspots ---------- */

  getCurrentNode() { return this.node ? this.node.id : ''; }

  _ids() { return this.tour ? this.tour.nodes.map((n) => n.id) : []; }

  getNodeIds() { return this._ids(); }
  getNodesCount() { return this.tour ? this.tour.nodes.length : 0; }
  getIsTour() { return !!(this.tour && (this.tour.isTour || this.tour.nodes.length > 1)); }
  getStartNode() { return this.tour ? this.tour.start : ''; }
  getBasePath() { return this.basePath; }

  getNextNode() {
    const ids = this._ids();
    const i = ids.indexOf(this.getCurrentNode());
    return ids.length ? ids[(i + 1) % ids.length] : '';
  }

  getPrevNode() {
    const ids = this._ids();
    const i = ids.indexOf(this.getCurrentNode());
    return ids.length ? ids[(i - 1 + ids.length) % ids.length] : '';
  }

  getLastVisitedNode() { return this.history.length ? this.history[this.history.length - 1] : ''; }
  nodeVisited(id) { return this.visited.has(String(id)); }
  getNodeTitle(id) { const ud = this.getNodeUserdata(id); return ud.title || ''; }

  openNext(url, target) {
    if (url === undefined || url === null) return;
    const u = String(url).trim();
    if (u === '') return;
    const view = parseView(target);
    if (u[0] === '{' && u[u.length - 1] === '}') {
      const id = u.slice(1, -1);
      if (id === '$(goback)' || id === '$goback') { this.goBack(target); return; }
      if (this.node && id === this.node.id) {
        if (view) this.moveTo(view.pan, view.tilt, view.fov, 2);
        return;
      }
      this._leaveTo(id, view, this._zoomSpot);
      return;
    }
    if (this.tour) {
      // A tag opens the next node that carries it.
      const ids = this._ids();
      const start = ids.indexOf(this.getCurrentNode());
      for (let k = 1; k <= ids.length; k++) {
        const n = this.tour.nodeById.get(ids[(start + k) % ids.length]);
        if (n && n.userdata.tags.includes(u)) { if (n !== this.node) this._leaveTo(n.id, view, this._zoomSpot); return; }
      }
    }
    this.openUrl(u, target);
  }

  goBack(target) {
    const prev = this.history.pop();
    if (prev === undefined) return;
    this._openNode(prev, parseView(target), false);
    this.history.pop();
  }

  openUrl(url, target) {
    if (!url) return;
    window.open(String(url), target ? String(target) : '_blank');
  }

  _nodeOf(id) {
    if (!this.tour) return null;
    if (id === undefined || id === null || id === '') return this.node;
    if (id === '_first') return this.tour.nodes[0] || null;
    return this.tour.nodeById.get(String(id)) || null;
  }

  getNodeUserdata(id) {
    if (id === '_master') return { ...(this.tour ? this.tour.projectUserdata : {}), tags: this.tour ? this.tour.projectUserdata.tags.slice() : [] };
    const n = this._nodeOf(id);
    if (!n) return { nodeid: '', title: '', description: '', author: '', copyright: '', comment: '', datetime: '', source: '', information: '', tags: [], latitude: '', longitude: '', customnodeid: '' };
    return { ...n.userdata, tags: n.userdata.tags.slice() };
  }

  getCustomPropertyDefaultValue(name) {
    const def = this.tour && this.tour.customProperties.find((c) => c.variablename === name);
    if (def) return def.defaultvalue;
    const v = this.variables.get(name);
    if (v && v.customProperty && v.customProperty.defaultValue !== undefined) return v.customProperty.defaultValue;
    return v ? v.initial : '';
  }

  getNodeUserdataPropValue(id, name) {
    const n = this._nodeOf(id);
    if (n && Object.prototype.hasOwnProperty.call(n.customProps, name)) return n.customProps[name];
    return this.getCustomPropertyDefaultValue(name);
  }

  _findHotspot(nodeId, hsId) {
    const n = this._nodeOf(nodeId);
    if (!n) return null;
    return n.hotspots.points.find((h) => h.id === hsId) || n.hotspots.polys.find((h) => h.id === hsId) || null;
  }

  getHotspot(id) {
    const h = this._findHotspot(null, String(id));
    if (!h) return emptyHotspot();
    const o = { ...h };
    delete o.customProps;
    return o;
  }

  getPointHotspotIds() { return this.node ? this.node.hotspots.points.map((h) => h.id) : []; }

  getHotspotPropValue(nodeId, hsId, name) {
    const key = (nodeId || this.getCurrentNode()) + '\u0001' + hsId + '\u0001' + name;
    if (this.hotspotValues.has(key)) return this.hotspotValues.get(key);
    const h = this._findHotspot(nodeId, hsId);
    if (h && Object.prototype.hasOwnProperty.call(h.customProps, name)) return h.customProps[name];
    return this.getCustomPropertyDefaultValue(name);
  }

  setHotspotPropValue(nodeId, hsId, name, value) {
    const key = (nodeId || this.getCurrentNode()) + '\u0001' + hsId + '\u0001' + name;
    if (this.hotspotValues.get(key) === value) return;
    this.hotspotValues.set(key, value);
    this.triggerEvent('varchanged_' + name, { id: hsId, value });
    this.triggerEvent('hotspotsupdated');
  }

  setActiveHotspot(h) {
    const next = h || emptyHotspot();
    if (next === this.hotspot || (next.id === this.hotspot.id && next.id === '')) { this.hotspot = next; return; }
    this.hotspot = next.customProps ? (() => { const o = { ...next }; delete o.customProps; return o; })() : next;
    this.triggerEvent('activehotspotchanged');
  }

  _polyStyle() { return this.node ? this.node.hotspots.polystyle : {}; }

  changePolyHotspotColor(id, bg, bgAlpha, border, borderAlpha) {
    const col = (s) => {
      const m = /^(?:0x|#)?([0-9a-fA-F]{6})$/.exec(String(s || '').trim());
      if (!m) return null;
      const n = parseInt(m[1], 16);
      return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
    };
    this._polyColors.set(String(id), { bg: col(bg), bgAlpha: Number(bgAlpha), border: col(border), borderAlpha: Number(borderAlpha) });
    this._dirty = true;
  }

  showOnePolyHotspot(id) { this._shownPolys.add(String(id)); this._dirty = true; }
  hideOnePolyHotspot(id) { this._shownPolys.delete(String(id)); this._dirty = true; }
  toggleOnePolyHotspot(id) {
    const k = String(id);
    if (this._shownPolys.has(k)) this._shownPolys.delete(k); else this._shownPolys.add(k);
    this._dirty = true;
  }

  getNodeDistance(a, b) {
    const pa = this.getNodeLatLng(a), pb = this.getNodeLatLng(b);
    if (pa.length < 2 || pb.length < 2) return 0;
    const r = 6371000;
    const la1 = pa[0] * D2R, la2 = pb[0] * D2R, dl = (pb[1] - pa[1]) * D2R;
    const x = Math.sin((la2 - la1) / 2) ** 2 + Math.cos(la1) * Math.cos(la2) * Math.sin(dl / 2) ** 2;
    return 2 * r * Math.asin(Math.min(1, Math.sqrt(x)));
  }

  /* ---------- maps and floor plans ---------- */

  _map(id) {
    if (!this.tour) return null;
    const maps = this.tour.maps;
    if (id === '_firstmap') return maps.find((m) => m.type === 'web') || null;
    if (id === '_firstfloorplan') return maps.find((m) => m.type === 'file') || null;
    return maps.find((m) => m.id === id) || null;
  }

  getMapType(id) {
    if (id === '_firstfloorplan') return 'file';
    const m = this._map(id);
    return m && m.type === 'file' ? 'file' : 'web';
  }

  getMapDetails(id) {
    const m = this._map(id);
    return m ? JSON.parse(JSON.stringify(m)) : {};
  }

  getFloorplanIDs() { return this.tour ? this.tour.maps.filter((m) => m.type === 'file').map((m) => m.id) : []; }
  getMapIDs() { return this.tour ? this.tour.maps.map((m) => m.id) : []; }
  hasMap() { return !!(this.tour && this.tour.maps.some((m) => m.type === 'web')); }
  hasFloorplan() { return !!(this.tour && this.tour.maps.some((m) => m.type === 'file')); }

  getNodeLatLng(id) {
    const n = this._nodeOf(id);
    if (!n) return [];
    const lat = parseFloat(n.userdata.latitude), lng = parseFloat(n.userdata.longitude);
    if (!Number.isFinite(lat) || !Number.isFinite(lng) || lat === 0 || lng === 0) return [];
    return [lat, lng];
  }

  _coords(id, mapId) {
    const n = this._nodeOf(id);
    const m = this._map(mapId);
    if (!n || !m) return null;
    return n.mapcoords.find((c) => c.mapid === m.id) || null;
  }

  getNodeMapCoords(id, mapId) { const c = this._coords(id, mapId); return c ? [c.y, c.x] : []; }
  getNodeMapCoordsInPercent(id, mapId) { const c = this._coords(id, mapId); return c ? [c.xPercent, c.yPercent] : []; }

  getMapsContainingNode(id) {
    const n = this._nodeOf(id);
    if (!n || !this.tour) return [];
    return this.tour.maps.filter((m) => n.mapcoords.some((c) => c.mapid === m.id)).map((m) => m.id);
  }

  getMapContainingNode(id) { const l = this.getMapsContainingNode(id); return l.length ? l[0] : ''; }

  /* ---------- variables and languages ---------- */

  addVariable(name, type, value, opts) {
    const o = opts || {};
    this.variables.set(String(name), { type: Number(type), value, initial: value, customProperty: o.customProperty || null, ignoreInState: !!o.ignoreInState });
  }

  getVariableValue(name, hotspotId) {
    const v = this.variables.get(String(name));
    if (v && v.customProperty) {
      if (v.customProperty.propertyType === 0) return this.getNodeUserdataPropValue(null, name);
      if (v.customProperty.propertyType === 1 && hotspotId) return this.getHotspotPropValue(null, hotspotId, name);
    }
    return v ? v.value : undefined;
  }

  setVariableValue(name, value) {
    const key = String(name);
    let v = this.variables.get(key);
    if (!v) {
      v = { type: typeof value === 'number' ? 1 : (typeof value === 'boolean' ? 2 : 0), value: undefined, initial: value, customProperty: null };
      this.variables.set(key, v);
    }
    if (v.value === value) return;
    v.value = value;
    this.triggerEvent('varchanged_' + key, value);
  }

  addTranslations(data) {
    this.translations.add(data);
    if (!this.translations.language) this.translations.language = this.translations.projectLanguage;
  }

  setLanguage(lang) {
    const next = this.translations.match(lang);
    this.languageSet = true;
    if (next === this.translations.language) return;
    this.translations.language = next;
    this.triggerEvent('languagechanged');
  }

  getLanguage() { return this.translations.language; }

  getProjectTranslations() {
    return this.tour ? this.tour.translations.languages.map((l) => ({ ...l })) : [];
  }

  _(text, params) { return this.translations.translate(text, params); }

  /* ---------- media (the document's media and the skin's media elements) ---------- */

  registerVideoElement(id, el) {
    const reg = { id: String(id), element: el, autoplay: false, level: 1 };
    this.media.set(String(id), reg);
    if (el && el.addEventListener) {
      el.addEventListener('play', () => this.triggerEvent('videostarted', { id, video: el }));
      el.addEventListener('pause', () => this.triggerEvent('videopaused', { id, video: el }));
      el.addEventListener('ended', () => { this.triggerEvent('videoended', { id, video: el }); this.triggerEvent('mediaended', { id }); });
    }
    return reg;
  }

  /* The media element of a medium; a sound played from a decoded buffer has none and is
     reached through getMediaBufferSourceObject. */
  getMediaObject(id) { const m = this.media.get(String(id)); return m && !m.buffer ? m.element : null; }
  getMediaBufferSourceObject(id) { const m = this.media.get(String(id)); return m && m.buffer ? m.buffer : null; }
  _mediaOf(id) { const m = this.media.get(String(id)); return m ? m.element : null; }
  isPlaying(id) { const e = this._mediaOf(id); return !!(e && !e.paused && !e.ended); }

  _eachMedia(id, fn) {
    const key = String(id);
    for (const [k, m] of this.media) if ((key === '_all' || k === key) && m.element) fn(m.element, m);
  }

  playSound(id, loop) {
    this._eachMedia(id, (e, m) => {
      if (loop !== undefined && loop !== null && loop !== '') {
        const n = Math.round(Number(loop));
        e.loop = n === 0;
        if (m.item) m.item.loopsLeft = n;
      }
      playWithFallback(this, e);
    });
  }

  pauseSound(id) { this._eachMedia(id, (e) => e.pause && e.pause()); }
  stopSound(id) {
    this._eachMedia(id, (e) => {
      if (e.stop) { e.stop(); return; }
      if (e.pause) e.pause();
      try { e.currentTime = 0; } catch (x) { /* not seekable */ }
    });
  }
  playPauseSound(id, loop) { if (this.isPlaying(id)) this.pauseSound(id); else this.playSound(id, loop); }
  playStopSound(id, loop) { if (this.isPlaying(id)) this.stopSound(id); else this.playSound(id, loop); }
  activateSound(id, v) { if (Number(v) === 0 || v === false) this.pauseSound(id); else this.playSound(id); }
  soundGetTime(id) { const e = this._mediaOf(id); return e ? e.currentTime || 0 : 0; }
  soundSetTime(id, t) { this._eachMedia(id, (e) => { try { e.currentTime = Math.max(0, Number(t) || 0); } catch (x) { /* not seekable */ } }); }
  soundSetPlaybackRate(id, r) { this._eachMedia(id, (e) => { e.playbackRate = Number(r) || 1; }); }

  /* ms: the time the media fade in or out over (none when not above 0). */
  setMediaVisibility(id, v, ms) {
    const show = !(Number(v) === 0 || v === false);
    const key = String(id);
    const time = Number(ms) > 0 ? Number(ms) : 0;
    if (this.mediaLayer) this.mediaLayer.setVisible(key, show, time);
    this._eachMedia(key, (e, m) => { if (!m.item) fadeElement(e, show, time); });
  }

  _applyVolume(m) {
    if (m.item && this.mediaLayer) this.mediaLayer.updateVolume(m.item);
    else m.element.volume = mediaVolume(m.level, this._overallVolume);
  }

  /* "_all" sets the overall volume, which every medium's own level is multiplied by (also
     of media registered later); an id sets that medium's level. */
  setVolume(id, v) { this._volumeBy(id, () => Number(v) || 0); }
  changeVolume(id, d) { this._volumeBy(id, (level) => level + (Number(d) || 0)); }
  _volumeBy(id, f) {
    const clamp = (x) => Math.max(0, Math.min(1, x));
    if (String(id) === '_all') {
      this._overallVolume = clamp(f(this._overallVolume));
      this._eachMedia('_all', (e, m) => this._applyVolume(m));
      if (this.videoPano) this.videoPano.applyVolume();
      return;
    }
    this._eachMedia(id, (e, m) => { m.level = clamp(f(m.level)); this._applyVolume(m); });
  }
  mute(id) { this._eachMedia(id, (e) => { e.muted = true; e.fhMutedByPolicy = false; }); if (this._videoMatches(id)) this.videoPano.el.muted = true; }
  unmute(id) { this._eachMedia(id, (e) => { e.muted = false; }); if (this._videoMatches(id)) this.videoPano.el.muted = false; }
  toggleMuted(id) { this._eachMedia(id, (e) => { e.muted = !e.muted; }); if (this._videoMatches(id)) this.videoPano.el.muted = !this.videoPano.el.muted; }
  _videoMatches(id) { return !!this.videoPano && (String(id) === '_all' || String(id) === '_videopanorama'); }
  startAutoplayMedia() { for (const m of this.media.values()) if (m.autoplay && m.element && m.element.paused) this.playSound(m.id); }
  getHasSounds() { return this.media.size > 0 || !!this.videoPano; }
  getSoundsPermitted() { return this.soundsPermitted; }

  /* A medium had to start muted: sound waits for the visitor's first gesture. */
  _soundsRefused() {
    if (!this.soundsPermitted) return;
    this.soundsPermitted = false;
    this.triggerEvent('soundspermittedchanged');
  }

  _gesture() {
    if (this._audio && this._audio.state === 'suspended') this._audio.resume().catch(() => {});
    if (this.soundsPermitted) return;
    this.soundsPermitted = true;
    const wake = (e) => {
      if (!e || !e.fhMutedByPolicy) return;
      e.fhMutedByPolicy = false;
      e.muted = false;
      if (e.paused && !e.ended) playWithFallback(this, e);
    };
    for (const m of this.media.values()) wake(m.element);
    if (this.videoPano) wake(this.videoPano.el);
    this.triggerEvent('soundspermittedchanged');
  }

  _audioContext() {
    if (this._audio === undefined) {
      const C = window.AudioContext || window.webkitAudioContext;
      try { this._audio = C ? new C() : null; } catch (e) { this._audio = null; }
    }
    return this._audio;
  }

  videoPanoPlay() { if (this.videoPano) this.videoPano.play(); }
  videoPanoPause() { if (this.videoPano) this.videoPano.pause(); }
  videoPanoStop() { if (this.videoPano) this.videoPano.stop(); }
  getVideoPanoTime() { return this.videoPano ? this.videoPano.time() : 0; }
  setVideoPanoTime(t) { if (this.videoPano) this.videoPano.setTime(t); }

  /* ---------- camera animations ---------- */

  /* Plays the node's clip of an animation sequence (by its title; empty plays the node's
     first clip). At its end the sequence goes on with its next clip, in this node or another. */
  startAnimation(name) {
    if (!this.node) return;
    const clips = parseClips(this.node.animation);
    const title = name === undefined || name === null ? '' : String(name);
    const clip = clips.find((c) => c.animTitle === title && title !== '') || clips.find((c) => c.clipTitle === title && title !== '') ||
      (title === '' ? clips.find((c) => !c.clipTitle.startsWith('__')) : null);
    if (!clip) return;
    this._playClip(clip);
  }

  _playClip(clip) {
    this.anim = null;
    this.velocity = null;
    this.clip = new ClipPlayer(clip, performance.now());
    // In step with a video panorama, the clip starts with the video and runs on its time.
    if (this.videoPano && animationSettings(this.node.animation).syncWithVideo) {
      this.clip.followVideo();
      this.videoPano.setTime(0);
      this.videoPano.play();
    }
    this.triggerEvent('playerstatechanged');
  }

  /* Goes on with the paused clip; with none, starts the named animation (or the node's first clip). */
  resumeAnimation(name) {
    if (!this.clip) { this.startAnimation(name); return; }
    if (this.clip.pausedAt === null) return;
    this.clip.resume(performance.now());
    if (this.clip.clock && this.videoPano) this.videoPano.play();
    this.triggerEvent('playerstatechanged');
  }

  pauseAnimation() {
    if (!this.clip || this.clip.pausedAt !== null) return;
    this.clip.pause(performance.now());
    if (this.clip.clock && this.videoPano) this.videoPano.pause();
    this.triggerEvent('playerstatechanged');
  }

  stopAnimation() {
    if (!this.clip) return;
    this.clip = null;
    this.triggerEvent('playerstatechanged');
  }

  getIsAnimating() { return !!(this.clip && this.clip.pausedAt === null); }

  _stepClip(now) {
    const c = this.clip;
    if (!c || c.pausedAt !== null) return;
    if (c.clock && this.videoPano) {
      const vp = this.videoPano;
      // A clip longer than the video plays the video again from its start.
      if (vp.el.ended && vp.spec.endaction !== 'exit' && c.elapsed(now) < c.clip.length) { vp.setTime(0); vp.play(); }
      c.syncToVideo(vp.time(), vp.el.duration);
    }
    const { view, additional, done } = c.sample(now);
    const s = this.state;
    if (view.pan !== undefined) s.pan = view.pan;
    if (view.tilt !== undefined) s.tilt = view.tilt;
    if (view.fov !== undefined && view.fov > 0) s.fov = view.fov;
    if (view.projection !== undefined && isProjection(Math.round(view.projection)) && Math.round(view.projection) !== s.projection) {
      this.setProjection(Math.round(view.projection));
    }
    this._applyAdditionalTracks(additional);
    if (!done) return;
    const clip = c.clip;
    this.clip = null;
    this.triggerEvent('playerstatechanged');
    const to = this._nextClipOf(clip);
    if (!to) return;
    // The clip passes to the next with its own transition; a cut changes the picture at once.
    // The node change's zoom effects stay out: the next clip sets the camera itself.
    const type = transitionName(clip.transitionType);
    const t = type === 'cut' ? { enabled: true, type, blendtime: 0, zoomin: 0, zoomout: 0 }
      : { ...this.node.transition, enabled: true, type, zoomin: 0, zoomout: 0 };
    if (!(t.blendtime > 0) && type !== 'cut') t.blendtime = 1;
    if (to.nodeId && to.nodeId !== this.getCurrentNode()) {
      this.nextTransition = t;
      this._openNode(to.nodeId, parseView(to.startView), false);
    } else if (type !== 'cut' && this.renderer && !this.transitionsDisabled) {
      this._snapshot();
      this._runTransition(t);
    }
    const next = parseClips(this.node.animation).find((x) => x.animTitle === clip.animTitle && x.clipTitle === to.clipTitle);
    if (next) this._playClip(next);
  }

  /* Where a sequence goes on after a clip: its next element, or a random other one when the
     output asks for random order. */
  _nextClipOf(clip) {
    if (!clip.animTitle) return null;
    if (animationSettings(this.node.animation).clipsRandom) {
      const list = randomCandidates(this.tour, this.node, clip.animTitle);
      const i = randomNextIndex(list, { nodeId: clip.nodeId || this.getCurrentNode(), clipTitle: clip.clipTitle });
      return i >= 0 ? list[i] : null;
    }
    if (!clip.nextClipTitle) return null;
    return { nodeId: clip.nextClipNodeId, clipTitle: clip.nextClipTitle, startView: clip.nextClipStartView };
  }

  /* Additional tracks: a hotspot track moves the point hotspot it names, any other sets the
     skin variable (or custom property) of its name, raising "varchanged_<name>" on a change. */
  _applyAdditionalTracks(list) {
    for (const { track, value } of list) {
      if (track.hotspot) {
        if (track.hotspot.coord && this.hotspotLayer.setPosition(track.hotspot.id, track.hotspot.coord, value)) this._dirty = true;
      } else if (track.type !== TRACK_HOTSPOT) {
        this.setVariableValue(track.id, value);
      }
    }
  }

  /* ---------- gyroscope ---------- */

  _initGyro() {
    this.gyro = { available: false, use: false, offset: null, view: null };
    if (typeof window.DeviceOrientationEvent === 'undefined') return;
    window.addEventListener('deviceorientation', (e) => this._onOrientation(e));
    // Platforms that ask for permission report no data before it is given.
    if (typeof window.DeviceOrientationEvent.requestPermission === 'function' && this.isMobile) this._gyroFound();
  }

  _gyroFound() {
    if (this.gyro.available) return;
    this.gyro.available = true;
    this.triggerEvent('gyroavailable');
  }

  /* The device's orientation (alpha about the vertical, beta about the screen's x, gamma
     about its y, in that order; screen rotation on top) as pan, tilt and roll. */
  _onOrientation(e) {
    if (e.alpha === null && e.beta === null && e.gamma === null) return;
    this._gyroFound();
    const a = (e.alpha || 0) * D2R, b = (e.beta || 0) * D2R, g = (e.gamma || 0) * D2R;
    const screen = ((window.screen && window.screen.orientation && window.screen.orientation.angle) || window.orientation || 0) * D2R;
    const rz = (t) => [Math.cos(t), -Math.sin(t), 0, Math.sin(t), Math.cos(t), 0, 0, 0, 1];
    const rx = (t) => [1, 0, 0, 0, Math.cos(t), -Math.sin(t), 0, Math.sin(t), Math.cos(t)];
    const ry = (t) => [Math.cos(t), 0, Math.sin(t), 0, 1, 0, -Math.sin(t), 0, Math.cos(t)];
    const m3 = (p, q) => { const r = []; for (let i = 0; i < 3; i++) for (let j = 0; j < 3; j++) r.push(p[i * 3] * q[j] + p[i * 3 + 1] * q[3 + j] + p[i * 3 + 2] * q[6 + j]); return r; };
    const R = m3(m3(m3(rz(a), rx(b)), ry(g)), rz(-screen));
    // Earth frame x east, y north, z up; the panorama's is x right, y up, -z ahead (north).
    const toPano = (v) => [v[0], v[2], -v[1]];
    const f = toPano([-R[2], -R[5], -R[8]]);
    const up = toPano([R[1], R[4], R[7]]);
    const pan = Math.atan2(-f[0], -f[2]) / D2R;
    const tilt = Math.asin(Math.max(-1, Math.min(1, f[1]))) / D2R;
    const p = pan * D2R, t = tilt * D2R;
    const r0 = [Math.cos(p), 0, -Math.sin(p)];
    const u0 = [Math.sin(p) * Math.sin(t), Math.cos(t), Math.cos(p) * Math.sin(t)];
    const dot = (x, y) => x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
    const roll = Math.atan2(-dot(up, r0), dot(up, u0)) / D2R;
    this.gyro.view = { pan, tilt, roll };
  }

  setUseGyro(v) {
    const on = !(Number(v) === 0 || v === false);
    const DOE = window.DeviceOrientationEvent;
    const apply = () => {
      if (on === this.gyro.use) return;
      this.gyro.use = on;
      this.gyro.offset = null;
      if (!on) { this.state.roll = 0; this._dirty = true; }
      this.triggerEvent('gyrochanged');
    };
    if (on && DOE && typeof DOE.requestPermission === 'function') {
      // Needs the visitor's gesture: skins call this from a click.
      DOE.requestPermission().then((answer) => { if (answer === 'granted') apply(); }, () => {});
      return;
    }
    apply();
  }

  _stepGyro() {
    const g = this.gyro;
    if (!g.use || !g.view || this.drag) return;
    // The pan the view had when the gyroscope took over stays ahead.
    if (g.offset === null) g.offset = this.state.pan - g.view.pan;
    this.state.pan = g.view.pan + g.offset;
    this.state.tilt = g.view.tilt;
    this.state.roll = g.view.roll;
  }

  /* ---------- virtual reality ---------- */

  enterVR() { if (this.vr) this.vr.enter(); }
  exitVR() { if (this.vr) this.vr.exit(); }
  toggleVR() { if (this.isInVR()) this.exitVR(); else this.enterVR(); }

  /* The group the VR skin builds in: a three.js group where the page loads three.js. */
  getSkinGroup() {
    if (!this._skinGroup && window.THREE && window.THREE.Group) this._skinGroup = new window.THREE.Group();
    return this._skinGroup || null;
  }

  /* The point hotspot within maxDeg of a panorama direction, or a polygon holding it. */
  _hotspotAt(d, maxDeg) {
    if (!this.node) return null;
    const { pan, tilt } = panTiltFromDir(d);
    let best = null, bestAng = maxDeg * D2R;
    const len = Math.hypot(d[0], d[1], d[2]) || 1;
    for (const h of this.node.hotspots.points) {
      const q = dirFromPanTilt(h.pan, h.tilt);
      const ang = Math.acos(Math.max(-1, Math.min(1, (q[0] * d[0] + q[1] * d[1] + q[2] * d[2]) / len)));
      if (ang < bestAng) { bestAng = ang; best = h; }
    }
    if (best) return best;
    for (const poly of this.node.hotspots.polys) {
      const v = poly.vertices;
      let inside = false;
      for (let i = 0, j = v.length - 1; i < v.length; j = i++) {
        const xi = pan + normalizePan(v[i].pan - pan), xj = pan + normalizePan(v[j].pan - pan);
        const yi = v[i].tilt, yj = v[j].tilt;
        if ((yi > tilt) !== (yj > tilt) && pan < (xj - xi) * (tilt - yi) / (yj - yi) + xi) inside = !inside;
      }
      if (inside) return poly;
    }
    return null;
  }

  /* ---------- lens flares ---------- */

  changeLensflares(v) {
    const n = Math.round(Number(v));
    const on = n === 2 ? !this.lensflares.enabled : n !== 0;
    this.lensflares.enabled = on;
    this._dirty = true;
  }

  /* ---------- environment ---------- */

  getIsMobile() { return this.isMobile; }
  getHasTouch() { return !!this._touchSeen || ('ontouchstart' in window) || (navigator.maxTouchPoints || 0) > 0; }

  /* The codes skin conditions compare with: 0 unknown, 1 Windows, 2 macOS, 3 Linux, 4 iOS,
     5 Android, 6 iPadOS. */
  getOS() {
    const ua = navigator.userAgent;
    if (/Windows/i.test(ua)) return 1;
    if (/iPad/i.test(ua)) return 6;
    if (/iPhone|iPod/i.test(ua)) return 4;
    // iPads ask for desktop pages with a Mac's user agent; only their touch screen tells them apart.
    if (/Mac OS X|Macintosh/i.test(ua)) return (navigator.maxTouchPoints || 0) > 1 ? 6 : 2;
    if (/Android/i.test(ua)) return 5;
    if (/Linux/i.test(ua)) return 3;
    return 0;
  }

  /* 0 unknown, 1 Chrome, 2 Firefox, 3 Safari, 4 Edge, 5 Internet Explorer. */
  getBrowser() {
    const ua = navigator.userAgent;
    if (/Edg\/|Edge\//.test(ua)) return 4;
    if (/Trident\/|MSIE /.test(ua)) return 5;
    if (/Firefox\//.test(ua)) return 2;
    if (/Chrome\//.test(ua) || /Chromium\//.test(ua)) return 1;
    if (/Safari\//.test(ua)) return 3;
    return 0;
  }

  getBrowserTheme() {
    return window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches ? 1 : 0;
  }

  getLockedKeyboard() { return this.node ? this.node.control.lockedkeyboard : false; }
  getLastActivity() { return this.lastActivity; }

  /* ---------- state for reloads ---------- */

  getPlayerState() {
    const vars = {};
    for (const [k, v] of this.variables) if (!v.ignoreInState) vars[k] = v.value;
    return { currentNode: this.getCurrentNode(), pan: this.state.pan, tilt: this.state.tilt, fov: this.state.fov, projection: this.state.projection, variables: vars };
  }

  setPlayerState(st) {
    if (!st || typeof st !== 'object') return;
    if (st.variables) for (const [k, v] of Object.entries(st.variables)) this.setVariableValue(k, v);
    const view = { pan: st.pan, tilt: st.tilt, fov: st.fov, projection: st.projection };
    if (st.currentNode && st.currentNode !== this.getCurrentNode()) this._openNode(st.currentNode, view, false);
    else this.setPanTiltFov(st.pan, st.tilt, st.fov);
    this.triggerEvent('playerstatechanged');
  }
}

