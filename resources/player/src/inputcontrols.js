/* Input controls of the player: mouse and touch drags (and pinches), the wheel, the keys and
   clicks on the panorama, turned into what the visitor asks of the camera. It holds what the
   pointers and keys do now; the view itself is the camera's. */

// The tour on the page that was pressed or focused last (see _ownsKeys).
let keyOwner = null;

/* Whether an element is on screen: rendered, visible and not transparent. */
function shown(e) {
  if (e.checkVisibility) return e.checkVisibility({ visibilityProperty: true, opacityProperty: true }) && e.getClientRects().length > 0;
  return e.getClientRects().length > 0;
}

export class InputControls {
  constructor(player) {
    this.player = player;
    this.pointers = new Map();
    // Fingers that came down on a hotspot: a tap there is the hotspot's, but with a second
    // finger they make a pinch.
    this.aside = new Map();
    this.keys = new Set();
    this.drag = null;
    this.pinch = null;
    this.mouse = { x: 0, y: 0 };
    this._dragDistance = 0;
    this._downTarget = null;
    this._touchSeen = false;
  }

  /* Whether a pointer drags the view. */
  dragging() { return !!this.drag; }

  /* Whether the visitor holds the view: a drag, or keys down. */
  holding() { return !!this.drag || this.keys.size > 0; }

  /* What held input asks of the camera each frame: the joystick drag turning the view, the
     held keys turning and zooming it. */
  _stepInput(dt) {
    const player = this.player, cam = player.camera, control = player.node.control;
    if (this.drag && this.drag.joystick) {
      const d = this.drag;
      const k = control.sensitivity * 0.02 * cam._vfov() / 90;
      cam.turn(-(d.x - d.x0) * k * dt * 6, -(d.y - d.y0) * k * dt * 6);
    }
    if (this.keys.size && !control.lockedkeyboard) {
      const rate = cam._vfov() * 0.8 * control.sensitivity / 8;
      if (this.keys.has('ArrowLeft')) cam.turn(rate * dt, 0);
      if (this.keys.has('ArrowRight')) cam.turn(-rate * dt, 0);
      if (this.keys.has('ArrowUp')) cam.turn(0, rate * dt);
      if (this.keys.has('ArrowDown')) cam.turn(0, -rate * dt);
      if (!control.lockedkeyboardzoom) {
        if (this.keys.has('+') || this.keys.has('=') || this.keys.has('Shift')) cam._zoomBy(Math.pow(1.6, -dt));
        if (this.keys.has('-') || this.keys.has('Control')) cam._zoomBy(Math.pow(1.6, dt));
      }
      cam.activity();
    }
  }

  /* Whether a key pressed on t turns this tour: t is in the tour; or nothing has the focus
     and this tour was used last, or (none was) fills the window, as an exported tour page does.
     Other keys are the page's: it scrolls, and another tour on it stays. */
  _ownsKeys(t) {
    const body = document.body, root = document.documentElement;
    if (t && t !== body && t !== root && t !== document) return this.player.container.contains(t);
    if (keyOwner) return keyOwner === this;
    const r = this.player.container.getBoundingClientRect();
    return r.width >= window.innerWidth * 0.9 && r.height >= window.innerHeight * 0.9;
  }

