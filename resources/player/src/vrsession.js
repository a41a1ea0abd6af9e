/* Virtual reality through WebXR: an immersive session draws the node once per eye with the
   eye's own pose and projection; a controller's select picks the hotspot its ray points at.
   Looking straight ahead on entry shows the pan the view had.
   Where the page loads three.js (tours with a VR skin carry it), the VR skin's group and one
   object per point hotspot are drawn over the panorama in the same frame, through a three.js
   renderer that shares the player's WebGL context. The pointer (the controller's ray, else
   the gaze) hovers and clicks those objects as a mouse would the 2-D skin: it only hits
   objects whose userData.isVisible() holds. While the node's tiles load, the small
   equirectangular VR image of the node shows beneath them. A video panorama, once it has a
   picture, shows in place of the tiles, each eye drawn by the page's per-pixel pass. */

import { apply3, mul3, transpose3, dirFromPanTilt, D2R, PROJ_RECTILINEAR } from './geometry.js';
import { CUBE_MAP_FACES } from './geometry.js';
import { expandPattern } from './pattern.js';
import { resolveUrl } from './nodeimages.js';
import { tourImageUrl } from './hotspotlayer.js';

// Scene units: the VR skin's 800 x 600 canvas is 8 x 6 units, shown this far ahead.
export const SKIN_DISTANCE = 8;
// The button that shows and hides the VR skin sits below its canvas.
export const TOGGLE_Y = -3.5;
// Hotspot objects sit this far out along their direction; fhUse3d ones at their own distance.
export const HOTSPOT_DISTANCE = 10;
const HOVER_SCALE = 1.2;
// Polygon hotspots lie on a plane this far out, behind the point hotspots.
const POLY_DISTANCE = 12;
// The pointer shows as a short line out of the controller and a dot where it meets an object.
const RAY_LENGTH = 1;

/* Rotation part (row-major 3x3) of a column-major 4x4. */
function rot3(m) {
  return [m[0], m[4], m[8], m[1], m[5], m[9], m[2], m[6], m[10]];
}

/* The VR image of a node: "tilevrurl" of single cube faces, or for multiresolution tiles the
   file the tile pattern names for face "vr", level 0, column 0, row 0. */
export function vrImageUrl(input) {
  if (!input) return '';
  if (input.kind === 'cube') return input.vrUrl || '';
  if (input.kind === 'multires' && input.tileUrl && !input.flat) {
    return expandPattern(input.tileUrl, { c: 'vr', s: 'vr', r: 0, l: 0, x: 0, y: 0 });
  }
  return '';
}

/* Quads of an equirectangular picture on the unit sphere (column 0 at pan -180, row 0 at the
   zenith), cells of step degrees, for the quad renderer. */
export function equirectQuads(tex, step = 10) {
  const quads = [];
  for (let t = 90; t > -90; t -= step) {
    for (let p = -180; p < 180; p += step) {
      // Pan grows to the left (dirFromPanTilt), the picture's columns to the right.
      const u0 = (p + 180) / 360, u1 = (p + step + 180) / 360;
      const v0 = (90 - t) / 180, v1 = (90 - t + step) / 180;
      quads.push({ tex, id: 'vr' + p + '/' + t, uv: [u0, v0, u1, v1],
        p: [dirFromPanTilt(-p, t), dirFromPanTilt(-(p + step), t), dirFromPanTilt(-p, t - step), dirFromPanTilt(-(p + step), t - step)] });
    }
  }
  return quads;
}

/* The per-pixel pass of a video frame (VideoPano.frameSource) for one eye: a rectilinear view
   with the eye's rotation and its frustum, which may lie off the viewport's centre
   (projection P, column-major: x = (ndc.x + P[8]) / P[0], y = (ndc.y + P[9]) / P[5] at
   depth 1). Each eye takes its own part of a stereo frame (stereoHalves); the page shows the left eye's. */
export function videoEye(video, e) {
  const P = e.P;
  const inv = transpose3(e.rot);
  const half = video.halves ? video.halves[e.eye === 1 ? 1 : 0] : null;
  return { inv, flatInv: inv, tilt: 0, aspect: P[5] / P[0], a: [PROJ_RECTILINEAR, 1 / P[5]], b: [PROJ_RECTILINEAR, 1 / P[5]], mix: 0,
    shift: [(P[8] * P[5]) / P[0], P[9]], source: video.format === 'equirectangular' ? 1 : 2, tex: video.tex, bleed: video.bleed, half,
    clear: [0, 0, 0] };
}

