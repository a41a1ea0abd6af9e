/* Node transitions of the player: the zoom before a change and the effect after it, the
   blend from the picture of the old view into the new node, and the settings a skin gives
   the next change. It moves the view through the camera. */

import { readColor } from './xmlreader.js';
import { dirFromPanTilt, apply3, isProjection, FOV_VERTICAL } from './geometry.js';

// The longest a node change waits for the new node's preview or video before it blends (ms).
const TRANSITION_DELAY_LIMIT = 10000;

export class NodeTransitions {
  constructor(player) {
    this.player = player;
    this.nextTransition = null;
    this._click = null;
    this._transitionRun = null;
    this._overlaySize = null;
    this.overlay = null;
  }

  /* The canvas the old view's picture is laid over the new one in, hidden until a change. The
     player shows it to the page as its overlay; only the transitions change it. */
  mountOverlay(viewer) {
    const ov = document.createElement('canvas');
    ov.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none;display:none;';
    viewer.appendChild(ov);
    this.overlay = ov;
    return ov;
  }

  /* The picture of the view as it is now, laid over it (the player's overlay). */
  _snapshot() {
    const player = this.player, ov = this.overlay;
    const { w, h } = player._size();
    player.stage.draw(performance.now());
    ov.width = player.canvas.width;
    ov.height = player.canvas.height;
    const ctx = ov.getContext('2d');
    ctx.drawImage(player.canvas, 0, 0);
    ov.style.display = 'block';
    ov.style.opacity = '1';
    ov.style.clipPath = 'none';
    ov.style.setProperty('-webkit-mask-image', 'none');
    ov.style.setProperty('mask-image', 'none');
    ov.style.background = 'transparent';
    this._overlaySize = { w, h };
  }

  /* The settings the next node change uses: the present node's, with what setTransition set
     over them. */
  _pendingTransition() {
    const node = this.player.node;
    return { ...(node ? node.transition : {}), ...(this.nextTransition || {}) };
  }

  /* The settings of the node change starting now; what setTransition set is used up. */
  take() {
    const t = this._pendingTransition();
    this.nextTransition = null;
    return t;
  }

  /* The next node change uses `t` (a clip's passage to a clip in another node). */
  useNext(t) { this.nextTransition = t; }

  /* The effect after a change ("zoomout" code) on the new node: puts it in the effect's first
     view and returns what starts the move into the node's own view, or null for none. 1 is
     the old form of 3. */
  _afterEffect(node, t) {
    const player = this.player, cam = player.camera;
    const code = t.zoomout;
    const target = { ...cam.state };
    const speed = t.zoomspeed > 0 ? t.zoomspeed : 2;
    if (code === 1 || code === 2 || code === 3) {
      // Zooming out starts from the narrow "zoomafteroutfov", zooming in from the wide
      // "zoomafterinfov"; unset (-1), they follow "zoomfov" as the output panel fills them.
      const out = code !== 2;
      const set = out ? t.zoomafteroutfov : t.zoomafterinfov;
      cam.jumpTo({ fov: set > 0 ? set : out ? t.zoomfov : t.zoomfov + (node.view.fovMode === FOV_VERTICAL ? 70 : 100) });
      return () => { if (player.node === node) cam.moveTo(target.pan, target.tilt, target.fov, speed); };
    }
    if (code === 4 && !player._reducedMotion()) {
      // Fly in: from the node's fly-in view, as the start node flies in.
      const f = node.view.flyin;
      if (isProjection(f.projection)) cam.setProjection(f.projection);
      cam.jumpTo({ pan: f.pan, tilt: f.tilt, fov: f.fov });
      return () => {
        if (player.node !== node) return;
        cam.moveTo(target.pan, target.tilt, target.fov, speed);
        // The projection settles just before the move ends, so that the move has the last
        // word on the fov (a projection change ending later eases it to its own limit).
        cam.changeProjectionEx(target.projection, Math.max(0.05, cam.moveTime(0.3) * 0.9));
      };
    }
    return null;
  }

  /* A change to another node, after the zoom the transition asks for before it ("zoomin"
     code): towards the clicked hotspot (2, and 1, its old form), into the view's centre (6),
     or turning to the hotspot's pan (7). Without a hotspot each of them zooms into the centre. */
  _leaveTo(id, view, spot) {
    const t = this._pendingTransition();
    // Kept for a change that waits for the zoom: the click is over by then.
    const from = this._changeOrigin(spot);
    const code = t.zoomin;
    const player = this.player, cam = player.camera;
    if (t.enabled && !player.transitionsDisabled && player.renderer && [1, 2, 6, 7].includes(code) && player.tour && player.tour.nodeById.has(id)) {
      const s = cam.state;
      const towards = spot && code !== 6;
      cam.moveTo(towards ? spot.pan : s.pan, towards && code !== 7 ? spot.tilt : s.tilt, Math.min(s.fov, t.zoomfov), t.zoomspeed);
      cam.whenMoved(() => player._openNode(id, view, false, from));
      return;
    }
    player._openNode(id, view, false, from);
  }

