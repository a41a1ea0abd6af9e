/* The hotspots of the current node on screen. Point hotspots are the skin's objects when the
   skin has hotspot templates; otherwise the player draws them itself: the hotspot's custom
   image at its size (a 3D one as a plane at its distance, so it grows with zoom) or a plain
   marker, with the title in a text box of the document's label style while the pointer is
   over it. Polygon hotspots are drawn here in both cases, in the node's polygon style. */

import { apply3, dirFromPanTilt, projectView, panTiltFromDir, normalizePan, D2R } from './geometry.js';
import { tourAddress } from './nodeimages.js';
import { textOf } from './pagetext.js';

const SVGNS = 'http://www.w3.org/2000/svg';
// Gap between a hotspot and its text box below it.
const LABEL_GAP = 4;
// A 3D image with a corner nearer than this (in its own pixel units) is not drawn: the
// plane would reach behind the viewer.
const PLANE_NEAR = 1;
// How fast the view turns to a hotspot that took the focus (degrees a 60 Hz frame).
const FOCUS_SPEED = 4;

// What each kind of hotspot is called where nothing else names it.
const KIND_NAMES = { node: 'Go to another view', url: 'Link', info: 'Information', image: 'Picture', video: 'Video', pdf: 'Document' };

/* The name of a hotspot for assistive technology, never empty: its title's text; where that
   says nothing, a link to a node by the node's title, a link to the web by its address's host,
   else its description or what kind of hotspot it is. The kind (node, url, info, image, video,
   pdf) is the skin template's where the skin says it (see the skin generator), else the link's. */
export function hotspotName(player, h, kind = '') {
  const own = textOf(h.title || '').trim();
  if (own) return own;
  const url = String(h.url || '').trim();
  const node = /^\{(.*)\}$/.exec(url);
  const link = kind || (node ? 'node' : /^[a-z][a-z0-9+.-]*:/i.test(url) ? 'url' : '');
  if (link === 'node' && node) {
    if (node[1] === '$(goback)' || node[1] === '$goback') return player._('Back');
    const title = textOf(player._(player.getNodeTitle(node[1]))).trim();
    if (title) return title;
  }
  if (link === 'url') {
    try {
      const host = new URL(url).hostname;
      if (host) return host;
    } catch (e) {
      // Named by its kind below.
    }
  }
  const description = textOf(h.description || '').trim();
  if (description) return description;
  return player._(KIND_NAMES[link] || 'Hotspot');
}

function rgba(c, a) {
  return 'rgba(' + c[0] + ',' + c[1] + ',' + c[2] + ',' + a + ')';
}

/* Address of an image the tour document names, relative to the tour (base), with the tour's
   query; null where tourAddress refuses it. */
export function tourImageUrl(base, name, query = '', page = globalThis.document ? document.baseURI : undefined) {
  const out = tourAddress(name, base, page);
  if (!out || !query) return out;
  return out + (out.indexOf('?') >= 0 ? '&' : '?') + query;
}

/* Inline style of the hotspot text box for the document's label settings: a fixed width, a
   fixed height or (height 0) one that follows the text. */
export function labelStyle(label) {
  return {
    width: label.width + 'px',
    height: label.height > 0 ? label.height + 'px' : 'auto',
    color: rgba(label.textColor, label.textAlpha),
    background: label.background ? rgba(label.backgroundColor, label.backgroundAlpha) : 'transparent',
    border: label.border ? '1px solid ' + rgba(label.borderColor, label.borderAlpha) : 'none',
    borderRadius: label.borderRadius + 'px',
    whiteSpace: label.wordWrap ? 'pre-line' : 'nowrap',
  };
}

/* A screen coordinate for the hotspot's translation: whole device pixels for sharp hotspots,
   hundredths of a pixel for the document's smooth movement. */
export function placeCoord(v, smooth, dpr = 1) {
  return smooth ? v.toFixed(2) : String(Math.round(v * dpr) / dpr);
}