/* The chain of objects a pointer event reaches: the object hit and its ancestors. */
function chainOf(o, stop) {
  const out = [];
  for (let p = o; p && p !== stop; p = p.parent) out.push(p);
  return out;
}

/* Whether the pointer may hit o: the nearest element object (itself or an ancestor) with an
   isVisible test answers; objects of no element count while they and their ancestors show. */
export function pointerHits(o) {
  for (let p = o; p; p = p.parent) {
    if (p.userData && typeof p.userData.isVisible === 'function') return !!p.userData.isVisible();
  }
  for (let p = o; p; p = p.parent) if (p.visible === false) return false;
  return true;
}

/* Frees the geometries, materials and their textures of o and what hangs below it. */
export function disposeObject(o) {
  o.traverse((x) => {
    if (x.geometry) x.geometry.dispose();
    for (const m of [].concat(x.material || [])) {
      if (m.map) m.map.dispose();
      m.userData.fhDisposed = true;
      m.dispose();
    }
  });
}

export class VrSession {
  constructor(player) {
    this.player = player;
    this.available = false;
    this.session = null;
    this.space = null;
    this.t = null;
    this.hotspotObjects = [];
    this._hotspotListeners = [];
    this.pointed = [];
    this.vrImage = null;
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
      this.panAtEntry = player.camera.state.pan;
      this.origin = null;
      session.addEventListener('end', () => this._ended());
      session.addEventListener('select', (e) => this._select(e));
      session.addEventListener('selectstart', (e) => this._press(e, 'onmousedown'));
      session.addEventListener('selectend', (e) => this._press(e, 'onmouseup'));
      session.requestAnimationFrame((t, f) => this._frame(t, f));
      player.triggerEvent('entervr');
      player.triggerEvent('vrchanged');
      this._makeHotspots();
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
    this._hover([]);
    this._clearHotspots();
    this.session = null;
    this.space = null;
    const player = this.player;
    player.invalidate();
    player.triggerEvent('exitvr');
    player.triggerEvent('vrchanged');
  }

  /* The node changed: its hotspots and its VR image replace the old ones, and the skin's
     toggle button follows the new node's setting. */
  nodeChanged() {
    if (this.vrImage) {
      if (this.vrImage.tex && this.player.renderer) this.player.renderer.deleteTexture(this.vrImage.tex);
      this.vrImage = null;
    }
    if (this.t && this.t.toggle) this.t.toggle.userData.fhRefresh();
    if (this.session) this._makeHotspots();
  }

  /* Panorama to XR world: the pan on entry ahead, the input's levelling applied. */
  _world() {
    return this.player.camera._rotation(this.panAtEntry, 0);
  }

  /* The three.js side, made on first use where the page has three.js and the context is
     WebGL 2 (which three.js needs); null otherwise. */
  _three() {
    if (this.t !== null) return this.t || null;
    this.t = false;
    const T = window.THREE, player = this.player;
    if (!T || !T.WebGLRenderer || !player.renderer || !player.renderer.webgl2) return null;
    try {
      const r = new T.WebGLRenderer({ canvas: player.canvas, context: player.renderer.gl });
      r.autoClear = false;
      r.resetState();
      const scene = new T.Scene();
      const root = new T.Group();
      scene.add(root);
      const group = player.getSkinGroup();
      group.position.set(0, 0, -SKIN_DISTANCE);
      root.add(group);
      const hotspots = new T.Group();
      root.add(hotspots);
      const toggle = player.vrSkinObj ? this._makeToggle(T, group) : null;
      if (toggle) root.add(toggle);
      const line = new T.Line(new T.BufferGeometry().setFromPoints([new T.Vector3(0, 0, 0), new T.Vector3(0, 0, -RAY_LENGTH)]),
        new T.LineBasicMaterial({ color: 0xffffff, transparent: true, opacity: 0.8, depthTest: false }));
      const dot = new T.Mesh(new T.CircleGeometry(0.04, 16),
        new T.MeshBasicMaterial({ color: 0xffffff, side: T.DoubleSide, depthTest: false }));
      for (const o of [line, dot]) { o.visible = false; o.renderOrder = 1e6; scene.add(o); }
      const camera = new T.PerspectiveCamera();
      camera.matrixAutoUpdate = false;
      camera.matrixWorldAutoUpdate = false;
      const target = new T.WebGLRenderTarget(1, 1, { depthBuffer: false });
      // Drawn straight into the frame: the output's colour space, as on the screen.
      target.isXRRenderTarget = true;
      target.texture.colorSpace = T.SRGBColorSpace;
      const raycaster = new T.Raycaster();
      // Lines (polygon borders) count where the ray passes them closely, not a unit away.
      raycaster.params.Line.threshold = 0.02;
      this.t = { T, r, scene, root, group, hotspots, toggle, line, dot, camera, target, raycaster };
    } catch (e) {
      console.error('The VR skin cannot be drawn:', e);
      this.t = false;
    }
    return this.t || null;
  }

