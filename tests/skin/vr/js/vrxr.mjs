/* Shared by the VR skin browser runs: a WebXR device stand-in for the page, and the skin group
   drawn head on onto an 800 x 600 canvas of its own (the VR canvas, one skin pixel per canvas
   pixel), returned as a PNG data URL. */

export const FAKE_XR = `
(() => {
  const ident = () => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
  const proj = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.002, -1, 0, 0, -0.02002, 0];
  // A head at the origin looking ahead, with every member a real XRRigidTransform has.
  const pose = () => ({ position: { x: 0, y: 0, z: 0, w: 1 }, orientation: { x: 0, y: 0, z: 0, w: 1 }, matrix: ident(),
    inverse: { position: { x: 0, y: 0, z: 0, w: 1 }, orientation: { x: 0, y: 0, z: 0, w: 1 }, matrix: ident() } });
  class Session extends EventTarget {
    constructor() { super(); this.renderState = {}; this.ended = false; }
    updateRenderState(s) { Object.assign(this.renderState, s); }
    requestReferenceSpace() { return Promise.resolve({}); }
    requestAnimationFrame(cb) {
      return setTimeout(() => {
        if (this.ended) return;
        cb(performance.now(), {
          getViewerPose: () => ({ transform: pose(), views: ['left', 'right'].map((eye) => ({ eye, projectionMatrix: proj, transform: pose() })) }),
        });
      }, 16);
    }
    end() { this.ended = true; setTimeout(() => this.dispatchEvent(new Event('end'))); return Promise.resolve(); }
  }
  window.XRWebGLLayer = class {
    constructor(session, gl) { this.gl = gl; this.framebuffer = null; }
    getViewport(view) {
      const w = this.gl.drawingBufferWidth, h = this.gl.drawingBufferHeight;
      return { x: view.eye === 'left' ? 0 : w / 2, y: 0, width: w / 2, height: h };
    }
  };
  Object.defineProperty(navigator, 'xr', { value: {
    isSessionSupported: (mode) => Promise.resolve(mode === 'immersive-vr'),
    requestSession: () => { window.xrSession = new Session(); return Promise.resolve(window.xrSession); },
  } });
})();`;

/* Draws the skin group onto an 800 x 600 canvas of its own, the VR canvas seen head on, and
   returns it as a PNG data URL. */
export const drawSkin = () => {
  if (!window.skinView) {
    const canvas = document.createElement('canvas');
    canvas.width = 800;
    canvas.height = 600;
    window.skinView = { renderer: new THREE.WebGLRenderer({ canvas, preserveDrawingBuffer: true }), canvas,
      camera: new THREE.OrthographicCamera(-4, 4, 3, -3, -10, 10), scene: new THREE.Scene() };
    window.skinView.scene.background = new THREE.Color(0, 0, 0);
    // Written out in sRGB as the player's VR target is, so the pixels are what a visitor sees.
    window.skinView.renderer.outputColorSpace = THREE.SRGBColorSpace;
  }
  const v = window.skinView;
  const group = pano.getSkinGroup();
  const parent = group.parent;
  v.scene.add(group);
  v.renderer.render(v.scene, v.camera);
  if (parent) parent.add(group); else v.scene.remove(group);
  return v.canvas.toDataURL('image/png');
};
