/* The hotspots of the current node on screen. Point hotspots are the skin's objects when the
   skin has hotspot templates, otherwise simple markers with the title as tooltip; polygon
   hotspots are drawn here in both cases, in the node's polygon style. */

import { apply3, dirFromPanTilt, projectView } from './geometry.js';

const SVGNS = 'http://www.w3.org/2000/svg';

function rgba(c, a) {
  return 'rgba(' + c[0] + ',' + c[1] + ',' + c[2] + ',' + a + ')';
}

/* Clip a view-space polygon against the plane z = -near, keeping the part in front. */
export function clipNear(pts, near = 0.01) {
  const out = [];
  for (let i = 0; i < pts.length; i++) {
    const a = pts[i], b = pts[(i + 1) % pts.length];
    const ina = a[2] <= -near, inb = b[2] <= -near;
    if (ina) out.push(a);
    if (ina !== inb) {
      const t = (-near - a[2]) / (b[2] - a[2]);
      out.push([a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, -near]);
    }
  }
  return out;
}

/* Points along the great circle between two unit directions, so long polygon edges bend like
   the panorama does. */
function arc(a, b, steps) {
  const out = [];
  for (let i = 0; i < steps; i++) {
    const t = i / steps;
    const v = [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t];
    const l = Math.hypot(v[0], v[1], v[2]) || 1;
    out.push([v[0] / l, v[1] / l, v[2] / l]);
  }
  return out;
}