  /* Whether the current node offers the skin's toggle button (its "vr" element's
     "toggleskinbutton", on where the node has none). */
  toggleAllowed() {
    const node = this.player.node;
    return !(node && node.vr && node.vr.toggleSkinButton === false);
  }

  /* The button that hides and shows the VR skin, with the two icons the tour carries beside
     its configuration ("webxr/vrSkinHide.svg" while the skin shows, "webxr/vrSkinShow.svg"
     while it is hidden); it stays away while its icons are missing and on nodes that switch
     it off. Without the button the skin shows, as nothing could bring it back. */
  _makeToggle(T, group) {
    const player = this.player;
    const material = new T.MeshBasicMaterial({ transparent: true, side: T.DoubleSide });
    const mesh = new T.Mesh(new T.PlaneGeometry(0.5, 0.5), material);
    mesh.name = 'fhVrSkinToggle';
    mesh.position.set(0, TOGGLE_Y, -SKIN_DISTANCE);
    mesh.visible = false;
    const icons = {};
    const show = () => {
      if (!this.toggleAllowed()) {
        mesh.visible = false;
        group.visible = true;
        return;
      }
      const tex = icons[group.visible ? 'hide' : 'show'];
      if (!tex) return;
      material.map = tex;
      material.needsUpdate = true;
      mesh.visible = true;
    };
    mesh.userData.fhRefresh = show;
    const loader = new T.TextureLoader();
    for (const [key, name] of [['hide', 'vrSkinHide.svg'], ['show', 'vrSkinShow.svg']]) {
      loader.load(resolveUrl(player.basePath, 'webxr/' + name, player.query), (tex) => {
        tex.colorSpace = T.SRGBColorSpace;
        icons[key] = tex;
        show();
      }, undefined, () => {});
    }
    mesh.userData.isVisible = () => mesh.visible;
    mesh.userData.onclick = () => {
      group.visible = !group.visible;
      show();
    };
    return mesh;
  }

  /* One object per point hotspot of the node: the VR skin's, where its factory has a template
     for the hotspot, else a plain disc. */
  _makeHotspots() {
    this._clearHotspots();
    const player = this.player, t = this._three();
    if (!t || !player.node || !this.session) return;
    const skin = player.vrSkinObj;
    const world = this._world();
    for (const h of player._pointHotspots(player.node)) {
      let obj = null;
      if (skin && typeof skin.addSkinHotspot === 'function') {
        try {
          const made = player._ownListeners(() => skin.addSkinHotspot(h));
          obj = made.value;
          this._hotspotListeners.push(...made.listeners);
        } catch (e) { console.error('VR skin hotspot ' + h.id + ':', e); obj = null; }
      }
      if (!obj) obj = this._customImage(t.T, h);
      if (!obj) {
        obj = new t.T.Mesh(new t.T.CircleGeometry(0.35, 32),
          new t.T.MeshBasicMaterial({ color: 0xffffff, transparent: true, opacity: 0.8, side: t.T.DoubleSide }));
        obj.userData.fromSkin = false;
      }
      obj.userData.hotspot = obj.userData.hotspot || h;
      obj.userData.fhPlayerHotspot = h;
      const ud = obj.userData;
      const dist = ud.fhUse3d && Number(ud.fh3dDistance) > 0 ? Number(ud.fh3dDistance) / 100 : HOTSPOT_DISTANCE;
      const d = apply3(world, dirFromPanTilt(h.pan, h.tilt));
      obj.position.set(d[0] * dist, d[1] * dist, d[2] * dist);
      // Facing the viewer: the object's +z towards the centre.
      obj.quaternion.setFromRotationMatrix(new t.T.Matrix4().lookAt(new t.T.Vector3(0, 0, 0), obj.position, new t.T.Vector3(0, 1, 0)));
      ud.fhHoverScale = 1;
      t.hotspots.add(obj);
      this.hotspotObjects.push(obj);
    }
    for (const poly of player.node.hotspots.polys) {
      if (poly.vertices.length < 3) continue;
      const obj = this._makePolygon(t.T, poly, world);
      if (!obj) continue;
      t.hotspots.add(obj);
      this.hotspotObjects.push(obj);
    }
  }

