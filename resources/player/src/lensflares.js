/* Lens flares of the tour document: where a flare's light source is in view, rings lie on the
   line from it through the view centre, and a bright source near the centre dazzles (its
   "blinding" share whitens the view). Drawn on a 2-D canvas above the panorama. */

import { apply3, dirFromPanTilt } from './geometry.js';
import { readColor } from './xmlreader.js';

// Rings of a flare type: position along the line (0 the source, 1 the centre, 2 mirrored),
// size in shares of the view height, opacity, and a tint that multiplies the flare's colour
// (none: the colour as it is). The types beyond the first two only have names, so each is
// given a look after its name: the suns a wide glow round a bright core (white, warm orange,
// cool blue) with a few faint rings, the spotlights a tight glow with a soft halo in their
// colour (gold, blue, red), and the three generic types each their own set of untinted rings.
const WARM = [1, 0.72, 0.4], COOL = [0.65, 0.82, 1], GOLD = [1, 0.78, 0.3], BLUE = [0.3, 0.5, 1], RED = [1, 0.25, 0.2];
export const RINGS = {
  1: [[0, 0.12, 0.8], [0.5, 0.04, 0.35], [1.3, 0.06, 0.25], [1.8, 0.1, 0.2]],
  2: [[0, 0.16, 0.9], [0.35, 0.03, 0.4], [0.7, 0.05, 0.3], [1.2, 0.08, 0.25], [1.6, 0.04, 0.3], [2.1, 0.14, 0.15]],
  // brightsun
  3: [[0, 0.32, 0.7], [0, 0.07, 1], [0.6, 0.03, 0.2], [1.4, 0.05, 0.15]],
  // warmsun
  4: [[0, 0.28, 0.7, WARM], [0, 0.06, 1, [1, 0.95, 0.8]], [0.5, 0.04, 0.3, [1, 0.6, 0.2]], [1.1, 0.07, 0.2, WARM], [1.7, 0.05, 0.25, [1, 0.5, 0.2]]],
  // coolsun
  5: [[0, 0.28, 0.7, COOL], [0, 0.06, 1, [0.9, 0.95, 1]], [0.5, 0.04, 0.3, [0.5, 0.8, 1]], [1.1, 0.07, 0.2, [0.4, 1, 0.9]], [1.7, 0.05, 0.25, COOL]],
  // goldenspotlight, bluespotlight, redspotlight
  6: [[0, 0.2, 0.35, GOLD], [0, 0.09, 1, GOLD], [1, 0.04, 0.2, GOLD]],
  7: [[0, 0.2, 0.35, BLUE], [0, 0.09, 1, BLUE], [1, 0.04, 0.2, BLUE]],
  8: [[0, 0.2, 0.35, RED], [0, 0.09, 1, RED], [1, 0.04, 0.2, RED]],
  // genericlensflare1 to 3
  9: [[0, 0.1, 0.7], [0.4, 0.03, 0.3], [0.8, 0.05, 0.3], [1.2, 0.03, 0.3], [1.6, 0.07, 0.2]],
  10: [[0, 0.14, 0.8], [0.3, 0.06, 0.25], [0.9, 0.02, 0.4], [1.5, 0.1, 0.15], [2.2, 0.05, 0.2]],
  11: [[0, 0.08, 0.9], [0.2, 0.02, 0.5], [0.5, 0.04, 0.35], [1, 0.12, 0.12], [1.25, 0.03, 0.4], [1.9, 0.06, 0.25]],
};

/* The rings of a flare of a type in a colour ([r, g, b]): { k, size, alpha, rgb } each; a
   type without a look of its own has that of type 1. */
export function flareRings(type, rgb) {
  return (RINGS[type] || RINGS[1]).map(([k, size, alpha, tint]) => ({
    k, size, alpha, rgb: tint ? rgb.map((c, i) => Math.round(c * tint[i])) : rgb.slice(),
  }));
}

export class LensFlares {
  constructor(player, parent) {
    this.player = player;
    this.enabled = true;
    this.canvas = document.createElement('canvas');
    this.canvas.className = 'fhplayer_lensflares';
    this.canvas.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none;display:none;';
    parent.appendChild(this.canvas);
    this.drawn = 0;
  }

  setEnabled(on) { this.enabled = !!on; }

  update(view) {
    const player = this.player;
    const flares = player.mediaLayer ? player.mediaLayer.flares.filter((f) => f.type > 0) : [];
    const { w, h, rot } = view;
    const place = view.project || ((v) => (v[2] < 0 ? { x: ((v[0] / -v[2]) / (player.camera._tans().tanH) + 1) * 0.5 * w, y: (1 - (v[1] / -v[2]) / player.camera._tans().tanV) * 0.5 * h } : null));
    const shown = [];
    if (this.enabled) {
      for (const f of flares) {
        const s = place(apply3(rot, dirFromPanTilt(f.pan, f.tilt)));
        if (s && s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h) shown.push({ f, s });
      }
    }
    this.drawn = shown.length;
    if (!shown.length) { this.canvas.style.display = 'none'; return; }
    const c = this.canvas;
    if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
    c.style.display = 'block';
    const ctx = c.getContext('2d');
    ctx.clearRect(0, 0, w, h);
    for (const { f, s } of shown) {
      const rgb = readColor(f.color, [255, 255, 255]);
      const cx = w / 2, cy = h / 2;
      // Closeness of the source to the centre, 1 at the centre and 0 at the corners.
      const near = Math.max(0, 1 - Math.hypot(s.x - cx, s.y - cy) / Math.hypot(cx, cy));
      for (const { k, size, alpha, rgb: c } of flareRings(f.type, rgb)) {
        const x = s.x + (cx - s.x) * k, y = s.y + (cy - s.y) * k;
        const r = size * h;
        const g = ctx.createRadialGradient(x, y, 0, x, y, r);
        g.addColorStop(0, 'rgba(' + c.join(',') + ',' + (alpha * f.alpha).toFixed(3) + ')');
        g.addColorStop(1, 'rgba(' + c.join(',') + ',0)');
        ctx.fillStyle = g;
        ctx.beginPath();
        ctx.arc(x, y, r, 0, Math.PI * 2);
        ctx.fill();
      }
      const blind = f.blinding;
      if (blind > 0) {
        ctx.fillStyle = 'rgba(255,255,255,' + Math.min(1, blind * near * near).toFixed(3) + ')';
        ctx.fillRect(0, 0, w, h);
      }
    }
  }
}
