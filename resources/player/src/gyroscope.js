/* The gyroscope of the player: the device's orientation as a view, which the camera follows
   while the skin has it on. */

import { D2R } from './geometry.js';

/* The view of a device in the orientation the "deviceorientation" event gives (degrees: alpha
   about the vertical, beta about the screen's x, gamma about its y, in that order) with its
   screen content turned by `screen` degrees, as pan, tilt and roll in degrees. */
export function orientationView(alpha, beta, gamma, screen) {
  const a = (alpha || 0) * D2R, b = (beta || 0) * D2R, g = (gamma || 0) * D2R, s = (screen || 0) * D2R;
  const rz = (t) => [Math.cos(t), -Math.sin(t), 0, Math.sin(t), Math.cos(t), 0, 0, 0, 1];
  const rx = (t) => [1, 0, 0, 0, Math.cos(t), -Math.sin(t), 0, Math.sin(t), Math.cos(t)];
  const ry = (t) => [Math.cos(t), 0, Math.sin(t), 0, 1, 0, -Math.sin(t), 0, Math.cos(t)];
  const m3 = (p, q) => { const r = []; for (let i = 0; i < 3; i++) for (let j = 0; j < 3; j++) r.push(p[i * 3] * q[j] + p[i * 3 + 1] * q[3 + j] + p[i * 3 + 2] * q[6 + j]); return r; };
  const R = m3(m3(m3(rz(a), rx(b)), ry(g)), rz(-s));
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
  return { pan, tilt, roll };
}

export class Gyroscope {
  constructor(player) {
    this.player = player;
    this.available = false;
    this.use = false;
    this.offset = null;
    this.view = null;
    if (typeof window.DeviceOrientationEvent === 'undefined') return;
    window.addEventListener('deviceorientation', (e) => this._onOrientation(e));
    // Platforms that ask for permission report no data before it is given.
    if (typeof window.DeviceOrientationEvent.requestPermission === 'function' && player.isMobile) this._gyroFound();
  }

  getUseGyro() { return this.use; }
  getGyroAvailable() { return this.available; }

  _gyroFound() {
    if (this.available) return;
    this.available = true;
    this.player.triggerEvent('gyroavailable');
  }

  _onOrientation(e) {
    if (e.alpha === null && e.beta === null && e.gamma === null) return;
    this._gyroFound();
    const screen = (window.screen && window.screen.orientation && window.screen.orientation.angle) || window.orientation || 0;
    this.view = orientationView(e.alpha, e.beta, e.gamma, screen);
  }

  setUseGyro(v) {
    const on = !(Number(v) === 0 || v === false);
    const DOE = window.DeviceOrientationEvent;
    const apply = () => {
      if (on === this.use) return;
      this.use = on;
      this.offset = null;
      if (!on) this.player.camera.level();
      this.player.triggerEvent('gyrochanged');
    };
    if (on && DOE && typeof DOE.requestPermission === 'function') {
      // Needs the visitor's gesture: skins call this from a click.
      DOE.requestPermission().then((answer) => { if (answer === 'granted') apply(); }, () => {});
      return;
    }
    apply();
  }

  /* The device's orientation turns the view, unless the visitor drags it. */
  _stepGyro() {
    const cam = this.player.camera;
    if (!this.use || !this.view || this.player.input.dragging()) return;
    // The pan the view had when the gyroscope took over stays ahead.
    if (this.offset === null) this.offset = cam.state.pan - this.view.pan;
    cam.followDevice(this.view.pan + this.offset, this.view.tilt, this.view.roll);
  }
}