  /* A hotspot's custom image as a picture of its size in pixels (a hundredth of a unit each,
     as the VR skin's canvas), a 3D one at its own distance so that it spans its field of
     view; null without one or for an image name the player does not load. */
  _customImage(T, h) {
    const src = h.customimage ? tourImageUrl(this.player.basePath, h.customimage, this.player.query) : null;
    if (!src || !(h.customimagewidth > 0) || !(h.customimageheight > 0)) return null;
    const material = new T.MeshBasicMaterial({ transparent: true, opacity: 0, side: T.DoubleSide });
    new T.TextureLoader().load(src, (tex) => {
      // The node changed while the image loaded: the object is gone already.
      if (material.userData.fhDisposed) { tex.dispose(); return; }
      tex.colorSpace = T.SRGBColorSpace;
      material.map = tex;
      material.opacity = 1;
      material.needsUpdate = true;
    }, undefined, () => {
      // An image that does not load leaves a plain white picture, so the hotspot stays reachable.
      material.opacity = 0.8;
      console.warn('Cannot load the hotspot image ' + src);
    });
    const obj = new T.Mesh(new T.PlaneGeometry(h.customimagewidth / 100, h.customimageheight / 100), material);
    obj.userData.fromSkin = false;
    if (h.use3D && h.distance3D > 0) Object.assign(obj.userData, { fhUse3d: true, fh3dDistance: h.distance3D });
    return obj;
  }

  /* A polygon hotspot as a flat polygon, seen from the centre exactly where its corners lie
     (edges along great circles, as on the page), with its border; drawn in the node's
     polygon style by _polygonLooks. Null for one that spans a hemisphere or more. */
  _makePolygon(T, poly, world) {
    const dirs = poly.vertices.map((v) => apply3(world, dirFromPanTilt(v.pan, v.tilt)));
    const c = new T.Vector3();
    for (const d of dirs) c.add(new T.Vector3(...d));
    if (c.lengthSq() < 1e-9) return null;
    c.normalize();
    const ex = new T.Vector3().crossVectors(Math.abs(c.y) > 0.99 ? new T.Vector3(0, 0, -1) : new T.Vector3(0, 1, 0), c).normalize();
    const ey = new T.Vector3().crossVectors(c, ex);
    const flat = [];
    for (const d of dirs) {
      const v = new T.Vector3(...d), k = v.dot(c);
      if (k <= 0.05) return null;
      flat.push(new T.Vector2(v.dot(ex) / k, v.dot(ey) / k));
    }
    const at = (q) => c.clone().add(ex.clone().multiplyScalar(q.x)).add(ey.clone().multiplyScalar(q.y)).multiplyScalar(POLY_DISTANCE);
    const faces = T.ShapeUtils.triangulateShape(flat, []);
    const fill = new T.BufferGeometry().setFromPoints(flat.map(at));
    fill.setIndex(faces.flat());
    const obj = new T.Mesh(fill, new T.MeshBasicMaterial({ transparent: true, opacity: 0, side: T.DoubleSide, depthTest: false }));
    const border = new T.LineLoop(new T.BufferGeometry().setFromPoints(flat.map(at)),
      new T.LineBasicMaterial({ transparent: true, opacity: 0, depthTest: false }));
    obj.add(border);
    obj.renderOrder = -1;
    Object.assign(obj.userData, { fromSkin: false, fhPolygon: true, fhBorder: border, hotspot: poly, fhPlayerHotspot: poly });
    return obj;
  }

