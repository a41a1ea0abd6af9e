/* The player's signs over the view: the loading sign until the view is complete, and the
   message of a tour that cannot be read. */

// The loading sign: before the first view, and after a node switch whose view is not complete
// within LOADING_DELAY ms.
const LOADING_TEXT = 'Loading the tour\u2026', LOADING_NODE_TEXT = 'Loading the view\u2026', LOADING_DELAY = 600;

export class LoadingSign {
  constructor(player) {
    this.player = player;
    this.el = null;
    this.timer = 0;
  }

  /* A sign that the tour is on its way, until its first view is complete. */
  show(text = LOADING_TEXT) {
    const el = this.el = document.createElement('div');
    el.className = 'fhplayer_loading';
    el.setAttribute('role', 'status');
    // Above the middle, where a hotspot often is; over the hotspots, which it lets the pointer through to.
    el.style.cssText = 'position:absolute;left:0;top:50%;width:100%;margin-top:-96px;text-align:center;color:#fff;' +
      'font:14px sans-serif;pointer-events:none;text-shadow:0 0 3px #000;';
    const ring = document.createElement('div');
    ring.style.cssText = 'width:28px;height:28px;margin:0 auto 8px;border-radius:50%;box-sizing:border-box;' +
      'border:3px solid rgba(255,255,255,0.25);border-top-color:#fff;';
    if (ring.animate) ring.animate([{ transform: 'rotate(0deg)' }, { transform: 'rotate(360deg)' }], { duration: 900, iterations: Infinity });
    el.appendChild(ring);
    el.appendChild(document.createTextNode(text));
    this.player.viewer.appendChild(el);
  }

  hide() {
    clearTimeout(this.timer);
    if (this.el) this.el.remove();
    this.el = null;
  }

  /* After a node switch the sign shows again when the new view is not complete within a
     moment (a slow network), until it is. */
  soon() {
    const player = this.player;
    clearTimeout(this.timer);
    if (!player.renderer || this.el) return;
    const node = player.node;
    this.timer = setTimeout(() => {
      if (player.node === node && !player._imagesReadyFired && !this.el) this.show(LOADING_NODE_TEXT);
    }, LOADING_DELAY);
  }

  /* `cover`: the tour cannot start, so the message also covers the skin, whose controls
     would do nothing. */
  error(text, cover = false) {
    this.hide();
    const msg = document.createElement('div');
    msg.setAttribute('role', 'alert');
    msg.style.cssText = 'position:absolute;left:0;top:45%;width:100%;text-align:center;color:#fff;font:14px sans-serif;';
    msg.textContent = text;
    if (!cover) {
      this.player.viewer.appendChild(msg);
      return;
    }
    const veil = document.createElement('div');
    veil.className = 'fhplayer_error';
    veil.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;background:#000;';
    veil.appendChild(msg);
    this.player.container.appendChild(veil);
  }
}