  /* What a node change started from: the clicked point hotspot and the click being handled
     (either may be missing); null for a change no click started. */
  _changeOrigin(spot = this.player._zoomSpot) {
    const click = this._click || null;
    if (!spot && !click) return null;
    return { spot: spot && spot.pan !== undefined ? { pan: spot.pan, tilt: spot.tilt } : null, click };
  }

  /* Where on the view (CSS pixels, within it) a change's origin lies: the hotspot where it
     is in front, else the click's pointer; null for none. */
  _clickPoint(from) {
    const player = this.player, cam = player.camera;
    if (!from || !player.node) return null;
    let p = null;
    if (from.spot) {
      const v = cam._view();
      p = cam._placer(v)(apply3(v.rot, dirFromPanTilt(from.spot.pan, from.spot.tilt)));
    }
    if (!p || !Number.isFinite(p.x) || !Number.isFinite(p.y)) p = from.click;
    if (!p) return null;
    const { w, h } = player._size();
    return { x: Math.min(w, Math.max(0, p.x)), y: Math.min(h, Math.max(0, p.y)) };
  }

  /* Notes where a click met the view while its handlers run, so that a node change they
     start knows it. A click without a pointer (keyboard, script) counts at its element's
     middle. */
  _noteClick(e) {
    const r = this.player.container.getBoundingClientRect();
    let x = e.clientX, y = e.clientY;
    if (!e.detail && e.target && e.target.getBoundingClientRect) {
      const b = e.target.getBoundingClientRect();
      x = b.left + b.width / 2;
      y = b.top + b.height / 2;
    }
    const click = this._click = { x: x - r.left, y: y - r.top };
    setTimeout(() => { if (this._click === click) this._click = null; }, 0);
  }

