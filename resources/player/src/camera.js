/* The player's camera: it holds the view state (pan, tilt, fov, roll, projection), the eased
   move, the projection blend, the coasting of a flicked view and the automatic rotation of
   an idle view, and it alone changes them. Skins' view commands, the input, the gyroscope,
   clips, node transitions and VR tell it what they want through its methods; the player
   draws what it holds. */

import { clampView, normalizePan, isProjection, panTiltFromDir, PROJ_RECTILINEAR } from './geometry.js';
import { ViewMaths, ease } from './viewmaths.js';
import { readFlag } from './xmlreader.js';

export class Camera extends ViewMaths {
  constructor(player) {
    super();
    this.player = player;
    this.state = { pan: 0, tilt: 0, fov: 90, roll: 0, projection: 4 };
    this.defaultView = { pan: 0, tilt: 0, fov: 90 };
    this.autorotate = { enabled: false, running: false, paused: false, speed: 0.1, delay: 5, returnToHorizon: 0, since: 0, nodeFilter: '' };
    this.lastActivity = Date.now();
    this.anim = null;
    this.projAnim = null;
    this.velocity = null;
    this._afterMove = null;
  }

  /* A node opens: its start view, with what `view` gives over it, and no move under way (nor
     what the end of one in the node before was to do, such as opening another node). */
  open(node, view) {
    const v = node.view;
    this.anim = null;
    this.velocity = null;
    this._afterMove = null;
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
  }

  /* The node's automatic rotation takes over; a first node without one turns it off. */
  openAutorotate(node, first) {
    const ar = node.autorotate;
    if (ar && ar.enabled) {
      Object.assign(this.autorotate, { enabled: true, speed: ar.speed, delay: ar.delay, returnToHorizon: ar.returntohorizon,
        nodeDelay: ar.nodedelay, nodeRandom: ar.noderandom, startLoaded: ar.startloaded, horizonFromDefault: ar.horizonfromdefview });
      if (!this.autorotate.nodeFilter) this.autorotate.nodeFilter = ar.nodefilter;
    } else if (first) {
      this.autorotate.enabled = false;
    }
    this.autorotate.since = 0;
  }

  /* Puts the view at once where `v` says (the parts it has), within the limits. */
  jumpTo(v) {
    if (v.pan !== undefined) this.state.pan = v.pan;
    if (v.tilt !== undefined) this.state.tilt = v.tilt;
    if (v.fov !== undefined) this.state.fov = v.fov;
    this._clamp();
  }

  /* What a clip's view track says for this frame; the frame's step keeps it in the limits. */
  follow(view) {
    const s = this.state;
    if (view.pan !== undefined) s.pan = view.pan;
    if (view.tilt !== undefined) s.tilt = view.tilt;
    if (view.fov !== undefined && view.fov > 0) s.fov = view.fov;
    if (view.projection !== undefined && isProjection(Math.round(view.projection)) && Math.round(view.projection) !== s.projection) {
      this.setProjection(Math.round(view.projection));
    }
  }

  /* The device's orientation, or the headset's, as the view. */
  followDevice(pan, tilt, roll) {
    this.state.pan = pan;
    this.state.tilt = tilt;
    if (roll !== undefined) this.state.roll = roll;
  }

  /* The device no longer turns the view: it stands level again. */
  level() {
    this.state.roll = 0;
    this.player.invalidate();
  }

  /* Runs `then` when the move under way ends; a command that drops the move drops it too. */
  whenMoved(then) { this._afterMove = then; }

  /* The visitor took hold of the view: what moved it on its own stops. */
  halt() {
    this.anim = null;
    this.velocity = null;
  }

  /* The visitor turns or zooms the view himself: the eased move stops (a flick coasts on). */
  stopMove() { this.anim = null; }

  /* The visitor did something: the idle time starts anew and a rotation a skin forced ends. */
  activity() {
    this.lastActivity = Date.now();
    if (this.autorotate.forced) this.autorotate.forced = false;
  }

