/* The tour player: reads the player configuration, shows the current node in a WebGL view in
   any of its projections (or its video), plays the node's media, navigates with mouse, wheel,
   touch, keyboard, gyroscope and WebXR, plays camera clips, switches nodes through hotspots and
   offers the `player` object that generated skins drive.
   This class holds start-up, the configuration, node changes and the frame loop, and the
   skins' tour, hotspot, variable and environment calls. It composes the parts that hold the
   other concerns, each with its own state: the stage (drawing), the camera (the view and the
   only one to change it), the input, the gyroscope, the node transitions, the clips, the media
   commands, the polygon styles, the loading sign and the early read. The calls skins make of
   the parts go through methods here that pass them on. */

import { parseConfig } from './config.js';
import { isProjection } from './geometry.js';
import { NodeImages } from './nodeimages.js';
import { HotspotLayer, noScroll, hotspotAt } from './hotspotlayer.js';
import { PolygonStyles } from './polygonstyles.js';
import { Translations, markLanguage } from './translations.js';
import { setPageText, textOf } from './pagetext.js';
import { mapType, mapDetails, mapIds, nodeLatLng, mapCoords, mapsHolding, distance } from './maps.js';
import { osCode, browserCode } from './environment.js';
import { VideoPano } from './videopano.js';
import { MediaLayer } from './medialayer.js';
import { VrSession } from './vrsession.js';
import { LensFlares } from './lensflares.js';
import { ContextMenu } from './contextmenu.js';
import { RubberBand } from './rubberband.js';
import { parseView } from './viewmaths.js';
import { Camera } from './camera.js';
import { Stage } from './stage.js';
import { PlayerEvents } from './playerevents.js';
import { LoadingSign } from './loadingsign.js';
import { EarlyRead } from './earlyread.js';
import { InputControls } from './inputcontrols.js';
import { Gyroscope } from './gyroscope.js';
import { NodeTransitions } from './nodetransitions.js';
import { ClipCommands } from './clipcommands.js';
import { MediaCommands } from './mediacommands.js';
import { SkinDialogs } from './skindialogs.js';

const VERSION = 'Halvora-version-###';

const EMPTY_HOTSPOT = Object.freeze({ id: '', title: '', description: '', url: '', target: '', skinid: '', pan: 0, tilt: 0 });

function emptyHotspot() {
  return { ...EMPTY_HOTSPOT };
}

export class HalvoraPlayer extends PlayerEvents {
  constructor(container) {
    super();
    this.container = typeof container === 'string' ? document.getElementById(container) : container;
    if (!this.container) throw new Error('Player container not found: ' + container);
    // The tour is a landmark of its page, named after the page, so that all it shows sits in one.
    if (!this.container.hasAttribute('role')) {
      this.container.setAttribute('role', 'region');
      if (!this.container.hasAttribute('aria-label') && !this.container.hasAttribute('aria-labelledby'))
        this.container.setAttribute('aria-label', textOf(document.title) || 'Virtual tour');
    }
    this.tour = null;
    this.node = null;
    this.images = null;
    this.basePath = '';
    this.configUrl = '';
    this.query = '';
    this.startNode = '';
    this.startView = null;
    this.history = [];
    this.visited = new Set();
    this.variables = new Map();
    this.hotspotValues = new Map();
    this.translations = new Translations();
    this.languageSet = false;
    this.transitionsDisabled = false;
    this.hotspot = emptyHotspot();
    this.userdata = { tags: [] };
    this.skinObj = null;
    this.vrSkinObj = null;
    this.checkLoaded = [];
    this.apiVersion = 0;
    this.margins = [0, 0, 0, 0];
    this.isMobile = /Android|iPhone|iPad|iPod|Mobile/i.test(navigator.userAgent);
    this.renderFlags = 0;
    this.viewMode = 0;
    this.viewState = 0;
    this.videoPano = null;
    this.mediaLayer = null;
    this.lensflares = null;
    this.vr = null;
    this._lastPos = '';
    this._viewerInitDone = false;
    this._configLoadedFired = false;
    this.stage = new Stage(this);
    this.early = new EarlyRead(this);
    this.camera = new Camera(this);
    this.clips = new ClipCommands(this);
    this.transitions = new NodeTransitions(this);
    this.sound = new MediaCommands(this);
    this.polys = new PolygonStyles(this);
    this._build();
    this._loop = this._loop.bind(this);
    this._lastFrame = performance.now();
    requestAnimationFrame(this._loop);
  }

