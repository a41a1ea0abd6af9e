/* Virtual reality through WebXR: an immersive session draws the node once per eye with the
   eye's own pose and projection; a controller's select picks the hotspot its ray points at.
   Looking straight ahead on entry shows the pan the view had. */

import { apply3, mul3, transpose3, dirFromPanTilt, D2R } from './geometry.js';
import { CUBE_MAP_FACES } from './geometry.js';

/* Rotation part (row-major 3x3) of a column-major 4x4. */
function rot3(m) {
  return [m[0], m[4], m[8], m[1], m[5], m[9], m[2], m[6], m[10]];
}

export class VrSession {
  constructor(player) {
    this.player = player;
    this.available = false;
    this.session = null;
    this.space = null;
    const xr = navigator.xr;
    if (xr && xr.isSessionSupported) {
      xr.isSessionSupported('immersive-vr').then((ok) => {
        if (!ok || this.available) return;
        this.available = true;
        player.triggerEvent('vrchanged');
      }, () => {});
    }
  }

  async enter() {
    const player = this.player;
    if (!this.available || this.session || this._starting || !player.renderer) return;
    this._starting = true;
    try {
      const session = await navigator.xr.requestSession('immersive-vr', { optionalFeatures: ['local-floor'] });
      const gl = player.renderer.gl;
      // A context made without the XR flag asks for it here (not waiting for ever where the
      // browser leaves that open).
      const attrs = gl.getContextAttributes ? gl.getContextAttributes() : null;
      if (gl.makeXRCompatible && !(attrs && attrs.xrCompatible)) {
        await Promise.race([gl.makeXRCompatible().catch(() => {}), new Promise((r) => setTimeout(r, 2000))]);
      }
      session.updateRenderState({ baseLayer: new window.XRWebGLLayer(session, gl) });
      this.space = await session.requestReferenceSpace('local');
      this.session = session;
      this.panAtEntry = player.state.pan;
      session.addEventListener('end', () => this._ended());
      session.addEventListener('select', (e) => this._select(e));
      session.requestAnimationFrame((t, f) => this._frame(t, f));
      player.triggerEvent('entervr');
      player.triggerEvent('vrchanged');
    } catch (e) {
      console.error('Cannot enter VR:', e);
    } finally {
      this._starting = false;
    }
  }

  exit() {
    if (this.session) this.session.end().catch(() => this._ended());
  }

  _ended() {
    if (!this.session) return;
    this.session = null;
    this.space = null;
    const player = this.player;
    player._dirty = true;
    player.triggerEvent('exitvr');
    player.triggerEvent('vrchanged');
  }

  /* Panorama to XR world: the pan on entry ahead, the input's levelling applied. */
  _world() {
    return this.player._rotation(this.panAtEntry, 0);
  }

  _frame(time, frame) {
    const session = this.session;
    if (!session) return;
    session.requestAnimationFrame((t, f) => this._frame(t, f));
    const player = this.player;
    const pose = frame.getViewerPose(this.space);
    if (!pose || !player.images) return;
    const layer = session.renderState.baseLayer;
    const world = this._world();
    const eyes = pose.views.map((view) => {
      const vp = layer.getViewport(view);
      const P = view.projectionMatrix;
      return { view, vp, rot: mul3(rot3(view.transform.inverse.matrix), world), P, tanH: 1 / P[0], tanV: 1 / P[5] };
    });
    const lists = player.images.frameViews(eyes.map((e) => ({ rot: e.rot, tanH: e.tanH, tanV: e.tanV, cssH: e.vp.height, dpr: 1 })));
    const clear = player.node.input.previewColor || [128, 128, 128];
    const media = player.mediaLayer ? player.mediaLayer.quads() : [];
    eyes.forEach((e, i) => {
      const vp = [e.vp.x, e.vp.y, e.vp.width, e.vp.height];
      player.renderer.render(e.rot, e.tanH, e.tanV, lists[i].concat(media), clear, vp, layer.framebuffer, e.P);
    });
    this.lastEyes = eyes.length;
    // The view state follows the head, so the skin's compass and the 2-D view agree on exit.
    if (eyes.length) {
      const inv = transpose3(eyes[0].rot);
      const d = apply3(inv, [0, 0, -1]);
      const pan = Math.atan2(-d[0], -d[2]) / D2R;
      const tilt = Math.asin(Math.max(-1, Math.min(1, d[1]))) / D2R;
      player.state.pan = pan;
      player.state.tilt = tilt;
    }
    player.triggerEvent('timer');
  }

  /* A controller's select: the hotspot nearest its ray (within a few degrees) opens. */
  _select(e) {
    const player = this.player;
    if (!e.frame || !e.inputSource || !player.node) return;
    const pose = e.frame.getPose(e.inputSource.targetRaySpace, this.space);
    if (!pose) return;
    const m = pose.transform.matrix;
    const worldDir = [-m[8], -m[9], -m[10]];
    const d = apply3(transpose3(this._world()), worldDir);
    const h = player._hotspotAt(d, 4);
    if (h) {
      player.triggerEvent('hsproxyclick', { id: h.id, url: h.url });
      player._hotspotClicked(h);
    }
  }
}

export { CUBE_MAP_FACES, dirFromPanTilt };
