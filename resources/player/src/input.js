/* Input controls of the player: mouse and touch drags (and pinches), the wheel, the keys and
   clicks on the panorama, turned into view changes. Methods of the player (see mixin.js). */

// The tour on the page that was pressed or focused last (see _ownsKeys).
let keyOwner = null;

/* Whether an element is on screen: rendered, visible and not transparent. */
function shown(e) {
  if (e.checkVisibility) return e.checkVisibility({ visibilityProperty: true, opacityProperty: true }) && e.getClientRects().length > 0;
  return e.getClientRects().length > 0;
}

export class InputControls {
  /* What held input does to the view state `s` each frame: a flicked view coasting to a stop,
     the joystick drag turning it, the held keys turning and zooming it. */
  _stepInput(s, dt) {
    if (this.velocity && !this.drag) {
      s.pan += this.velocity.pan * dt;
      s.tilt += this.velocity.tilt * dt;
      const decay = Math.pow(0.05, dt);
      this.velocity.pan *= decay;
      this.velocity.tilt *= decay;
      if (Math.abs(this.velocity.pan) < 0.05 && Math.abs(this.velocity.tilt) < 0.05) this.velocity = null;
    }
    if (this.drag && this.drag.joystick) {
      const d = this.drag;
      const k = this.node.control.sensitivity * 0.02 * this._vfov() / 90;
      s.pan -= (d.x - d.x0) * k * dt * 6;
      s.tilt -= (d.y - d.y0) * k * dt * 6;
    }
    if (this.keys.size && !this.node.control.lockedkeyboard) {
      const rate = this._vfov() * 0.8 * this.node.control.sensitivity / 8;
      if (this.keys.has('ArrowLeft')) s.pan += rate * dt;
      if (this.keys.has('ArrowRight')) s.pan -= rate * dt;
      if (this.keys.has('ArrowUp')) s.tilt += rate * dt;
      if (this.keys.has('ArrowDown')) s.tilt -= rate * dt;
      if (!this.node.control.lockedkeyboardzoom) {
        if (this.keys.has('+') || this.keys.has('=') || this.keys.has('Shift')) this._zoomBy(Math.pow(1.6, -dt));
        if (this.keys.has('-') || this.keys.has('Control')) this._zoomBy(Math.pow(1.6, dt));
      }
      this.lastActivity = Date.now();
    }
  }

  /* Whether a key pressed on t turns this tour: t is in the tour; or nothing has the focus
     and this tour was used last, or (none was) fills the window, as an exported tour page does.
     Other keys are the page's: it scrolls, and another tour on it stays. */
  _ownsKeys(t) {
    const body = document.body, root = document.documentElement;
    if (t && t !== body && t !== root && t !== document) return this.container.contains(t);
    if (keyOwner) return keyOwner === this;
    const r = this.container.getBoundingClientRect();
    return r.width >= window.innerWidth * 0.9 && r.height >= window.innerHeight * 0.9;
  }

  /* The skin's menu that the arrow keys move in: the one holding the focus, else one on
     screen; null when none is open. */
  _openMenu(t) {
    const skin = this.divSkin;
    if (!skin) return null;
    const around = t && t.closest ? t.closest('[role="menu"]') : null;
    if (around && skin.contains(around)) return around;
    return [...skin.querySelectorAll('[role="menu"]')].find((m) => shown(m) && this._menuItems(m).length) || null;
  }

  _menuItems(menu) {
    return [...menu.querySelectorAll('[tabindex]')].filter((e) => e.tabIndex >= 0 && shown(e));
  }

  /* Focuses the next (step 1) or previous item of the menu from the focused one, round. */
  _moveInMenu(menu, t, step) {
    const items = this._menuItems(menu);
    if (!items.length) return;
    const at = items.findIndex((i) => i === t || i.contains(t));
    const next = at < 0 ? (step > 0 ? 0 : items.length - 1) : (at + step + items.length) % items.length;
    items[next].focus();
  }

  _isNavTarget(t) {
    return t === this.canvas || t === this.viewer || t === this.container || t === this.divSkin ||
      t === this.hotspotLayer.el || t === this.hotspotLayer.svg || (t && t.getAttribute && t.getAttribute('data-fh-poly') !== null);
  }