export class HotspotLayer {
  constructor(player, parent) {
    this.player = player;
    this.el = document.createElement('div');
    this.el.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;overflow:hidden;pointer-events:none;';
    this.svg = document.createElementNS(SVGNS, 'svg');
    this.svg.setAttribute('style', 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none;overflow:visible;');
    this.el.appendChild(this.svg);
    parent.appendChild(this.el);
    this.points = [];
    this.polys = [];
    this.hoverPoly = null;
    // The container captures the pointer while a button is down, so a double click is aimed at
    // it rather than at the polygon: the polygon is the one under the pointer.
    player.container.addEventListener('dblclick', (e) => {
      if (player._dragDistance > 5) return;
      const under = [e.target];
      if (document.elementsFromPoint) under.push(...document.elementsFromPoint(e.clientX, e.clientY));
      const hit = this.polys.find((p) => under.includes(p.el));
      if (hit) player.triggerEvent('hsproxydblclick', { id: hit.poly.id, url: hit.poly.url });
    });
  }

  clear() {
    for (const p of this.points) p.wrapper.remove();
    for (const p of this.polys) p.el.remove();
    this.points = [];
    this.polys = [];
    this.hoverPoly = null;
  }

  build(node, skin) {
    this.clear();
    const player = this.player;
    const useSkin = !!(skin && typeof skin.addSkinHotspot === 'function');
    for (const h of player._pointHotspots(node)) {
      const wrapper = document.createElement('div');
      wrapper.style.cssText = 'position:absolute;left:0;top:0;width:0;height:0;pointer-events:auto;';
      let inst = null;
      if (useSkin) {
        inst = skin.addSkinHotspot(h);
        if (inst && inst.__div) wrapper.appendChild(inst.__div);
      } else {
        const m = document.createElement('div');
        m.className = 'fhplayer_hotspot';
        m.title = h.title;
        m.style.cssText = 'position:absolute;left:-11px;top:-11px;width:18px;height:18px;border-radius:50%;' +
          'border:2px solid #fff;background:rgba(255,255,255,0.35);box-shadow:0 0 3px rgba(0,0,0,0.8);cursor:pointer;';
        m.addEventListener('click', (ev) => { ev.stopPropagation(); player._hotspotClicked(h); });
        m.addEventListener('mouseenter', () => player.setActiveHotspot(h));
        m.addEventListener('mouseleave', () => player.setActiveHotspot(null));
        wrapper.appendChild(m);
      }
      this.el.appendChild(wrapper);
      this.points.push({ h, wrapper, inst });
    }
    const style = node.hotspots.polystyle;
    for (const poly of node.hotspots.polys) {
      const el = document.createElementNS(SVGNS, 'polygon');
      el.setAttribute('data-fh-poly', poly.id);
      el.style.cursor = style.handCursor ? 'pointer' : 'default';
      el.addEventListener('pointerenter', () => {
        this.hoverPoly = poly;
        player.setActiveHotspot(poly);
        player.triggerEvent('hsproxyover', { id: poly.id, url: poly.url });
      });
      el.addEventListener('pointerleave', () => {
        if (this.hoverPoly === poly) this.hoverPoly = null;
        player.setActiveHotspot(null);
        player.triggerEvent('hsproxyout', { id: poly.id, url: poly.url });
      });
      el.addEventListener('click', () => {
        if (player._dragDistance > 5) return;
        player.triggerEvent('hsproxyclick', { id: poly.id, url: poly.url });
        player._hotspotClicked(poly);
      });
      this.svg.appendChild(el);
      this.polys.push({ poly, el });
    }
  }

  /* Moves a point hotspot of the node to a new pan or tilt (coord); false when there is no
     such hotspot or it is already there. */
  setPosition(id, coord, value) {
    const p = this.points.find((x) => x.h.id === id);
    if (!p || !Number.isFinite(value) || p.h[coord] === value) return false;
    p.h[coord] = value;
    return true;
  }

  /* project (view-space direction to screen point or null) is given for projections other
     than rectilinear. */
  update(rot, w, h, tanH, tanV, project = null) {
    const player = this.player;
    const focal = (h / 2) / tanV;
    for (const p of this.points) {
      const v = apply3(rot, dirFromPanTilt(p.h.pan, p.h.tilt));
      const s = project ? project(v) : projectView(v, w, h, tanH, tanV);
      if (!s || s.x < -2000 || s.y < -2000 || s.x > w + 2000 || s.y > h + 2000) {
        p.wrapper.style.display = 'none';
        continue;
      }
      p.wrapper.style.display = '';
      let t = 'translate(' + s.x.toFixed(1) + 'px,' + s.y.toFixed(1) + 'px)';
      if (p.inst && p.inst.fhUse3d && p.inst.fh3dDistance > 0) t += ' scale(' + (focal / p.inst.fh3dDistance).toFixed(4) + ')';
      p.wrapper.style.transform = t;
    }
    const style = player._polyStyle();
    const mode = player.getPolygonMode();
    for (const p of this.polys) {
      const poly = p.poly;
      if (mode === -1 || poly.vertices.length < 3) { p.el.style.display = 'none'; continue; }
      const dirs = poly.vertices.map((vx) => dirFromPanTilt(vx.pan, vx.tilt));
      let pts = [];
      for (let i = 0; i < dirs.length; i++) pts.push(...arc(dirs[i], dirs[(i + 1) % dirs.length], 8));
      const screen = project ? pts.map((d) => project(apply3(rot, d))) : null;
      pts = project ? pts : clipNear(pts.map((d) => apply3(rot, d)));
      if (pts.length < 3 || (screen && screen.some((q) => !q))) { p.el.style.display = 'none'; continue; }
      p.el.style.display = '';
      p.el.setAttribute('points', (screen || pts.map((v) => ({
        x: ((v[0] / -v[2]) / tanH + 1) * 0.5 * w,
        y: (1 - (v[1] / -v[2]) / tanV) * 0.5 * h,
      }))).map((q) => q.x.toFixed(1) + ',' + q.y.toFixed(1)).join(' '));
      const shown = mode === 1 || (mode === 2 && this.hoverPoly === poly) || (mode === 3 && this.hoverPoly !== null) ||
        player._shownPolys.has(poly.id);
      const colors = player._polyColors.get(poly.id) || {};
      const bg = colors.bg || poly.backgroundColor || style.backgroundColor;
      const bga = colors.bgAlpha ?? (poly.backgroundAlpha ?? style.backgroundAlpha);
      const bc = colors.border || poly.borderColor || style.borderColor;
      const bca = colors.borderAlpha ?? (poly.borderAlpha ?? style.borderAlpha);
      p.el.style.fill = shown ? rgba(bg, bga) : 'rgba(0,0,0,0)';
      p.el.style.stroke = shown ? rgba(bc, bca) : 'none';
      p.el.style.strokeWidth = '1px';
      p.el.style.fillRule = 'evenodd';
      // Colour changes of changePolyHotspotColor and of the polygon mode fade in.
      p.el.style.transition = 'fill 0.3s, stroke 0.3s';
      p.el.style.pointerEvents = 'all';
    }
  }
}