  /* ---------- DOM ---------- */

  _build() {
    const c = this.container;
    if (getComputedStyle(c).position === 'static') c.style.position = 'relative';
    // Neither the tour nor its view scrolls to show a focused hotspot or skin element: the
    // hotspots would leave their spots.
    noScroll(c);
    c.style.touchAction = 'none';
    c.style.userSelect = 'none';
    c.innerHTML = '';
    this.viewer = document.createElement('div');
    this.viewer.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;';
    noScroll(this.viewer);
    c.appendChild(this.viewer);
    const initialSize = this._size();
    this.stage.mount(this.viewer, initialSize);
    this.canvas = this.stage.canvas;
    this.renderer = this.stage.renderer;
    this.hotspotLayer = new HotspotLayer(this, this.viewer);
    this.overlay = this.transitions.mountOverlay(this.viewer);
    this.loading = new LoadingSign(this);
    if (this.renderer) this.loading.show();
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
    this.dialogs = new SkinDialogs(this);
    this.input = new InputControls(this);
    this.input._attachInput();
    this.gyro = new Gyroscope(this);
    this.vr = new VrSession(this);
    this.lensflares = new LensFlares(this, this.viewer);
    this.rubber = new RubberBand();
    this.contextMenu = new ContextMenu(this);
    const onResize = () => { this.invalidate(); this._viewerSize = null; this.triggerEvent('sizechanged'); };
    if (window.ResizeObserver) {
      // Observing reports the size at once; the skin, built just after, has read that size
      // already, so that first report is passed on only if the size has changed since.
      let first = true;
      new ResizeObserver(() => {
        if (first) {
          first = false;
          const { w, h } = this._size();
          if (w === initialSize.w && h === initialSize.h) return;
        }
        onResize();
      }).observe(c);
    }
    window.addEventListener('resize', onResize);
    document.addEventListener('fullscreenchange', () => {
      this.triggerEvent(this.getIsFullscreen() ? 'fullscreenenter' : 'fullscreenexit');
      onResize();
    });
    // A page in a background tab or a locked phone falls silent and still; back in view it
    // goes on as it was.
    document.addEventListener('visibilitychange', () => {
      const hidden = document.visibilityState === 'hidden';
      this.sound._pageHidden(hidden);
      this.camera.pageHidden(hidden);
    });
  }

  /* Whether the visitor asked the system for less motion: no fly-in, and automatic rotation
     only once the visitor starts it. */
  _reducedMotion() {
    return !!(window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches);
  }

  /* The context is back (see Stage): the node's textures are made anew and the view drawn again. */
  _contextRestored() {
    if (this.node) this.images = new NodeImages(this.node, this.renderer, this.basePath, this.query, (e) => this._imageChanged(e));
    if (this.mediaLayer) this.mediaLayer.contextRestored();
    this.stage.forget();
    this.invalidate();
  }

  /* The container's size, read once per run of script (and again after a resize): what the
     player and its skin change in the page between two reads would otherwise make each read
     lay the page out anew. */
  _size() {
    if (!this._viewerSize) {
      const c = this.container;
      this._viewerSize = { w: c.clientWidth || 1, h: c.clientHeight || 1 };
      queueMicrotask(() => { this._viewerSize = null; });
    }
    return this._viewerSize;
  }

  /* ---------- configuration ---------- */

