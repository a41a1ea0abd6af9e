/* Camera moves of the player: the view commands skins call (set, change, move to a view),
   eased moves and projection changes stepped frame by frame, and the automatic rotation
   of an idle view. Methods of the player (see mixin.js). */

import { clampView, normalizePan, isProjection } from './geometry.js';
import { ease } from './view.js';

export class CameraMoves {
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
    this._stepInput(s, dt);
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

  getIsAutorotating() { return this.autorotate.running; }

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
}
