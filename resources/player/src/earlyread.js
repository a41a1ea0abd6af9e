/* The early read of a tour: the configuration, and the images its start view shows, asked
   for while the page is still loading, so that the player's readConfigUrl with the same
   address applies them without a round trip. */

import { parseConfig } from './config.js';
import { viewRotation, viewScale, isProjection, PROJ_RECTILINEAR } from './geometry.js';
import { NodeImages, sameNodeImages } from './nodeimages.js';
import { parseView } from './viewmaths.js';

export class EarlyRead {
  constructor(player) {
    this.player = player;
    // The read under way: { full, text, tour, source, node, images }, or null.
    this.current = null;
  }

  /* The read under way when it is of the address `full`, else null. */
  matching(full) { return this.current && this.current.full === full ? this.current : null; }

  /* Starts reading the configuration at `url`, and the images the start view shows, while the
     page is still loading: readConfigUrl with the same address then applies it without a
     round trip, the start view's tiles already fetched and decoded. Nothing is shown before.
     `startExcerpt`, the start node's input and view as the page carries them (a configuration
     of that node alone), lets the tiles be asked for at once instead of once the
     configuration is in; the configuration's own node takes them if it shows the same. */
  prefetch(url, startExcerpt) {
    const player = this.player;
    this.drop();
    const p = url.lastIndexOf('/');
    const base = p >= 0 ? url.slice(0, p + 1) : '';
    const full = player.query ? url + (url.indexOf('?') >= 0 ? '&' : '?') + player.query : url;
    const early = this.current = { full, text: null, tour: null, source: null, node: null, images: null };
    early.text = fetch(full).then((r) => {
      if (!r.ok) throw new Error('Cannot read ' + url + ': ' + r.status);
      return r.text();
    });
    if (typeof startExcerpt === 'string' && startExcerpt !== '') {
      let part = null;
      try {
        part = parseConfig(startExcerpt);
      } catch (e) {
        // The configuration's reply asks for them instead.
      }
      if (part) this._images(early, base, part, true);
    }
    early.text.then((text) => {
      if (this.current !== early || player.tour) return;
      try {
        early.tour = parseConfig(text);
      } catch (e) {
        return;
      }
      early.source = text;
      if (!early.images) this._images(early, base, early.tour, false);
    }, () => {});
  }

  /* The start node's images, asked for as the start view would ask for them (a plain view;
     a fly-in or another projection starts elsewhere, so it waits for the node to open).
     From a part of the tour only its own start node is known. */
  _images(early, base, tour, part) {
    const player = this.player;
    if (part && player.startNode && player.startNode !== tour.start) return;
    const id = player.startNode && tour.nodeById.has(player.startNode) ? player.startNode : tour.start;
    const node = tour.nodeById.get(id);
    if (!node || !player.renderer || (node.input.video && node.input.video.sources.length) || (node.flyin && node.flyin.enabled)) return;
    const view = (typeof player.startView === 'string' ? parseView(player.startView) : player.startView) || {};
    const v = node.view.start;
    const pick = (a, b) => (a !== undefined ? a : b);
    const projection = pick(view.projection, v.projection);
    if (isProjection(projection) && projection !== PROJ_RECTILINEAR) return;
    const { w, h } = player._size();
    const fov = view.fov > 0 ? view.fov : v.fov;
    const tanV = viewScale(PROJ_RECTILINEAR, fov, node.view.fovMode, w, h);
    const rot = viewRotation(pick(view.pan, v.pan), pick(view.tilt, v.tilt), 0, node.input.levelingRoll || 0, node.input.levelingPitch || 0);
    early.node = node;
    early.images = new NodeImages(node, player.renderer, base, player.query, (e) => player._imageChanged(e));
    early.images.frame(rot, tanV * w / h, tanV, h, window.devicePixelRatio || 1);
  }

  /* The early read's images for `node`, or null (and whatever it loaded goes). */
  take(node) {
    const early = this.current;
    this.current = null;
    if (early && early.images && (early.node === node || sameNodeImages(early.node, node))) return early.images.adopt(node);
    if (early && early.images) early.images.dispose();
    return null;
  }

  /* What the early read loaded goes. */
  drop() {
    if (this.current && this.current.images) this.current.images.dispose();
    this.current = null;
  }
}