  /* The skin's menu that the arrow keys move in: the one holding the focus, else one on
     screen; null when none is open. */
  _openMenu(t) {
    const skin = this.player.divSkin;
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

  _moveToEnd(menu, last) {
    const items = this._menuItems(menu);
    if (items.length) items[last ? items.length - 1 : 0].focus();
  }

  _isNavTarget(t) {
    return t === this.player.canvas || t === this.player.viewer || t === this.player.container || t === this.player.divSkin ||
      t === this.player.hotspotLayer.el || t === this.player.hotspotLayer.svg || (t && t.getAttribute && t.getAttribute('data-fh-poly') !== null);
  }

  /* Whether t is an element of the skin that takes the pointer, rather than the panorama. */
  _overSkinPanel(t) {
    return !!t && t !== this.player.divSkin && !this._isNavTarget(t) && !!this.player.divSkin && this.player.divSkin.contains(t);
  }

  _attachInput() {
    const c = this.player.container, cam = this.player.camera;
    const activity = () => cam.activity();
    c.addEventListener('pointerdown', (e) => {
      if (!this.player.node) return;
      const onHotspot = e.pointerType === 'touch' && !this._isNavTarget(e.target) && this.player.hotspotLayer.el.contains(e.target);
      if (onHotspot && this.pointers.size + this.aside.size === 0) {
        this.aside.set(e.pointerId, { x: e.clientX, y: e.clientY });
        return;
      }
      if (!onHotspot && !this._isNavTarget(e.target)) return;
      // A second finger: the one waiting on a hotspot joins it in a pinch.
      for (const [id, at] of this.aside) {
        this.pointers.set(id, at);
        try { c.setPointerCapture(id); } catch (err) { /* pointer already gone */ }
      }
      this.aside.clear();
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      if (this.player.node.control.lockedmouse && e.pointerType === 'mouse') return;
      this._downTarget = e.target;
      if (e.pointerType === 'touch' && !this._touchSeen) {
        const before = this.player.getHasTouch();
        this._touchSeen = true;
        if (!before) this.player.triggerEvent('hastouch');
      }
      activity();
      cam.halt();
      this.player.pauseAnimation();
      this.pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
      try { c.setPointerCapture(e.pointerId); } catch (err) { /* pointer already gone */ }
      this._startGesture();
    });
    c.addEventListener('pointermove', (e) => {
      const r = c.getBoundingClientRect();
      this.mouse = { x: e.clientX - r.left, y: e.clientY - r.top };
      if (this.player.mediaLayer && this.player.mediaLayer.items.some((m) => m.handcursor) && this.player.node) {
        const d = this.player.camera._unproject(this.mouse.x, this.mouse.y);
        const m = d && this.player.mediaLayer.hit(d);
        this.player.stage.showPointer(!!(m && m.handcursor));
      }
      if (this.aside.has(e.pointerId)) this.aside.set(e.pointerId, { x: e.clientX, y: e.clientY });
      if (!this.pointers.has(e.pointerId)) return;
      activity();
      this.pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
      this._moveGesture(e.timeStamp);
    });
    const up = (e) => {
      this.aside.delete(e.pointerId);
      if (!this.pointers.has(e.pointerId)) return;
      this.pointers.delete(e.pointerId);
      const wasDrag = this.drag;
      if (this.pointers.size === 0) {
        if (wasDrag && !wasDrag.joystick && this.player.node.control.simulatemass && wasDrag.vel &&
            performance.now() - wasDrag.velTime < 80) {
          cam.fling(wasDrag.vel);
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
      if (!this.player.node || this.player.node.control.lockedwheel) return;
      // A wheel over a panel of the skin belongs to the panel (a scroll area scrolls itself).
      if (this._overSkinPanel(e.target)) return;
      e.preventDefault();
      activity();
      cam.stopMove();
      let n = e.deltaY;
      if (e.deltaMode === 1) n /= 3; else if (e.deltaMode === 2) n *= 1; else n /= 100;
      if (this.player.node.control.invertwheel) n = -n;
      const r = c.getBoundingClientRect();
      cam._zoomBy(Math.pow(1.1, n * this.player.node.control.speedwheel), e.clientX - r.left, e.clientY - r.top);
    }, { passive: false });
    c.addEventListener('dblclick', (e) => {
      if (this.player.node && this.player.node.control.dblclickfullscreen && this._isNavTarget(e.target)) this.player.toggleFullscreen();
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
      if (!this.player.node || this.player.node.control.lockedkeyboard || !this._ownsKeys(e.target)) return;
      const t = e.target;
      if (t && (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA' || t.isContentEditable)) return;
      const k = e.key;
      // A focused text of the skin that scrolls takes its arrows, as the browser scrolls it.
      if (k.startsWith('Arrow') && t !== this.player.divSkin && this._overSkinPanel(t) && t.scrollHeight > t.clientHeight &&
        /^(auto|scroll)$/.test(getComputedStyle(t).overflowY)) return;
      // In an open menu of the skin the arrows go from item to item, Home and End to the first
      // and the last.
      const ends = k === 'Home' || k === 'End';
      const menu = k.startsWith('Arrow') || ends ? this._openMenu(t) : null;
      if (menu) {
        e.preventDefault();
        if (ends) this._moveToEnd(menu, k === 'End');
        else this._moveInMenu(menu, t, k === 'ArrowDown' || k === 'ArrowRight' ? 1 : -1);
        return;
      }
      if (['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', '+', '-', '=', 'Shift', 'Control'].includes(k)) {
        if (k.startsWith('Arrow')) e.preventDefault();
        activity();
        cam.stopMove();
        this.keys.add(k);
      }
    });
    document.addEventListener('keyup', (e) => { this.keys.delete(e.key); });
    // Any gesture on the page lets sound play.
    for (const name of ['pointerdown', 'keydown', 'touchend', 'click']) document.addEventListener(name, () => this.player.sound._gesture(name), true);
    document.addEventListener('click', (e) => this.player.transitions._noteClick(e), true);
    c.addEventListener('click', (e) => {
      if (!this.player.node || this._dragDistance > 5 || !this._isNavTarget(e.target)) return;
      // The pointer capture of a drag sends a click on a polygon to the container instead.
      const down = this._downTarget;
      const polyId = down && down.getAttribute && down.getAttribute('data-fh-poly');
      if (polyId !== null && polyId !== undefined && e.target !== down) {
        const poly = this.player.node.hotspots.polys.find((p) => p.id === polyId);
        if (poly) {
          this.player.triggerEvent('hsproxyclick', { id: poly.id, url: poly.url });
          this.player._hotspotClicked(poly);
        }
        return;
      }
      if (!this.player.mediaLayer) return;
      const r = c.getBoundingClientRect();
      const d = this.player.camera._unproject(e.clientX - r.left, e.clientY - r.top);
      const m = d && this.player.mediaLayer.hit(d);
      if (m) this.player.mediaLayer.click(m);
    });
    window.addEventListener('blur', () => this.keys.clear());
  }

  _startGesture() {
    const pts = [...this.pointers.values()];
    const cam = this.player.camera, s = cam.state;
    this.drag = null;
    this.pinch = null;
    if (pts.length === 1) {
      this._dragDistance = 0;
      this.drag = { x0: pts[0].x, y0: pts[0].y, x: pts[0].x, y: pts[0].y, pan0: s.pan, tilt0: s.tilt,
        joystick: !this.player.node.control.invertcontrol, last: null, vel: null, velTime: 0 };
    } else if (pts.length >= 2) {
      const d = Math.hypot(pts[0].x - pts[1].x, pts[0].y - pts[1].y) || 1;
      this.pinch = { d0: d, t0: cam._scale(undefined, s.fov) };
    }
  }

  _moveGesture(time) {
    const pts = [...this.pointers.values()];
    const cam = this.player.camera;
    if (this.pinch && pts.length >= 2) {
      const d = Math.hypot(pts[0].x - pts[1].x, pts[0].y - pts[1].y) || 1;
      cam.pinchTo(this.pinch.t0 * this.pinch.d0 / d);
      this._dragDistance = 100;
      return;
    }
    const d = this.drag;
    if (!d || !pts.length) return;
    d.x = pts[0].x;
    d.y = pts[0].y;
    this._dragDistance = Math.max(this._dragDistance, Math.hypot(d.x - d.x0, d.y - d.y0));
    if (d.joystick) return;
    const { h } = this.player._size();
    const k = (cam._vfov() / h) * this.player.node.control.sensitivity / 8;
    const pan = d.pan0 + (d.x - d.x0) * k;
    const tilt = d.tilt0 + (d.y - d.y0) * k;
    if (d.last) {
      const dtm = Math.max(1, time - d.last.time) / 1000;
      const vp = (pan - d.last.pan) / dtm, vt = (tilt - d.last.tilt) / dtm;
      d.vel = d.vel ? { pan: d.vel.pan * 0.5 + vp * 0.5, tilt: d.vel.tilt * 0.5 + vt * 0.5 } : { pan: vp, tilt: vt };
      d.velTime = performance.now();
    }
    d.last = { pan, tilt, time };
    // With the rubber band the drag keeps its anchor, so pulling back undoes the overshoot.
    const band = this.player.node.control.rubberband;
    const held = cam.dragTo(pan, tilt, band);
    // Keep the drag anchored where the limits stopped it.
    if (!band && held !== tilt) { d.tilt0 += held - tilt; }
  }
}
