/* View maths of the player: the projection drawn and its scale, the field of view in its
   modes, the view's rotation, screen points to panorama directions and back, the limits the
   view is kept in, and the read-outs skins ask for: the camera's reading of the view state
   it holds (see camera.js), which nothing here changes. */

import {
  viewRotation, clampView, normalizePan, unprojectAs, transpose3, viewScale, convertFovP, fovFromScale,
  projectAs, projectView, PROJ_RECTILINEAR, FOV_VERTICAL, FOV_HORIZONTAL, FOV_DIAGONAL,
} from './geometry.js';

/* A view given as text: "pan/tilt/fov/projection", any part may be empty; null for none. */
export function parseView(text) {
  if (typeof text !== 'string' || text.trim() === '') return null;
  const parts = text.split('/').map((s) => s.trim());
  const n = (i) => (parts[i] !== undefined && parts[i] !== '' && Number.isFinite(Number(parts[i])) ? Number(parts[i]) : undefined);
  const v = { pan: n(0), tilt: n(1), fov: n(2), projection: n(3) };
  return v.pan === undefined && v.tilt === undefined && v.fov === undefined && v.projection === undefined ? null : v;
}

/* Timing 1 is linear, any other eases in and out. */
export function ease(t, fn) {
  if (fn === 1) return t;
  return t < 0.5 ? 2 * t * t : 1 - Math.pow(-2 * t + 2, 2) / 2;
}

export class ViewMaths {
  /* Screen point (CSS pixels) of a view-space direction in `view`, or null behind it. */
  _placer(view) {
    if (view.project) return view.project;
    const { tanH, tanV } = this._tans();
    return (d) => projectView(d, view.w, view.h, tanH, tanV);
  }

  _limited() {
    const { w, h } = this.player._size();
    const dpr = window.devicePixelRatio || 1;
    const maxDensity = this.player.images ? this.player.images.maxDensity() : 0;
    return clampView(this.state, this.player.node.view, w, h, maxDensity, dpr, this._projections());
  }

  /* The projection drawn now, and while a blend runs the one it goes to with its share. */
  _projections() {
    const pa = this.projAnim;
    const p = this._flatOnly() ? PROJ_RECTILINEAR : this.state.projection;
    return pa && !this._flatOnly() ? [pa.from, pa.to] : [p];
  }

  _flatOnly() { return !!(this.player.node && this.player.node.input.flat); }

  _proj() { return this._projections()[0]; }

  /* Screen half height in the projection's units. */
  _scale(p = this._proj(), fov = this.state.fov) {
    const { w, h } = this.player._size();
    return viewScale(p, fov, this.player.node ? this.player.node.view.fovMode : FOV_VERTICAL, w, h);
  }

  _fovOfScale(k, p = this._proj()) {
    const { w, h } = this.player._size();
    return fovFromScale(p, k, this.player.node ? this.player.node.view.fovMode : FOV_VERTICAL, w, h);
  }

  _fovLerp(f0, f1, e) {
    const k0 = this._scale(undefined, f0), k1 = this._scale(undefined, f1);
    return this._fovOfScale(k0 * Math.pow(k1 / k0, e));
  }

  _vfov() {
    const { w, h } = this.player._size();
    return this.player.node ? Math.min(180, convertFovP(this._proj(), this.state.fov, this.player.node.view.fovMode, FOV_VERTICAL, w, h)) : 90;
  }

  _tans() {
    const { w, h } = this.player._size();
    const tanV = this._scale(PROJ_RECTILINEAR);
    return { w, h, tanV, tanH: tanV * w / h };
  }

  _rotation(pan = this.state.pan, tilt = this.state.tilt) {
    const inp = this.player.node.input;
    return viewRotation(pan, tilt, this.state.roll, inp.levelingRoll || 0, inp.levelingPitch || 0);
  }

  /* Everything one view needs to be drawn or to place things: rotation, projections and
     their scales, the blend share and the point projection for hotspots. */
  _view() {
    const { w, h } = this.player._size();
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

  getPan() { return this.state.pan; }
  getPanN() { return normalizePan(this.state.pan); }
  getPanNorth() { return normalizePan(this.state.pan - (this.player.node ? this.player.node.view.panNorth : 0)); }
  getTilt() { return this.state.tilt; }
  getRoll() { return this.state.roll; }
  getFov() { return this.state.fov; }

  _fovIn(mode) {
    const { w, h } = this.player._size();
    return this.player.node ? convertFovP(this._proj(), this.state.fov, this.player.node.view.fovMode, mode, w, h) : this.state.fov;
  }

  getVFov() { return this._fovIn(FOV_VERTICAL); }
  getHFov() { return this._fovIn(FOV_HORIZONTAL); }
  getDFov() { return this._fovIn(FOV_DIAGONAL); }
  getProjection() { return this.state.projection; }
}