/* CSS matrix3d drawing an element of iw x ih pixels (origin at its top-left corner) as a
   plane facing the viewer at dist pixels along the view-space direction a (unit), with its
   right and up axes r and e (view space), seen through a rectilinear view of focal length f
   (pixels), relative to the screen point (cx, cy) from the view centre. Null when a corner
   is behind the viewer. Also gives the plane's lowest point below (cx, cy). */
export function planeMatrix(a, r, e, dist, iw, ih, f, cx, cy) {
  // The plane's top-left corner; a point (u, v) of the element is c + u r - v e.
  const c = [0, 1, 2].map((i) => a[i] * dist - r[i] * iw / 2 + e[i] * ih / 2);
  let bottom = -Infinity;
  for (const [u, v] of [[0, 0], [iw, 0], [0, ih], [iw, ih]]) {
    const z = -(c[2] + u * r[2] - v * e[2]);
    if (!(z > PLANE_NEAR)) return null;
    bottom = Math.max(bottom, -f * (c[1] + u * r[1] - v * e[1]) / z - cy);
  }
  // Screen offset from (cx, cy): x = (f p0 - cx z) / z, y = (-f p1 - cy z) / z with
  // z = -p2, all affine in (u, v): the columns of the matrix.
  const col = (p) => [f * p[0] + cx * p[2], -f * p[1] + cy * p[2], -p[2]];
  const cu = col(r), cv = col([-e[0], -e[1], -e[2]]), c0 = col(c);
  const k = c0[2];
  const m = [cu[0] / k, cu[1] / k, 0, cu[2] / k, cv[0] / k, cv[1] / k, 0, cv[2] / k, 0, 0, 1, 0, c0[0] / k, c0[1] / k, 0, 1];
  return { css: 'matrix3d(' + m.map((x) => +x.toPrecision(9)).join(',') + ')', bottom };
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

/* Keeps el from scrolling: a clipping box never scrolls, yet the browser scrolls one that
   only hides its overflow to bring a focused child into view, which would carry every
   hotspot off its spot while the panorama stays. Where `clip` is unknown the scroll is
   undone. */
export function noScroll(el) {
  el.style.overflow = 'hidden';
  el.style.overflow = 'clip';
  el.addEventListener('scroll', () => { el.scrollLeft = 0; el.scrollTop = 0; });
}

/* The node's point hotspot within maxDeg of a panorama direction, or a polygon holding it. */
export function hotspotAt(node, d, maxDeg) {
  if (!node) return null;
  const { pan, tilt } = panTiltFromDir(d);
  let best = null, bestAng = maxDeg * D2R;
  const len = Math.hypot(d[0], d[1], d[2]) || 1;
  for (const h of node.hotspots.points) {
    const q = dirFromPanTilt(h.pan, h.tilt);
    const ang = Math.acos(Math.max(-1, Math.min(1, (q[0] * d[0] + q[1] * d[1] + q[2] * d[2]) / len)));
    if (ang < bestAng) { bestAng = ang; best = h; }
  }
  if (best) return best;
  for (const poly of node.hotspots.polys) {
    const v = poly.vertices;
    let inside = false;
    for (let i = 0, j = v.length - 1; i < v.length; j = i++) {
      const xi = pan + normalizePan(v[i].pan - pan), xj = pan + normalizePan(v[j].pan - pan);
      const yi = v[i].tilt, yj = v[j].tilt;
      if ((yi > tilt) !== (yj > tilt) && pan < (xj - xi) * (tilt - yi) / (yj - yi) + xi) inside = !inside;
    }
    if (inside) return poly;
  }
  return null;
}

/* The direction a polygon's corners gather around, to turn the view to it; null for none. */
export function polygonCentre(poly) {
  const v = poly.vertices || [];
  if (!v.length) return null;
  const sum = [0, 0, 0];
  for (const x of v) {
    const d = dirFromPanTilt(x.pan, x.tilt);
    sum[0] += d[0]; sum[1] += d[1]; sum[2] += d[2];
  }
  if (Math.hypot(sum[0], sum[1], sum[2]) < 1e-9) return { pan: v[0].pan, tilt: v[0].tilt };
  return panTiltFromDir(sum);
}

export class HotspotLayer {
  constructor(player, parent) {
    this.player = player;
    this.el = document.createElement('div');
    this.el.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;overflow:hidden;pointer-events:none;';
    noScroll(this.el);
    this.svg = document.createElementNS(SVGNS, 'svg');
    this.svg.setAttribute('style', 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none;overflow:visible;');
    this.el.appendChild(this.svg);
    parent.appendChild(this.el);
    // A hotspot that takes the focus (Tab) while it is off the view turns the view to it; so
    // does one while the view still turns to another, which would carry it off.
    this.el.addEventListener('focusin', (e) => {
      const p = this.points.find((x) => x.wrapper.contains(e.target));
      if (p && !player._quietFocus && (!this._onView(p) || player.camera.anim)) player.moveTo(p.h.pan, p.h.tilt, undefined, FOCUS_SPEED);
      const q = this.polys.find((x) => x.el === e.target);
      if (q && !player._quietFocus) {
        const c = polygonCentre(q.poly);
        if (c && (!this._polyOnView(q) || player.camera.anim)) player.moveTo(c.pan, c.tilt, undefined, FOCUS_SPEED);
      }
    });
    this.points = [];
    this.polys = [];
    this.hoverPoly = null;
    // The container captures the pointer while a button is down, so a double click is aimed at
    // it rather than at the polygon: the polygon is the one under the pointer.
    player.container.addEventListener('dblclick', (e) => {
      if (player.input._dragDistance > 5) return;
      const under = [e.target];
      if (document.elementsFromPoint) under.push(...document.elementsFromPoint(e.clientX, e.clientY));
      const hit = this.polys.find((p) => under.includes(p.el));
      if (hit) player.triggerEvent('hsproxydblclick', { id: hit.poly.id, url: hit.poly.url });
    });
  }

  clear() {
    for (const p of this.points) {
      p.wrapper.remove();
      // The skin hotspot's text and label updates would otherwise run on every later node.
      this.player._releaseListeners(p.listeners);
    }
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
      const p = { h, wrapper, inst };
      if (useSkin) {
        const made = player._ownListeners(() => skin.addSkinHotspot(h));
        inst = p.inst = made.value;
        p.listeners = made.listeners;
        if (inst && inst.__div) wrapper.appendChild(inst.__div);
      }
      if (!inst || !inst.__div) this._drawOwn(p, node.hotspots.label);
      else this._nameControls(p);
      if (this._leadsNowhere(h)) {
        // A link to a node the tour lacks does nothing: assistive technology says so.
        for (const e of [wrapper, ...wrapper.querySelectorAll('*')])
          if (e.getAttribute('role') === 'button' || e.hasAttribute('tabindex') || e.hasAttribute('aria-label')) e.setAttribute('aria-disabled', 'true');
      }
      this.el.appendChild(wrapper);
      this.points.push(p);
    }
    this.smooth = !!node.hotspots.smoothMovement;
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
      const open = () => {
        player.triggerEvent('hsproxyclick', { id: poly.id, url: poly.url });
        player._hotspotClicked(poly);
      };
      el.addEventListener('click', () => {
        if (player.input._dragDistance > 5) return;
        open();
      });
      // A polygon is a button too: named by its title, reached by Tab, pressed by Enter or Space,
      // its focus shown as its outline (see update).
      const q = { poly, el, focused: false };
      el.setAttribute('role', 'button');
      el.setAttribute('tabindex', '0');
      el.setAttribute('aria-label', hotspotName(player, poly));
      el.style.outline = 'none';
      el.addEventListener('keydown', (ev) => {
        if (ev.key !== 'Enter' && ev.key !== ' ') return;
        ev.preventDefault();
        ev.stopPropagation();
        open();
      });
      el.addEventListener('focus', () => { q.focused = true; player.invalidate(); });
      el.addEventListener('blur', () => { q.focused = false; player.invalidate(); });
      if (this._leadsNowhere(poly)) el.setAttribute('aria-disabled', 'true');
      this.svg.appendChild(el);
      this.polys.push(q);
    }
  }

  /* A control of a skin's hotspot that its template left without a name is named after the hotspot. */
  _nameControls(p) {
    for (const e of [p.wrapper, ...p.wrapper.querySelectorAll('*')]) {
      const control = e.getAttribute('role') === 'button' || (e.hasAttribute('tabindex') && e.tabIndex >= 0);
      if (control && !(e.getAttribute('aria-label') || '').trim() && !e.hasAttribute('aria-labelledby') && !e.textContent.trim())
        e.setAttribute('aria-label', hotspotName(this.player, p.h));
    }
  }

  /* Whether the hotspot links to a node that the tour does not have. */
  _leadsNowhere(h) {
    const m = /^\{(.*)\}$/.exec(String(h.url || '').trim());
    const tour = this.player.tour;
    return !!(m && tour && m[1] !== '' && m[1] !== '$(goback)' && m[1] !== '$goback' && !tour.nodeById.has(m[1]));
  }

  /* Moves a point hotspot of the node to a new pan or tilt (coord); false when there is no
     such hotspot or it is already there. */
  setPosition(id, coord, value) {
    const p = this.points.find((x) => x.h.id === id);
    if (!p || !Number.isFinite(value) || p.h[coord] === value) return false;
    p.h[coord] = value;
    return true;
  }

  /* A hotspot behind the viewer or far off the view stays in the Tab order and the
     accessibility tree, unseen and out of the pointer's way, so that a keyboard or
     screen-reader visitor learns of it in any direction and focusing it turns the view (see
     the focusin listener). It lies above and left of the layer, where no focus can scroll. */
  _park(p) {
    p.parked = true;
    p.wrapper.style.opacity = '0';
    p.wrapper.style.pointerEvents = 'none';
    p.wrapper.style.transform = 'translate(-10000px,-10000px)';
  }

  /* Whether the hotspot's spot is on the view as last drawn. */
  /* Whether some of the polygon is drawn in the view (as the last frame placed it). */
  _polyOnView(q) {
    return !!q.onView && q.el.style.display !== 'none';
  }

  _onView(p) {
    const s = p.screen;
    if (!s || p.parked) return false;
    const { w, h } = this.player._size();
    return s.x >= 0 && s.y >= 0 && s.x <= w && s.y <= h;
  }

  /* The player's own look of a point hotspot: its custom image or the plain marker, and the
     text box with its title. */
  _drawOwn(p, labelSettings) {
    const player = this.player, h = p.h;
    const body = document.createElement('div');
    body.className = 'fhplayer_hotspot';
    body.setAttribute('data-fh-hotspot', h.id);
    const marker = () => {
      body.style.cssText = 'position:absolute;left:-11px;top:-11px;width:18px;height:18px;border-radius:50%;' +
        'border:2px solid #fff;background:rgba(255,255,255,0.35);box-shadow:0 0 3px rgba(0,0,0,0.8);cursor:pointer;';
      p.image = null;
      p.half = 11;
    };
    const src = h.customimage ? tourImageUrl(player.basePath, h.customimage, player.query) : null;
    const iw = h.customimagewidth, ih = h.customimageheight;
    if (src && iw > 0 && ih > 0) {
      const img = document.createElement('img');
      img.alt = '';
      img.draggable = false;
      img.style.cssText = 'display:block;width:100%;height:100%;pointer-events:none;';
      // An image that does not load leaves the plain marker, so the hotspot stays reachable.
      img.addEventListener('error', () => { img.remove(); marker(); player.invalidate(); });
      img.src = src;
      body.appendChild(img);
      body.style.cssText = 'position:absolute;width:' + iw + 'px;height:' + ih + 'px;cursor:pointer;user-select:none;' +
        (h.use3D && h.distance3D > 0 ? 'left:0;top:0;transform-origin:0 0;' : 'left:' + (-iw / 2) + 'px;top:' + (-ih / 2) + 'px;');
      p.image = { iw, ih, use3D: h.use3D && h.distance3D > 0, dist: h.distance3D };
      p.half = ih / 2;
    } else {
      marker();
    }
    const text = String(h.title || '');
    // The marker is a button named by the title's text, reached by Tab, pressed by Enter or Space.
    body.setAttribute('role', 'button');
    body.setAttribute('tabindex', '0');
    body.setAttribute('aria-label', hotspotName(player, h));
    body.addEventListener('keydown', (ev) => {
      if (ev.key !== 'Enter' && ev.key !== ' ') return;
      ev.preventDefault();
      ev.stopPropagation();
      player._hotspotClicked(h);
    });
    if (labelSettings.enabled && text !== '') {
      const label = document.createElement('div');
      label.className = 'fhplayer_hotspot_label';
      // The player's own text box shows the title as plain text.
      label.textContent = text;
      label.style.cssText = 'position:absolute;display:none;box-sizing:border-box;padding:2px 4px;overflow:hidden;' +
        'text-align:center;font:13px/1.3 sans-serif;pointer-events:none;';
      Object.assign(label.style, labelStyle(labelSettings));
      label.style.left = (-labelSettings.width / 2) + 'px';
      p.label = label;
      p.wrapper.appendChild(label);
    } else if (text !== '') {
      body.title = textOf(text);
    }
    body.addEventListener('click', (ev) => { ev.stopPropagation(); player._hotspotClicked(h); });
    body.addEventListener('mouseenter', () => {
      if (p.label) p.label.style.display = '';
      player.setActiveHotspot(h);
    });
    body.addEventListener('mouseleave', () => {
      if (p.label) p.label.style.display = 'none';
      player.setActiveHotspot(null);
    });
    p.body = body;
    p.wrapper.appendChild(body);
  }

  /* A 3D image's look for this view: its plane through the rectilinear view, or (other
     projections) its size at the scale the projection has there. False when it cannot be
     drawn. */
  _placePlane(p, rot, v, s, w, h, focal, project) {
    const img = p.image;
    const d = dirFromPanTilt(p.h.pan, p.h.tilt);
    // Upright on the panorama: its right axis is horizontal, also at the poles.
    const flat = dirFromPanTilt(p.h.pan, 0);
    const right = [-flat[2], 0, flat[0]];
    const up = [right[1] * d[2] - right[2] * d[1], right[2] * d[0] - right[0] * d[2], right[0] * d[1] - right[1] * d[0]];
    const r = apply3(rot, right), e = apply3(rot, up);
    let bottom;
    if (!project) {
      const m = planeMatrix(v, r, e, img.dist, img.iw, img.ih, focal, s.x - w / 2, s.y - h / 2);
      if (!m) return false;
      p.body.style.transform = m.css;
      bottom = m.bottom;
    } else {
      const step = img.dist * 0.01;
      const q = project([v[0] * img.dist + r[0] * step, v[1] * img.dist + r[1] * step, v[2] * img.dist + r[2] * step]);
      if (!q) return false;
      const k = Math.hypot(q.x - s.x, q.y - s.y) / step;
      p.body.style.transform = 'scale(' + k.toFixed(4) + ') translate(' + (-img.iw / 2) + 'px,' + (-img.ih / 2) + 'px)';
      bottom = k * img.ih / 2;
    }
    if (p.label) p.label.style.top = (bottom + LABEL_GAP).toFixed(1) + 'px';
    return true;
  }

  /* project (view-space direction to screen point or null) is given for projections other
     than rectilinear. */
  update(rot, w, h, tanH, tanV, project = null) {
    const player = this.player;
    const focal = (h / 2) / tanV;
    const dpr = window.devicePixelRatio || 1;
    for (const p of this.points) {
      const v = apply3(rot, dirFromPanTilt(p.h.pan, p.h.tilt));
      const s = project ? project(v) : projectView(v, w, h, tanH, tanV);
      p.screen = s;
      if (!s || s.x < -2000 || s.y < -2000 || s.x > w + 2000 || s.y > h + 2000) {
        this._park(p);
        continue;
      }
      const x = placeCoord(s.x, this.smooth, dpr), y = placeCoord(s.y, this.smooth, dpr);
      if (p.image && p.image.use3D && !this._placePlane(p, rot, v, { x: Number(x), y: Number(y) }, w, h, focal, project)) {
        this._park(p);
        continue;
      }
      if (p.label && !(p.image && p.image.use3D)) p.label.style.top = (p.half + LABEL_GAP) + 'px';
      if (p.parked) {
        p.parked = false;
        p.wrapper.style.opacity = '';
        p.wrapper.style.pointerEvents = 'auto';
      }
      let t = 'translate(' + x + 'px,' + y + 'px)';
      if (p.inst && p.inst.fhUse3d && p.inst.fh3dDistance > 0) t += ' scale(' + (focal / p.inst.fh3dDistance).toFixed(4) + ')';
      p.wrapper.style.transform = t;
    }
    const style = player.polys.style();
    const mode = player.getPolygonMode();
    for (const p of this.polys) {
      const poly = p.poly;
      if (mode === -1 || poly.vertices.length < 3) { p.el.style.display = 'none'; continue; }
      const dirs = poly.vertices.map((vx) => dirFromPanTilt(vx.pan, vx.tilt));
      let pts = [];
      for (let i = 0; i < dirs.length; i++) pts.push(...arc(dirs[i], dirs[(i + 1) % dirs.length], 8));
      const screen = project ? pts.map((d) => project(apply3(rot, d))) : null;
      pts = project ? pts : clipNear(pts.map((d) => apply3(rot, d)));
      // Out of view it keeps its place in the Tab order, with nothing to draw.
      p.el.style.display = '';
      if (pts.length < 3 || (screen && screen.some((q) => !q))) { p.el.setAttribute('points', ''); p.onView = false; continue; }
      p.onView = true;
      p.el.setAttribute('points', (screen || pts.map((v) => ({
        x: ((v[0] / -v[2]) / tanH + 1) * 0.5 * w,
        y: (1 - (v[1] / -v[2]) / tanV) * 0.5 * h,
      }))).map((q) => q.x.toFixed(1) + ',' + q.y.toFixed(1)).join(' '));
      const shown = mode === 1 || (mode === 2 && this.hoverPoly === poly) || (mode === 3 && this.hoverPoly !== null) ||
        player.polys.shown.has(poly.id);
      const colors = player.polys.colors.get(poly.id) || {};
      const bg = colors.bg || poly.backgroundColor || style.backgroundColor;
      const bga = colors.bgAlpha ?? (poly.backgroundAlpha ?? style.backgroundAlpha);
      const bc = colors.border || poly.borderColor || style.borderColor;
      const bca = colors.borderAlpha ?? (poly.borderAlpha ?? style.borderAlpha);
      p.el.style.fill = shown ? rgba(bg, bga) : 'rgba(0,0,0,0)';
      if (p.focused) {
        // The focus shows as the polygon's outline, whatever the mode shows of it.
        p.el.style.stroke = rgba(bc, Math.max(bca, 0.9));
        p.el.style.strokeWidth = '3px';
        p.el.style.strokeDasharray = '6 3';
      } else {
        p.el.style.stroke = shown ? rgba(bc, bca) : 'none';
        p.el.style.strokeWidth = '1px';
        p.el.style.strokeDasharray = '';
      }
      p.el.style.fillRule = 'evenodd';
      // Colour changes of changePolyHotspotColor and of the polygon mode fade in.
      p.el.style.transition = 'fill 0.3s, stroke 0.3s';
      p.el.style.pointerEvents = 'all';
    }
  }
}