  /* The polygons' colours and alphas for the node's polygon mode, what the pointer is over
     and the colours changePolyHotspotColor set. */
  _polygonLooks() {
    const player = this.player;
    const style = player.polys.style(), mode = player.getPolygonMode();
    const over = this.hotspotObjects.find((o) => o.userData.fhPolygon && this.pointed.includes(o));
    for (const o of this.hotspotObjects) {
      const ud = o.userData;
      if (!ud.fhPolygon) continue;
      const poly = ud.hotspot;
      const shown = mode === 1 || (mode === 2 && over === o) || (mode === 3 && !!over) || player.polys.shown.has(poly.id);
      const colors = player.polys.colors.get(poly.id) || {};
      const bg = colors.bg || poly.backgroundColor || style.backgroundColor;
      const bga = colors.bgAlpha ?? (poly.backgroundAlpha ?? style.backgroundAlpha);
      const bc = colors.border || poly.borderColor || style.borderColor;
      const bca = colors.borderAlpha ?? (poly.borderAlpha ?? style.borderAlpha);
      o.visible = mode !== -1;
      o.material.color.setRGB(bg[0] / 255, bg[1] / 255, bg[2] / 255).convertSRGBToLinear();
      o.material.opacity = shown ? bga : 0;
      ud.fhBorder.material.color.setRGB(bc[0] / 255, bc[1] / 255, bc[2] / 255).convertSRGBToLinear();
      ud.fhBorder.material.opacity = shown ? bca : 0;
    }
  }

  _clearHotspots() {
    const t = this.t;
    for (const o of this.hotspotObjects) {
      if (t) t.hotspots.remove(o);
      // The skin's objects are the skin's to keep or free; the player's own are made anew for
      // every node, so what they hold on the GPU goes with them.
      if (o.userData.fromSkin === false) disposeObject(o);
    }
    this.hotspotObjects = [];
    this.player._releaseListeners(this._hotspotListeners);
    this._hotspotListeners = [];
    const skin = this.player.vrSkinObj;
    if (skin && typeof skin.removeSkinHotspots === 'function') skin.removeSkinHotspots();
  }