  /* A flicked view coasts on at `velocity` (degrees a second), slowing down. */
  fling(velocity) { this.velocity = { ...velocity }; }

  /* Held input turns the view by these degrees; the frame's step keeps it in the limits. */
  turn(dPan, dTilt) {
    this.state.pan += dPan;
    this.state.tilt += dTilt;
  }

  /* A pinch sets the field of view by its screen scale; the frame's step keeps it in the limits. */
  pinchTo(scale) { this.state.fov = this._fovOfScale(scale); }

  /* A drag puts the view at pan/tilt: with the rubber band it may pull past the limits,
     else it stops at them. Gives the tilt the view has then. */
  dragTo(pan, tilt, band) {
    const s = this.state, node = this.player.node;
    s.pan = pan;
    s.tilt = tilt;
    if (band) this.player.rubber.pull(node, s, this._limited(), this._vfov());
    this._clamp();
    return s.tilt;
  }

  _clamp() {
    const node = this.player.node;
    if (!node) return;
    const c = this.player.rubber.apply(node, this.state, this._limited());
    this.state.pan = c.pan;
    this.state.tilt = c.tilt;
    this.state.fov = c.fov;
  }

  /* Zooms by a screen scale factor; about the screen point sx/sy where the node asks for it. */
  _zoomBy(factor, sx, sy) {
    const s = this.state;
    let before = null;
    if (sx !== undefined && this.player.node.control.zoomcentercursor) before = this._unproject(sx, sy);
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

  /* Whether nothing moves the view on its own: no eased move, projection blend, coasting or rotation. */
  still() { return !this.anim && !this.projAnim && !this.velocity && !this.autorotate.running; }

  /* How long ago (ms) the visitor last did something. */
  idleFor() { return Date.now() - this.lastActivity; }

  /* How long (s) the eased move under way has to run, or `otherwise` without one. */
  moveTime(otherwise) { return this.anim ? this.anim.duration / 1000 : otherwise; }

  /* A frame's step of the view: the eased move, what held input does, the automatic rotation. */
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
    const input = this.player.input;
    if (this.velocity && !input.dragging()) {
      s.pan += this.velocity.pan * dt;
      s.tilt += this.velocity.tilt * dt;
      const decay = Math.pow(0.05, dt);
      this.velocity.pan *= decay;
      this.velocity.tilt *= decay;
      if (Math.abs(this.velocity.pan) < 0.05 && Math.abs(this.velocity.tilt) < 0.05) this.velocity = null;
    }
    input._stepInput(dt);
    this._autorotate(now, dt);
  }

  _autorotate(now, dt) {
    const ar = this.autorotate;
    const player = this.player, input = player.input;
    const idle = this.idleFor();
    // With less motion asked for, only the visitor's own start (forced) turns the view.
    const want = ar.enabled && !ar.paused && !ar.pageHidden && !input.holding() && !this.anim && !(player.gyro && player.gyro.use) &&
      (ar.forced || (idle >= ar.delay * 1000 && !player._reducedMotion())) && (!ar.startLoaded || player._imagesReadyFired);
    if (want !== ar.running) {
      ar.running = want;
      ar.since = want ? now : 0;
      player.triggerEvent('autorotatechanged');
    }
    if (!ar.running) return;
    // The output may let the idle view play the node's animation sequence instead of turning.
    const an = player.node.animation;
    const clips = player.clips;
    if (an && readFlag(an.attrs.useinautorotation, false)) {
      if (!clips.clip) clips.startAnimation(an.attrs.animsequence || '');
      else if (clips.clip.pausedAt !== null) clips.resumeAnimation();
      if (clips.clip) return;
    }
    const s = this.state;
    s.pan += ar.speed * 60 * dt;
    if (ar.returnToHorizon > 0) {
      const target = ar.horizonFromDefault ? this.defaultView.tilt : 0;
      const d = target - s.tilt;
      const stepv = Math.min(Math.abs(d), ar.returnToHorizon * 60 * dt);
      s.tilt += Math.sign(d) * stepv;
    }
    const tour = player.tour, node = player.node;
    if (ar.nodeDelay > 0 && ar.since && now - ar.since >= ar.nodeDelay * 1000 && tour && tour.nodes.length > 1) {
      const filter = (ar.nodeFilter || '').split(',').map((t) => t.trim()).filter((t) => t);
      let ids = tour.nodes.filter((n) => !filter.length || filter.every((t) => n.userdata.tags.includes(t))).map((n) => n.id);
      if (!ids.length) ids = tour.nodes.map((n) => n.id);
      let next;
      if (ar.nodeRandom && ids.length > 1) {
        const others = ids.filter((i) => i !== node.id);
        next = others[Math.floor(Math.random() * others.length)];
      } else {
        const i = ids.indexOf(node.id);
        next = ids[(i + 1) % ids.length];
      }
      ar.since = now;
      if (next && next !== node.id) player._openNode(next, null, false);
    }
  }