  /* Whether t is an element of the skin that takes the pointer, rather than the panorama. */
  _overSkinPanel(t) {
    return !!t && t !== this.divSkin && !this._isNavTarget(t) && !!this.divSkin && this.divSkin.contains(t);
  }

  _attachInput() {
    const c = this.container;
    this.pointers = new Map();
    const activity = () => {
      this.lastActivity = Date.now();
      if (this.autorotate.forced) this.autorotate.forced = false;
    };
    c.addEventListener('pointerdown', (e) => {
      if (!this.node || !this._isNavTarget(e.target)) return;
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      if (this.node.control.lockedmouse && e.pointerType === 'mouse') return;
      this._downTarget = e.target;
      if (e.pointerType === 'touch' && !this._touchSeen) {
        const before = this.getHasTouch();
        this._touchSeen = true;
        if (!before) this.triggerEvent('hastouch');
      }
      activity();
      this.anim = null;
      this.velocity = null;
      this.pauseAnimation();
      this.pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
      try { c.setPointerCapture(e.pointerId); } catch (err) { /* pointer already gone */ }
      this._startGesture();
    });
    c.addEventListener('pointermove', (e) => {
      const r = c.getBoundingClientRect();
      this.mouse = { x: e.clientX - r.left, y: e.clientY - r.top };
      if (this.mediaLayer && this.mediaLayer.items.some((m) => m.handcursor) && this.node) {
        const d = this._unproject(this.mouse.x, this.mouse.y);
        const m = d && this.mediaLayer.hit(d);
        this.canvas.style.cursor = m && m.handcursor ? 'pointer' : '';
      }
      if (!this.pointers.has(e.pointerId)) return;
      activity();
      this.pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
      this._moveGesture(e.timeStamp);
    });
    const up = (e) => {
      if (!this.pointers.has(e.pointerId)) return;
      this.pointers.delete(e.pointerId);
      const wasDrag = this.drag;
      if (this.pointers.size === 0) {
        if (wasDrag && !wasDrag.joystick && this.node.control.simulatemass && wasDrag.vel &&
            performance.now() - wasDrag.velTime < 80) {
          this.velocity = { ...wasDrag.vel };
        }
        this.drag = null;
        this.pinch = null;
      } else {
        this._startGesture();
      }
    };
    c.addEventListener('pointerup', up);
    c.addEventListener('pointercancel', up);
    c.addEventListener('wheel', (e) => {
      if (!this.node || this.node.control.lockedwheel) return;
      // A wheel over a panel of the skin belongs to the panel (a scroll area scrolls itself).
      if (this._overSkinPanel(e.target)) return;
      e.preventDefault();
      activity();
      this.anim = null;
      let n = e.deltaY;
      if (e.deltaMode === 1) n /= 3; else if (e.deltaMode === 2) n *= 1; else n /= 100;
      if (this.node.control.invertwheel) n = -n;
      const r = c.getBoundingClientRect();
      this._zoomBy(Math.pow(1.1, n * this.node.control.speedwheel), e.clientX - r.left, e.clientY - r.top);
    }, { passive: false });
    c.addEventListener('dblclick', (e) => {
      if (this.node && this.node.control.dblclickfullscreen && this._isNavTarget(e.target)) this.toggleFullscreen();
    });
    // The tour a press or the focus went into last takes the keys; one elsewhere on the page
    // gives them back to the page.
    const claim = (e) => {
      if (c.contains(e.target)) keyOwner = this;
      else if (keyOwner === this) keyOwner = null;
    };
    document.addEventListener('pointerdown', claim, true);
    document.addEventListener('focusin', claim, true);
    document.addEventListener('keydown', (e) => {
      if (!this.node || this.node.control.lockedkeyboard || !this._ownsKeys(e.target)) return;
      const t = e.target;
      if (t && (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA' || t.isContentEditable)) return;
      const k = e.key;
      // In an open menu of the skin the arrows go from item to item.
      const menu = k.startsWith('Arrow') ? this._openMenu(t) : null;
      if (menu) {
        e.preventDefault();
        this._moveInMenu(menu, t, k === 'ArrowDown' || k === 'ArrowRight' ? 1 : -1);
        return;
      }
      if (['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', '+', '-', '=', 'Shift', 'Control'].includes(k)) {
        if (k.startsWith('Arrow')) e.preventDefault();
        activity();
        this.anim = null;
        this.keys.add(k);
      }
    });
    document.addEventListener('keyup', (e) => { this.keys.delete(e.key); });
    // Any gesture on the page lets sound play.
    for (const name of ['pointerdown', 'keydown', 'touchend', 'click']) document.addEventListener(name, () => this._gesture(name), true);
    document.addEventListener('click', (e) => this._noteClick(e), true);
    c.addEventListener('click', (e) => {
      if (!this.node || this._dragDistance > 5 || !this._isNavTarget(e.target)) return;
      // The pointer capture of a drag sends a click on a polygon to the container instead.
      const down = this._downTarget;
      const polyId = down && down.getAttribute && down.getAttribute('data-fh-poly');
      if (polyId !== null && polyId !== undefined && e.target !== down) {
        const poly = this.node.hotspots.polys.find((p) => p.id === polyId);
        if (poly) {
          this.triggerEvent('hsproxyclick', { id: poly.id, url: poly.url });
          this._hotspotClicked(poly);
        }
        return;
      }
      if (!this.mediaLayer) return;
      const r = c.getBoundingClientRect();
      const d = this._unproject(e.clientX - r.left, e.clientY - r.top);
      const m = d && this.mediaLayer.hit(d);
      if (m) this.mediaLayer.click(m);
    });
    window.addEventListener('blur', () => this.keys.clear());
  }

  _startGesture() {
    const pts = [...this.pointers.values()];
    const s = this.state;
    this.drag = null;
    this.pinch = null;
    if (pts.length === 1) {
      this._dragDistance = 0;
      this.drag = { x0: pts[0].x, y0: pts[0].y, x: pts[0].x, y: pts[0].y, pan0: s.pan, tilt0: s.tilt,
        joystick: !this.node.control.invertcontrol, last: null, vel: null, velTime: 0 };
    } else if (pts.length >= 2) {
      const d = Math.hypot(pts[0].x - pts[1].x, pts[0].y - pts[1].y) || 1;
      this.pinch = { d0: d, t0: this._scale(undefined, s.fov) };
    }
  }

  _moveGesture(time) {
    const pts = [...this.pointers.values()];
    const s = this.state;
    if (this.pinch && pts.length >= 2) {
      const d = Math.hypot(pts[0].x - pts[1].x, pts[0].y - pts[1].y) || 1;
      s.fov = this._fovOfScale(this.pinch.t0 * this.pinch.d0 / d);
      this._dragDistance = 100;
      return;
    }
    const d = this.drag;
    if (!d || !pts.length) return;
    d.x = pts[0].x;
    d.y = pts[0].y;
    this._dragDistance = Math.max(this._dragDistance, Math.hypot(d.x - d.x0, d.y - d.y0));
    if (d.joystick) return;
    const { h } = this._size();
    const k = (this._vfov() / h) * this.node.control.sensitivity / 8;
    const pan = d.pan0 + (d.x - d.x0) * k;
    const tilt = d.tilt0 + (d.y - d.y0) * k;
    if (d.last) {
      const dtm = Math.max(1, time - d.last.time) / 1000;
      const vp = (pan - d.last.pan) / dtm, vt = (tilt - d.last.tilt) / dtm;
      d.vel = d.vel ? { pan: d.vel.pan * 0.5 + vp * 0.5, tilt: d.vel.tilt * 0.5 + vt * 0.5 } : { pan: vp, tilt: vt };
      d.velTime = performance.now();
    }
    d.last = { pan, tilt, time };
    s.pan = pan;
    s.tilt = tilt;
    // With the rubber band the drag keeps its anchor, so pulling back undoes the overshoot.
    const band = this.node.control.rubberband;
    if (band) this.rubber.pull(this.node, s, this._limited(), this._vfov());
    this._clamp();
    // Keep the drag anchored where the limits stopped it.
    if (!band && s.tilt !== tilt) { d.tilt0 += s.tilt - tilt; }
  }
}