  readConfigUrl(url, callback) {
    this.configUrl = url;
    const p = url.lastIndexOf('/');
    this.basePath = p >= 0 ? url.slice(0, p + 1) : '';
    const full = this.query ? url + (url.indexOf('?') >= 0 ? '&' : '?') + this.query : url;
    this._loading = true;
    const early = this.early.matching(full);
    if (!early) this.early.drop();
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
      // A browser reads no files of a page opened from the disk; the visitor learns what to do.
      const fromFile = typeof location !== 'undefined' && location.protocol === 'file:';
      this.loading.error(fromFile ? 'This tour cannot run from a file on your computer: open it through a web server.'
        : String(e.message || e), true);
    });
  }

  readConfigUrlAsync(url, callback) {
    return this.readConfigUrl(url, callback);
  }

  /* Reads the configuration, and the start view's images, while the page still loads (see earlyread.js). */
  prefetchConfigUrl(url, startExcerpt) { this.early.prefetch(url, startExcerpt); }

  _imageChanged(entry) { this.stage.imageChanged(entry); }


  readConfigString(text) {
    let tour;
    try {
      tour = parseConfig(text);
    } catch (e) {
      this._loading = false;
      console.error(e);
      this.loading.error('Cannot read the tour configuration: ' + e.message);
      return false;
    }
    this._applyConfig(tour);
    return true;
  }

  _applyConfig(tour) {
    this.tour = tour;
    this.translations.addTour(tour.translations.json);
    this._markLanguage();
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
      effects = this.transitions.take();
      if (!effects.enabled) effects = null;
      else if (effects.type !== 'cut' && effects.blendtime > 0) {
        transition = effects;
        this.transitions._snapshot();
        // Placed in the old view, whose picture the blend starts from.
        clickedAt = this.transitions._clickPoint(from || this.transitions._changeOrigin());
      }
    }
    this.triggerEvent('beforechangenode');
    if (previous) this.history.push(previous.id);
    if (this.images) this.images.dispose();
    if (this.videoPano) { this.videoPano.dispose(); this.videoPano = null; }
    this.node = node;
    this.clips.drop();
    this.images = this.renderer ? this.early.take(node) || new NodeImages(node, this.renderer, this.basePath, this.query, (e) => this._imageChanged(e)) : null;
    this.stage.nodeOpened();
    if (!first) this.loading.soon();
    const cam = this.camera;
    cam.open(node, view);
    this.userdata = this.getNodeUserdata(node.id);
    this.visited.add(node.id);
    this.polys.open(node);
    this.setActiveHotspot(null);
    cam.openAutorotate(node, first);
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
    const after = effects ? this.transitions._afterEffect(node, effects) : null;
    this.invalidate();
    this.stage.draw(performance.now());
    if (this.vr) this.vr.nodeChanged();
    this.triggerEvent('changenode');
    this.triggerEvent('nodechanged');
    this.triggerEvent('changevisitednodes');
    this.triggerEvent('positionchanged');
    // Waiting for the transition: the effect after it starts once the blend is over.
    const wait = after && transition && effects.zoomoutpause;
    if (transition) this.transitions._runTransition(transition, wait ? after : null, clickedAt);
    if (after && !wait) after();
    if (first && node.flyin && node.flyin.enabled && this.renderer && !this._reducedMotion()) {
      // The fly-in: from the document's fly-in view (a wide stereographic look down) into the start view.
      const target = { ...cam.state };
      const f = node.view.flyin;
      if (isProjection(f.projection)) cam.setProjection(f.projection);
      cam.jumpTo({ pan: f.pan, tilt: f.tilt, fov: f.fov });
      cam.moveTo(target.pan, target.tilt, target.fov, node.flyin.speed);
      // The projection settles just before the move ends, so that the move has the last word on
      // the fov (a projection change ending later eases it to its own limit, the widest view).
      cam.changeProjectionEx(target.projection, Math.max(0.05, cam.moveTime(0.3) * 0.9));
    }
    return true;
  }

  _hotspotClicked(h) {
    if (!h || !h.url) return;
    // A zoom before the node change goes towards the clicked hotspot.
    this._zoomSpot = h.pan !== undefined ? { pan: h.pan, tilt: h.tilt } : null;
    try { this.openNext(h.url, h.target); } finally { this._zoomSpot = null; }
  }

  /* ---------- main loop ---------- */

  _loop(now) {
    requestAnimationFrame(this._loop);
    const dt = Math.min(0.1, Math.max(0, (now - this._lastFrame) / 1000));
    this._lastFrame = now;
    if (this.node) {
      const cam = this.camera, s = cam.state;
      cam._stepProjection(now);
      this.clips._stepClip(now);
      this.gyro._stepGyro();
      cam._animate(now, dt);
      if (!this.input.dragging()) this.rubber.relax(dt);
      cam._clamp();
      const pos = s.pan.toFixed(4) + '/' + s.tilt.toFixed(4) + '/' + s.fov.toFixed(4) + '/' + s.roll.toFixed(3);
      const moved = pos !== this._lastPos;
      if (moved) {
        this._lastPos = pos;
        this.invalidate();
      }
      this.stage.frame(now);
      if (moved) this.triggerEvent('positionchanged');
    }
    // In VR the session's frames drive the timer.
    if (!this.isInVR()) this.triggerEvent('timer');
    this.dialogs.frame();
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

  /* As _size reads it: a skin asks for it many times as it builds. */
  getViewerSize() {
    const { w, h } = this._size();
    return { width: w, height: h };
  }
  getIsFullscreen() { return !!document.fullscreenElement; }
  getViewMode() { return this.viewMode; }
  getViewState() { return this.viewState; }
  getPolygonMode() { return this.polys.mode; }
  getPercentLoaded() {
    if (!this.images) return 0;
    const st = this.images.stats;
    return st.wanted ? st.ready / st.wanted : (this.node ? 1 : 0);
  }
  getIsLoading() { return !!this._loading || (this.images ? !this.images.isComplete() : false); }
  getIsTileLoading() { return this.images ? this.images.stats.loading > 0 : false; }
  isInVR() { return !!(this.vr && this.vr.session); }
  hasVR() { return !!(this.vr && this.vr.available); }

  /* ---------- view commands ---------- */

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
      this.transitions._leaveTo(id, view, this._zoomSpot);
      return;
    }
    if (this.tour) {
      // A tag opens the next node that carries it.
      const ids = this._ids();
      const start = ids.indexOf(this.getCurrentNode());
      for (let k = 1; k <= ids.length; k++) {
        const n = this.tour.nodeById.get(ids[(start + k) % ids.length]);
        if (n && n.userdata.tags.includes(u)) { if (n !== this.node) this.transitions._leaveTo(n.id, view, this._zoomSpot); return; }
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


  changePolygonMode(mode, second) { this.polys.changeMode(mode, second); }
  changePolyHotspotColor(id, bg, bgAlpha, border, borderAlpha) { this.polys.setColor(id, bg, bgAlpha, border, borderAlpha); }
  showOnePolyHotspot(id) { this.polys.show(id, true); }
  hideOnePolyHotspot(id) { this.polys.show(id, false); }
  toggleOnePolyHotspot(id) { this.polys.show(id); }

  getNodeDistance(a, b) { return distance(this.getNodeLatLng(a), this.getNodeLatLng(b)); }

  /* ---------- maps and floor plans (see maps.js) ---------- */

  getMapType(id) { return mapType(this.tour, id); }
  getMapDetails(id) { return mapDetails(this.tour, id); }
  getFloorplanIDs() { return mapIds(this.tour, 'file'); }
  getMapIDs() { return mapIds(this.tour); }
  hasMap() { return mapIds(this.tour, 'web').length > 0; }
  hasFloorplan() { return mapIds(this.tour, 'file').length > 0; }
  getNodeLatLng(id) { return nodeLatLng(this._nodeOf(id)); }
  getNodeMapCoords(id, mapId) { const c = mapCoords(this.tour, this._nodeOf(id), mapId); return c ? [c.y, c.x] : []; }
  getNodeMapCoordsInPercent(id, mapId) { const c = mapCoords(this.tour, this._nodeOf(id), mapId); return c ? [c.xPercent, c.yPercent] : []; }
  getMapsContainingNode(id) { return mapsHolding(this.tour, this._nodeOf(id)); }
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
    this.translations.addTour(data);
  }

  setLanguage(lang) {
    const next = this.translations.match(lang);
    this.languageSet = true;
    if (!this.translations.use(next)) return;
    this._markLanguage();
    this.triggerEvent('languagechanged');
  }

  /* The container says in which language and direction the texts are (see translations.js). */
  _markLanguage() { markLanguage(this.container, this.translations.language); }


  getLanguage() { return this.translations.language; }

  getProjectTranslations() {
    return this.tour ? this.tour.translations.languages.map((l) => ({ ...l })) : [];
  }

  _(text, params) { return this.translations.translate(text, params); }

  /* The text that markup shows on screen, for labels, tooltips and alternative texts (see pagetext.js). */
  textOf(markup) { return textOf(markup); }

  /* The one way a text reaches the page: its formatting kept, its code not (see pagetext.js). */
  setPageText(element, markup) { setPageText(element, markup, this); }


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
  _hotspotAt(d, maxDeg) { return hotspotAt(this.node, d, maxDeg); }

  /* ---------- lens flares ---------- */

  changeLensflares(v) {
    const n = Math.round(Number(v));
    this.lensflares.setEnabled(n === 2 ? !this.lensflares.enabled : n !== 0);
    this.invalidate();
  }

  /* ---------- environment ---------- */

  getIsMobile() { return this.isMobile; }
  getHasTouch() { return !!this.input._touchSeen || ('ontouchstart' in window) || (navigator.maxTouchPoints || 0) > 0; }

  getOS() { return osCode(navigator.userAgent, navigator.maxTouchPoints || 0); }
  getBrowser() { return browserCode(navigator.userAgent); }
  getBrowserTheme() { return window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches ? 1 : 0; }

  getLockedKeyboard() { return this.node ? this.node.control.lockedkeyboard : false; }
  getLastActivity() { return this.camera.lastActivity; }

  /* ---------- state for reloads ---------- */

  getPlayerState() {
    const vars = {};
    for (const [k, v] of this.variables) if (!v.ignoreInState) vars[k] = v.value;
    const s = this.camera.state;
    return { currentNode: this.getCurrentNode(), pan: s.pan, tilt: s.tilt, fov: s.fov, projection: s.projection, variables: vars };
  }

  setPlayerState(st) {
    if (!st || typeof st !== 'object') return;
    if (st.variables) for (const [k, v] of Object.entries(st.variables)) this.setVariableValue(k, v);
    const view = { pan: st.pan, tilt: st.tilt, fov: st.fov, projection: st.projection };
    if (st.currentNode && st.currentNode !== this.getCurrentNode()) this._openNode(st.currentNode, view, false);
    else this.setPanTiltFov(st.pan, st.tilt, st.fov);
    this.triggerEvent('playerstatechanged');
  }

  /* ---------- the parts' calls ---------- */

  /* Something on screen changed: the next frame draws the view again. */
  invalidate() { this.stage.invalidate(); }
  // Whether the node's view has been complete.
  get _imagesReadyFired() { return this.stage._imagesReadyFired; }

  // Read by pages and tests that wait for the view to settle.
  get state() { return this.camera.state; }
  get defaultView() { return this.camera.defaultView; }
  get anim() { return this.camera.anim; }
  get projAnim() { return this.camera.projAnim; }
  get velocity() { return this.camera.velocity; }
  get autorotate() { return this.camera.autorotate; }
  // Skin positions follow the pointer.
  get mouse() { return this.input.mouse; }
  get media() { return this.sound.media; }
  // What the media layer asks of the media commands.
  get _overallVolume() { return this.sound._overallVolume; }
  _soundsRefused() { this.sound._soundsRefused(); }
  _takeMuted(el) { this.sound._takeMuted(el); }
  _audioContext() { return this.sound._audioContext(); }

  getPan() { return this.camera.getPan(); }
  getPanN() { return this.camera.getPanN(); }
  getPanNorth() { return this.camera.getPanNorth(); }
  getTilt() { return this.camera.getTilt(); }
  getRoll() { return this.camera.getRoll(); }
  getFov() { return this.camera.getFov(); }
  getVFov() { return this.camera.getVFov(); }
  getHFov() { return this.camera.getHFov(); }
  getDFov() { return this.camera.getDFov(); }
  getProjection() { return this.camera.getProjection(); }
  getIsAutorotating() { return this.camera.getIsAutorotating(); }
  changePanLog(d) { this.camera.changePanLog(d); }
  changeTiltLog(d) { this.camera.changeTiltLog(d); }
  changeFovLog(d) { this.camera.changeFovLog(d); }
  setPanTiltFov(pan, tilt, fov) { this.camera.setPanTiltFov(pan, tilt, fov); }
  setPan(p) { this.camera.setPan(p); }
  setTilt(t) { this.camera.setTilt(t); }
  setFov(f) { this.camera.setFov(f); }
  moveTo(pan, tilt, fov, speed, roll, projection) { this.camera.moveTo(pan, tilt, fov, speed, roll, projection); }
  moveToEx(p) { this.camera.moveToEx(p); }
  moveToDefaultView(speed) { this.camera.moveToDefaultView(speed); }
  moveToDefaultViewEx(speed, timing) { this.camera.moveToDefaultViewEx(speed, timing); }
  setDefaultView() { this.camera.setDefaultView(); }
  setProjection(p) { this.camera.setProjection(p); }
  changeProjectionEx(p, duration) { this.camera.changeProjectionEx(p, duration); }
  changeProjection(p, duration) { this.camera.changeProjection(p, duration); }
  startAutorotate(speed, delay, returnToHorizon) { this.camera.startAutorotate(speed, delay, returnToHorizon); }
  stopAutorotate() { this.camera.stopAutorotate(); }
  toggleAutorotate() { this.camera.toggleAutorotate(); }
  pauseAutorotate() { this.camera.pauseAutorotate(); }
  resumeAutorotate() { this.camera.resumeAutorotate(); }
  setAutorotateNodeFilter(f) { this.camera.setAutorotateNodeFilter(f); }

  getUseGyro() { return this.gyro.getUseGyro(); }
  getGyroAvailable() { return this.gyro.getGyroAvailable(); }
  setUseGyro(v) { this.gyro.setUseGyro(v); }

  setTransition(t) { this.transitions.setTransition(t); }

  startAnimation(name) { this.clips.startAnimation(name); }
  resumeAnimation(name) { this.clips.resumeAnimation(name); }
  pauseAnimation() { this.clips.pauseAnimation(); }
  stopAnimation() { this.clips.stopAnimation(); }
  getIsAnimating() { return this.clips.getIsAnimating(); }

  registerVideoElement(id, el) { return this.sound.registerVideoElement(id, el); }
  getMediaObject(id) { return this.sound.getMediaObject(id); }
  getMediaBufferSourceObject(id) { return this.sound.getMediaBufferSourceObject(id); }
  isPlaying(id) { return this.sound.isPlaying(id); }
  playSound(id, loop) { this.sound.playSound(id, loop); }
  pauseSound(id) { this.sound.pauseSound(id); }
  stopSound(id) { this.sound.stopSound(id); }
  playPauseSound(id, loop) { this.sound.playPauseSound(id, loop); }
  playStopSound(id, loop) { this.sound.playStopSound(id, loop); }
  activateSound(id, v) { this.sound.activateSound(id, v); }
  soundGetTime(id) { return this.sound.soundGetTime(id); }
  soundSetTime(id, t) { this.sound.soundSetTime(id, t); }
  soundSetPlaybackRate(id, r) { this.sound.soundSetPlaybackRate(id, r); }
  setMediaVisibility(id, v, ms) { this.sound.setMediaVisibility(id, v, ms); }
  setVolume(id, v) { this.sound.setVolume(id, v); }
  changeVolume(id, d) { this.sound.changeVolume(id, d); }
  mute(id) { this.sound.mute(id); }
  unmute(id) { this.sound.unmute(id); }
  toggleMuted(id) { this.sound.toggleMuted(id); }
  isMuted() { return this.sound.isMuted(); }
  startAutoplayMedia() { this.sound.startAutoplayMedia(); }
  getHasSounds() { return this.sound.getHasSounds(); }
  getSoundsPermitted() { return this.sound.getSoundsPermitted(); }
  videoPanoPlay() { this.sound.videoPanoPlay(); }
  videoPanoPause() { this.sound.videoPanoPause(); }
  videoPanoStop() { this.sound.videoPanoStop(); }
  getVideoPanoTime() { return this.sound.getVideoPanoTime(); }
  setVideoPanoTime(t) { this.sound.setVideoPanoTime(t); }
}