  getIsAutorotating() { return this.autorotate.running; }

  _changed() { this.player.invalidate(); this.anim = null; this.velocity = null; this._afterMove = null; }

  changePanLog(delta) { this._changed(); this.state.pan += Number(delta) * this._vfov() / 90; this._clamp(); }
  changeTiltLog(delta) { this._changed(); this.state.tilt += Number(delta) * this._vfov() / 90; this._clamp(); }
  changeFovLog(delta) { this._changed(); if (this.player.node) this._zoomBy(Math.pow(1.02, Number(delta))); }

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
    const { node, images } = this.player;
    if (node) {
      const { w, h } = this.player._size();
      const c = clampView(to, node.view, w, h, images ? images.maxDensity() : 0, window.devicePixelRatio || 1, this._projections());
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
    this.player.invalidate();
    this.player.triggerEvent('projectionchanged');
  }

  /* Eases into a projection over duration seconds; the field of view follows into the new
     projection's limits. */
  changeProjectionEx(p, duration) {
    const v = Math.round(Number(p));
    if (!isProjection(v)) return;
    const d = Number(duration);
    const from = this.projAnim ? this.projAnim.to : this.state.projection;
    if (v === from) return;
    if (!(d > 0) || !this.player.node || this._flatOnly()) { this.setProjection(v); return; }
    const fov0 = this.state.fov;
    this.projAnim = null;
    this.state.projection = v;
    this._clamp();
    const fov1 = this.state.fov;
    this.state.projection = from;
    this.state.fov = fov0;
    this.projAnim = { from, to: v, start: performance.now(), duration: d * 1000, fov0, fov1 };
    this.player.invalidate();
  }

  changeProjection(p, duration) { this.changeProjectionEx(p, duration); }

  _stepProjection(now) {
    const pa = this.projAnim;
    if (!pa) return;
    const k = Math.min(1, Math.max(0, (now - pa.start) / pa.duration));
    // A running camera move owns the fov; otherwise it eases into the new limits.
    if (pa.fov0 !== pa.fov1 && !this.anim) this.state.fov = pa.fov0 + (pa.fov1 - pa.fov0) * ease(k, 0);
    this.player.invalidate();
    if (k >= 1) {
      this.projAnim = null;
      this.state.projection = pa.to;
      if (!this.anim) this.state.fov = pa.fov1;
      this._clamp();
      this.player.triggerEvent('projectionchanged');
    }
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

  /* A hidden page stops the rotation at once (no frames come to stop it); shown again, the
     next frame starts it as it was. */
  pageHidden(hidden) {
    const ar = this.autorotate;
    ar.pageHidden = hidden;
    if (hidden && ar.running) {
      ar.running = false;
      ar.since = 0;
      this.player.triggerEvent('autorotatechanged');
    }
  }

  pauseAutorotate() { this.autorotate.paused = true; }
  resumeAutorotate() { this.autorotate.paused = false; }
  setAutorotateNodeFilter(f) { this.autorotate.nodeFilter = f ? String(f) : ''; }
}