  /* The node's VR image as quads, loading it on first use; empty until it has loaded. */
  _vrImageQuads() {
    const player = this.player;
    const url = player.node ? vrImageUrl(player.node.input) : '';
    if (!url || !player.renderer) return [];
    const full = resolveUrl(player.basePath, url, player.query);
    if (!this.vrImage || this.vrImage.url !== full) {
      const v = { url: full, tex: null, quads: [] };
      this.vrImage = v;
      const img = new Image();
      img.onload = () => {
        if (this.vrImage !== v || !player.renderer) return;
        v.tex = player.renderer.createTexture(img);
        v.quads = equirectQuads(v.tex);
      };
      img.src = full;
    }
    return this.vrImage.quads;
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
      // A stereo node shows the right eye its own faces.
      return { view, vp, rot: mul3(rot3(view.transform.inverse.matrix), world), P, tanH: 1 / P[0], tanV: 1 / P[5], eye: view.eye === 'right' ? 1 : 0 };
    });
    const media = player.mediaLayer ? player.mediaLayer.quads() : [];
    // A video panorama with a picture replaces the tiles, as on the page.
    const video = player.videoPano ? player.videoPano.frameSource() : null;
    if (video) {
      eyes.forEach((e) => {
        const vp = [e.vp.x, e.vp.y, e.vp.width, e.vp.height];
        player.renderer.renderProjected(videoEye(video, e), vp, layer.framebuffer);
        player.renderer.overlay(e.rot, e.tanH, e.tanV, media, vp, layer.framebuffer, e.P);
      });
    } else {
      const lists = player.images.frameViews(eyes.map((e) => ({ rot: e.rot, tanH: e.tanH, tanV: e.tanV, cssH: e.vp.height, dpr: 1, eye: e.eye })));
      const under = this._vrImageQuads();
      const clear = player.node.input.previewColor || [128, 128, 128];
      eyes.forEach((e, i) => {
        const vp = [e.vp.x, e.vp.y, e.vp.width, e.vp.height];
        player.renderer.render(e.rot, e.tanH, e.tanV, under.concat(lists[i], media), clear, vp, layer.framebuffer, e.P);
      });
    }
    this.lastEyes = eyes.length;
    this._drawScene(frame, pose, eyes, layer);
    // The view state follows the head, so the skin's compass and the 2-D view agree on exit.
    if (eyes.length) {
      const inv = transpose3(eyes[0].rot);
      const d = apply3(inv, [0, 0, -1]);
      const pan = Math.atan2(-d[0], -d[2]) / D2R;
      const tilt = Math.asin(Math.max(-1, Math.min(1, d[1]))) / D2R;
      player.camera.followDevice(pan, tilt);
    }
    player.triggerEvent('timer');
  }

  /* The skin group and the hotspot objects over the panorama, per eye; then the pointer. */
  _drawScene(frame, pose, eyes, layer) {
    const t = this._three();
    if (!t) return;
    // Everything hangs around the head's place on entry.
    if (!this.origin) {
      const p = pose.transform.position;
      this.origin = [p.x, p.y, p.z];
      t.root.position.set(p.x, p.y, p.z);
    }
    this._polygonLooks();
    for (const o of this.hotspotObjects) {
      const ud = o.userData;
      if (ud.fhUse3d || ud.fhPolygon) continue;
      const want = this.pointed.includes(o) ? HOVER_SCALE : 1;
      ud.fhHoverScale += (want - ud.fhHoverScale) * 0.25;
      o.scale.setScalar(ud.fhHoverScale);
    }
    t.scene.updateMatrixWorld(true);
    const ray = this._ray(frame);
    const hit = this._pickHit(ray);
    this._showPointer(ray, hit);
    t.scene.updateMatrixWorld(true);
    const { r, camera, target } = t;
    try {
      r.resetState();
      r.setRenderTargetFramebuffer(target, layer.framebuffer);
      for (const e of eyes) {
        target.viewport.set(e.vp.x, e.vp.y, e.vp.width, e.vp.height);
        target.scissor.set(e.vp.x, e.vp.y, e.vp.width, e.vp.height);
        target.scissorTest = true;
        camera.matrixWorld.fromArray(e.view.transform.matrix);
        camera.matrixWorldInverse.fromArray(e.view.transform.inverse.matrix);
        camera.projectionMatrix.fromArray(e.P);
        camera.projectionMatrixInverse.copy(camera.projectionMatrix).invert();
        r.setRenderTarget(target);
        r.clear(false, true, false);
        r.render(t.scene, camera);
      }
      r.setRenderTarget(null);
    } finally {
      r.resetState();
    }
    this._hover(hit ? chainOf(hit.object, t.root) : []);
  }

  /* The line out of a controller (none for the gaze) and the dot on what the ray meets. */
  _showPointer(ray, hit) {
    const { T, line, dot } = this.t;
    line.visible = !!(ray && ray.controller);
    if (line.visible) {
      line.position.set(...ray.origin);
      line.quaternion.setFromUnitVectors(new T.Vector3(0, 0, -1), new T.Vector3(...ray.dir).normalize());
    }
    dot.visible = !!hit;
    if (hit) {
      dot.position.copy(hit.point);
      dot.quaternion.setFromUnitVectors(new T.Vector3(0, 0, 1), new T.Vector3(...ray.dir).normalize().negate());
    }
  }

  /* The pointer's ray in the XR space: the controller's that pressed last (at first the
     right hand's), else the gaze. */
  _ray(frame, source = null) {
    let pose = null;
    let sources = [source];
    if (!source) {
      const all = Array.from(this.session.inputSources || []).filter((s) => s.targetRayMode === 'tracked-pointer');
      const rank = (s) => (s === this._source ? 0 : s.handedness === 'right' ? 1 : 2);
      sources = all.sort((a, b) => rank(a) - rank(b));
    }
    for (const s of sources) {
      pose = s.targetRaySpace && frame.getPose ? frame.getPose(s.targetRaySpace, this.space) : null;
      if (pose) break;
    }
    const controller = !!pose;
    if (!pose && !source && frame.getViewerPose) pose = frame.getViewerPose(this.space);
    if (!pose) return null;
    const m = pose.transform.matrix;
    return { origin: [m[12], m[13], m[14]], dir: [-m[8], -m[9], -m[10]], controller };
  }

  /* The first hit of the ray on what the pointer may hit, or null. */
  _pickHit(ray) {
    const t = this.t;
    if (!t || !ray) return null;
    const { T, raycaster } = t;
    raycaster.set(new T.Vector3(...ray.origin), new T.Vector3(...ray.dir).normalize());
    const hits = raycaster.intersectObjects([t.group, t.hotspots, ...(t.toggle ? [t.toggle] : [])], true);
    for (const h of hits) if (pointerHits(h.object)) return h;
    return null;
  }

  /* The chain of objects the ray hits first, or []. */
  _pick(ray) {
    const hit = this._pickHit(ray);
    return hit ? chainOf(hit.object, this.t.root) : [];
  }

  /* Moving the pointer from one chain to another: out for what it left, over for what it
     reached, as the skin's handlers expect of a mouse. */
  _hover(chain) {
    const old = this.pointed;
    this.pointed = chain;
    const call = (o, name) => {
      const f = o.userData && o.userData[name];
      if (typeof f === 'function') {
        try { f.call(o.userData, { type: name.slice(2), target: o }); } catch (e) { console.error(e); }
      }
    };
    for (const o of old) if (!chain.includes(o)) call(o, 'onmouseout');
    for (const o of chain.slice().reverse()) if (!old.includes(o)) call(o, 'onmouseover');
  }

  _handlers(chain, name) {
    let ran = false;
    for (const o of chain) {
      const f = o.userData && o.userData[name];
      if (typeof f !== 'function') continue;
      ran = true;
      try { f.call(o.userData, { type: name.slice(2), target: o }); } catch (e) { console.error(e); }
    }
    return ran;
  }

  _eventChain(e) {
    if (!e.frame || !e.inputSource || !this.t) return [];
    return this._pick(this._ray(e.frame, e.inputSource));
  }

  /* Pressing and releasing the trigger, as a mouse button: down, then up and the click with
     the select. Runtimes differ in whether the select comes before or after selectstart on
     the press; either way each handler runs once per press. */
  _state(e) {
    if (!this._presses) this._presses = new WeakMap();
    let st = this._presses.get(e.inputSource);
    if (!st) { st = { down: false, selected: false }; this._presses.set(e.inputSource, st); }
    return st;
  }

  _press(e, name) {
    if (!e.inputSource) return;
    const st = this._state(e);
    this._source = e.inputSource;
    if (name === 'onmousedown') {
      // The select of this press came first and did all.
      if (st.selected) { st.selected = false; return; }
      st.down = true;
      this._handlers(this._eventChain(e), name);
    } else if (st.down) {
      st.down = false;
      this._handlers(this._eventChain(e), name);
    } else {
      st.selected = false;
    }
  }

  /* A controller's select: a skin object or hotspot object on its ray gets the click; past
     them, the hotspot nearest the ray (within a few degrees) opens. */
  _select(e) {
    const player = this.player;
    if (!e.frame || !e.inputSource || !player.node) return;
    const chain = this._eventChain(e);
    const st = this._state(e);
    this._source = e.inputSource;
    if (!st.down) {
      this._handlers(chain, 'onmousedown');
      st.selected = true;
    }
    st.down = false;
    this._handlers(chain, 'onmouseup');
    if (chain.length) {
      this._handlers(chain, 'onclick');
      const root = chain.find((o) => this.hotspotObjects.includes(o));
      // An object of the skin runs its own handlers; the player's own disc opens its hotspot.
      if (root && !root.userData.fromSkin) {
        const h = root.userData.fhPlayerHotspot;
        player.triggerEvent('hsproxyclick', { id: h.id, url: h.url });
        player._hotspotClicked(h);
      }
      return;
    }
    const pose = e.frame.getPose(e.inputSource.targetRaySpace, this.space);
    if (!pose) return;
    const m = pose.transform.matrix;
    const worldDir = [-m[8], -m[9], -m[10]];
    const d = apply3(transpose3(this._world()), worldDir);
    const h = player._hotspotAt(d, 4);
    // A hotspot drawn as an object answers only when the ray meets that object.
    const drawn = (o) => { const r = o.userData.fhPlayerHotspot; return r === h || (!o.userData.fhPolygon && r.id === h.id && h.pan !== undefined); };
    if (h && !this.hotspotObjects.some(drawn)) {
      player.triggerEvent('hsproxyclick', { id: h.id, url: h.url });
      player._hotspotClicked(h);
    }
  }
}

export { CUBE_MAP_FACES, dirFromPanTilt };