  /* The blend from the picture of the old view (the overlay) into the new node, after the
     delay the transition asks for; `done` runs when it is over. `at` is the point (CSS
     pixels) the irises "from the click position" open from, the middle without it. */
  _runTransition(t, done, at = null) {
    const player = this.player;
    const run = this._transitionRun = {};
    const duration = Math.max(0.05, t.blendtime) * 1000;
    const ov = this.overlay;
    const color = t.blendcolor || [0, 0, 0];
    const type = t.type;
    const dir = type === 'wiperandom' ? ['wipeleftright', 'wiperightleft', 'wipetopbottom', 'wipebottomtop'][Math.floor(Math.random() * 4)] : type;
    const soft = Math.max(0, Number(t.softedge) || 0);
    const { w: W, h: H } = this._overlaySize || player._size();
    const mask = (img) => {
      ov.style.setProperty('-webkit-mask-image', img);
      ov.style.setProperty('mask-image', img);
    };
    // The old view's alpha across an iris edge: the new view is fully in up to `soft` pixels
    // inside the edge and ramps out to the edge itself (where it was never `soft` wide, it
    // starts part-way).
    const inner = (reach) => (soft > 0 ? 1 - Math.min(reach, soft) / soft : reach > 0 ? 0 : 1).toFixed(4);
    const fromClick = (type === 'irisround' || type === 'irisrectangular') && at;
    const cx = fromClick ? at.x : W / 2, cy = fromClick ? at.y : H / 2;
    const axis = (to, c, half) => {
      const a = inner(half), flat = Math.max(half - soft, 0);
      return 'linear-gradient(' + to + ', #000 ' + (c - half) + 'px, rgba(0,0,0,' + a + ') ' + (c - flat) + 'px, rgba(0,0,0,' + a +
        ') ' + (c + flat) + 'px, #000 ' + (c + half) + 'px)';
    };
    const wipe = (to, size, k) => {
      const e = (size + soft) * k;
      return 'linear-gradient(' + to + ', transparent ' + (e - soft) + 'px, #000 ' + e + 'px)';
    };
    // The delay: the old view stays until the new node's preview, or its video, shows (or a
    // while has passed, so a file that never arrives cannot hold the tour).
    const ready = () => {
      if (t.delay === 'previewtrack') return !player.images || player.images.previewReady();
      if (t.delay === 'videopano') return !player.videoPano || player.videoPano.hasFrame || player.videoPano.stopped;
      return true;
    };
    const waitFrom = performance.now();
    let start = null;
    const step = () => {
      if (this._transitionRun !== run) return;
      const now = performance.now();
      if (start === null) {
        if (!ready() && now - waitFrom < TRANSITION_DELAY_LIMIT) { requestAnimationFrame(step); return; }
        start = now;
      }
      const k = Math.min(1, (now - start) / duration);
      switch (dir) {
        case 'diptocolor': {
          // First half fades the old view into the colour, the second half reveals the new one.
          const ctx = ov.getContext('2d');
          if (k < 0.5) {
            ov.style.opacity = '1';
            ctx.fillStyle = 'rgba(' + color.join(',') + ',' + (k * 2 * 0.12).toFixed(3) + ')';
            ctx.fillRect(0, 0, ov.width, ov.height);
          } else {
            ctx.fillStyle = 'rgb(' + color.join(',') + ')';
            ctx.fillRect(0, 0, ov.width, ov.height);
            ov.style.opacity = String(2 - 2 * k);
          }
          break;
        }
        // The new view opens from the centre or the click; the old one keeps what lies outside
        // until the edge has passed the farthest corner.
        case 'irisround': case 'irisroundcenter': {
          const reach = Math.max(Math.hypot(cx, cy), Math.hypot(W - cx, cy), Math.hypot(cx, H - cy), Math.hypot(W - cx, H - cy));
          const r = (reach + soft) * k;
          const a = 'rgba(0,0,0,' + inner(r) + ')';
          mask('radial-gradient(circle at ' + cx + 'px ' + cy + 'px, ' + a + ' 0px, ' + a + ' ' + Math.max(r - soft, 0) + 'px, #000 ' + r + 'px)');
          break;
        }
        case 'irisrectangular': case 'irisrectangularcenter':
          mask(axis('to right', cx, (Math.max(cx, W - cx) + soft) * k) + ', ' + axis('to bottom', cy, (Math.max(cy, H - cy) + soft) * k));
          break;
        case 'wipeleftright': mask(wipe('to right', W, k)); break;
        case 'wiperightleft': mask(wipe('to left', W, k)); break;
        case 'wipetopbottom': mask(wipe('to bottom', H, k)); break;
        case 'wipebottomtop': mask(wipe('to top', H, k)); break;
        default: ov.style.opacity = String(1 - k);
      }
      if (k < 1) { requestAnimationFrame(step); return; }
      ov.style.display = 'none';
      mask('none');
      if (done) done();
    };
    requestAnimationFrame(step);
  }

  setTransition(t) {
    if (!t || typeof t !== 'object') return;
    const types = ['cut', 'crossdissolve', 'diptocolor', 'irisround', 'irisrectangular', 'wipeleftright', 'wiperightleft',
      'wipetopbottom', 'wipebottomtop', 'wiperandom', 'irisroundcenter', 'irisrectangularcenter'];
    const next = {};
    if (t.type !== undefined) next.type = typeof t.type === 'number' ? (types[t.type] || 'crossdissolve') : String(t.type);
    const number = (v) => (v === undefined || v === null || v === '' || !Number.isFinite(Number(v)) ? undefined : Number(v));
    if (number(t.transitiontime) !== undefined) next.blendtime = number(t.transitiontime);
    if (next.type === 'cut') next.blendtime = 0;
    // The zoom effects before and after the change, and the optional members of the longer form.
    if (number(t.before) !== undefined) next.zoomin = Math.round(number(t.before));
    if (number(t.after) !== undefined) next.zoomout = Math.round(number(t.after));
    if (t.waitfortransition !== undefined) next.zoomoutpause = t.waitfortransition === true || t.waitfortransition === 'true' || Number(t.waitfortransition) === 1;
    if (number(t.zoomedfov) > 0) next.zoomfov = number(t.zoomedfov);
    if (number(t.zoomspeed) > 0) next.zoomspeed = number(t.zoomspeed);
    if (number(t.softedge) !== undefined) next.softedge = Math.max(0, Math.round(number(t.softedge)));
    if (typeof t.dipcolor === 'number' && t.dipcolor >= 0) next.blendcolor = [(t.dipcolor >> 16) & 255, (t.dipcolor >> 8) & 255, t.dipcolor & 255];
    else if (typeof t.dipcolor === 'string') next.blendcolor = readColor(t.dipcolor, this._pendingTransition().blendcolor || [0, 0, 0]);
    next.enabled = true;
    this.nextTransition = next;
  }
}
