/* Changing the node: opening one with its images, hotspots, media, video, transition and
   fly-in, following a hotspot's link, going back, and the node's textures made anew when the
   drawing context returns. Copied onto the player (see halvoraplayer.js): `this` is the player. */

import { isProjection } from './geometry.js';
import { NodeImages } from './nodeimages.js';
import { VideoPano } from './videopano.js';
import { MediaLayer } from './medialayer.js';
import { parseView } from './viewmaths.js';

export class NodeChanges {
  /* No node yet: nothing shown, nothing visited. */
  _initNodeChanges() {
    this.node = null;
    this.images = null;
    this.history = [];
    this.visited = new Set();
    this.transitionsDisabled = false;
    this.userdata = { tags: [] };
    this.videoPano = null;
    this.mediaLayer = null;
  }

  /* The context is back (see Stage): the node's textures are made anew and the view drawn again. */
  _contextRestored() {
    if (this.node) this.images = new NodeImages(this.node, this.renderer, this.basePath, this.query, (e) => this._imageChanged(e));
    if (this.mediaLayer) this.mediaLayer.contextRestored();
    this.stage.forget();
    this.invalidate();
  }

  _imageChanged(entry) { this.stage.imageChanged(entry); }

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
    this.dialogs.nodeLeaving();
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
    this.dialogs.nodeOpened(first);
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
}
