/* The tour player: reads the player configuration, shows the current node in a WebGL view in
   any of its projections (or its video), plays the node's media, navigates with mouse, wheel,
   touch, keyboard, gyroscope and WebXR, plays camera clips, switches nodes through hotspots and
   offers the `player` object that generated skins drive.
   This class makes the player: it composes the parts that hold the concerns, each with its own
   state (the stage draws, the camera holds the view and is the only one to change it, then the
   input, the gyroscope, the node transitions, the clips, the media commands, the polygon
   styles, the loading sign, the early read...), builds the page's elements and runs the frame
   loop. The player's own calls are grouped by concern in classes copied onto it, each the one
   writer of the player's fields it keeps: reading the tour (tourloading.js), changing the node
   (nodechanges.js), the skins' questions about the tour (tourqueries.js), variables and
   languages (variablecalls.js), what the page sets and asks (pagecalls.js) and the calls passed
   on to the parts (partcalls.js). */

import { HotspotLayer, noScroll } from './hotspotlayer.js';
import { PolygonStyles } from './polygonstyles.js';
import { textOf } from './pagetext.js';
import { LensFlares } from './lensflares.js';
import { VrSession } from './vrsession.js';
import { ContextMenu } from './contextmenu.js';
import { RubberBand } from './rubberband.js';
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
import { mixin } from './mixin.js';
import { TourLoading } from './tourloading.js';
import { NodeChanges } from './nodechanges.js';
import { TourQueries } from './tourqueries.js';
import { VariableCalls } from './variablecalls.js';
import { PageCalls } from './pagecalls.js';
import { PartCalls } from './partcalls.js';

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
    this._initTourLoading();
    this._initNodeChanges();
    this._initTourQueries();
    this._initVariableCalls();
    this._initPageCalls();
    this.skinObj = null;
    this.vrSkinObj = null;
    this.checkLoaded = [];
    this.margins = [0, 0, 0, 0];
    this.lensflares = null;
    this.vr = null;
    this._lastPos = '';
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

  /* The view as the place of the focus, named after what it shows. */
  _viewForFocus(name) {
    const v = this.viewer;
    v.tabIndex = -1;
    v.setAttribute('role', 'group');
    v.setAttribute('aria-label', name);
    return v;
  }

  setMargins(l, t, r, b) {
    this.margins = [Number(l) || 0, Number(t) || 0, Number(r) || 0, Number(b) || 0];
    Object.assign(this.divSkin.style, { left: this.margins[0] + 'px', top: this.margins[1] + 'px', right: this.margins[2] + 'px', bottom: this.margins[3] + 'px' });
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
}

/* The player answers the calls of each concern as its own methods. */
mixin(HalvoraPlayer, TourLoading, NodeChanges, TourQueries, VariableCalls, PageCalls, PartCalls);
