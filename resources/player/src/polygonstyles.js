/* How the node's polygon hotspots show: the mode (-1 never, 0 only those shown one by one,
   1 all, 2 the one under the pointer, 3 all while the pointer is over one), the ones shown
   one by one, and the colours skins gave single polygons. */

import { readColor } from './xmlreader.js';

export class PolygonStyles {
  constructor(player) {
    this.player = player;
    this.mode = 0;
    this.shown = new Set();
    this.colors = new Map();
  }

  /* A node opens in its own mode, none shown one by one and no colours given. */
  open(node) {
    this.mode = node.hotspots.polystyle.mode;
    this.shown = new Set();
    this.colors = new Map();
  }

  /* The node's style of polygons. */
  style() { return this.player.node ? this.player.node.hotspots.polystyle : {}; }

  /* With `second`, toggles between the two modes. */
  changeMode(mode, second) {
    let m = Math.round(Number(mode));
    if (second !== undefined) {
      const b = Math.round(Number(second));
      m = this.mode === m ? b : m;
    }
    if (!Number.isFinite(m)) return;
    if (m !== this.mode) {
      this.mode = m;
      this.player.invalidate();
      this.player.triggerEvent('polymodechanged');
    }
  }

  setColor(id, bg, bgAlpha, border, borderAlpha) {
    const col = (s) => readColor(s, null);
    this.colors.set(String(id), { bg: col(bg), bgAlpha: Number(bgAlpha), border: col(border), borderAlpha: Number(borderAlpha) });
    this.player.invalidate();
  }

  /* Shows (on true) or hides one polygon; without `on` toggles it. */
  show(id, on) {
    const k = String(id);
    if (on === undefined ? !this.shown.has(k) : on) this.shown.add(k); else this.shown.delete(k);
    this.player.invalidate();
  }
}
