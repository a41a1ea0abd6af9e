/* The panorama's context menu (right click, or the long press where the browser turns one
   into a context-menu event): the tour's own menu links, the projections, full screen, VR
   and the line that names the authoring program, each as the node's "control" element
   switches it on. The menu lives in the player's container, so it also shows in full
   screen. */

import { tourAddress } from './nodeimages.js';

export const ABOUT_TEXT = 'Created with Halvora';
export const FULLSCREEN_TEXT = 'Fullscreen';
export const VR_TEXT = 'VR';
// The projections the view offers, by the codes of the tour document.
export const PROJECTION_ITEMS = [[4, 'Rectilinear'], [9, 'Stereographic'], [12, 'Fisheye']];

const STYLE_ID = 'fhplayer_menu_style';
const STYLE = '.fhplayer_menu{position:absolute;z-index:1000;min-width:160px;max-width:320px;padding:4px 0;' +
  'background:rgba(32,32,32,0.94);color:#fff;font:13px/1.4 sans-serif;border-radius:4px;box-shadow:0 2px 10px rgba(0,0,0,0.5);' +
  'user-select:none;outline:none}' +
  '.fhplayer_menu_item{display:block;box-sizing:border-box;width:100%;padding:4px 14px 4px 24px;margin:0;border:0;' +
  'background:none;color:inherit;font:inherit;text-align:left;text-decoration:none;cursor:pointer;white-space:nowrap;' +
  'overflow:hidden;text-overflow:ellipsis;position:relative}' +
  '.fhplayer_menu_item:hover,.fhplayer_menu_item:focus{background:rgba(255,255,255,0.18);outline:none}' +
  '.fhplayer_menu_item[aria-checked="true"]::before{content:"\\2713";position:absolute;left:8px}' +
  '.fhplayer_menu_sep{height:1px;margin:4px 0;background:rgba(255,255,255,0.25)}' +
  '.fhplayer_about{position:absolute;left:50%;top:50%;transform:translate(-50%,-50%);z-index:1001;padding:16px 24px;' +
  'background:rgba(32,32,32,0.94);color:#fff;font:14px/1.5 sans-serif;text-align:center;border-radius:4px;cursor:pointer}';

/* Where a menu link of the tour document may go from the page at base: see tourAddress. */
export function menuLinkHref(url, base) {
  return tourAddress(url, base);
}

/* The entries for a node: [{ kind, text, href?, projection?, checked? }], separators as
   { kind: 'sep' }. state holds what the page offers right now: { projection, fullscreen,
   canFullscreen, vr, inVR, flat }. */
export function menuEntries(node, state, base) {
  const c = node.control;
  const groups = [];
  const links = [];
  for (const l of c.menulinks || []) {
    const href = menuLinkHref(l.url, base);
    if (href && l.text) links.push({ kind: 'link', text: l.text, href });
  }
  groups.push(links);
  const own = [];
  if (c.contextprojections && !state.flat) {
    for (const [p, text] of PROJECTION_ITEMS) own.push({ kind: 'projection', text, projection: p, checked: state.projection === p });
  }
  if (c.contextfullscreen && state.canFullscreen) own.push({ kind: 'fullscreen', text: FULLSCREEN_TEXT, checked: !!state.fullscreen });
  if (c.contextvr && state.vr) own.push({ kind: 'vr', text: VR_TEXT, checked: !!state.inVR });
  groups.push(own);
  if (!c.hideabout && !node.hideAbout) groups.push([{ kind: 'about', text: ABOUT_TEXT }]);
  const out = [];
  for (const g of groups) {
    if (!g.length) continue;
    if (out.length) out.push({ kind: 'sep' });
    out.push(...g);
  }
  return out;
}

export class ContextMenu {
  constructor(player) {
    this.player = player;
    this.el = null;
    this.about = null;
    if (!document.getElementById(STYLE_ID)) {
      const st = document.createElement('style');
      st.id = STYLE_ID;
      st.textContent = STYLE;
      document.head.appendChild(st);
    }
    const c = player.container;
    c.addEventListener('contextmenu', (e) => this._request(e));
    // Anything pressed outside the menu closes it; presses inside must not reach the panorama.
    document.addEventListener('pointerdown', (e) => {
      if (this.el && !this.el.contains(e.target)) this.close();
      if (this.about) this._closeAbout();
    }, true);
    document.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') { this.close(); this._closeAbout(); }
    });
    c.addEventListener('wheel', () => this.close(), true);
    window.addEventListener('blur', () => this.close());
    player.addListener('changenode', () => this.close());
    player.addListener('entervr', () => { this.close(); this._closeAbout(); });
  }

  _request(e) {
    const p = this.player;
    if (!p.node) return;
    // On the panorama, its hotspots and media; skin elements keep the browser's menu.
    const t = e.target;
    if (!(p.input._isNavTarget(t) || (t && p.viewer.contains(t)))) return;
    const entries = menuEntries(p.node, {
      projection: p.getProjection(),
      fullscreen: p.getIsFullscreen(),
      canFullscreen: !!(p.container.requestFullscreen && document.fullscreenEnabled !== false),
      vr: p.hasVR(),
      inVR: p.isInVR(),
      flat: p.camera._flatOnly(),
    }, document.baseURI);
    this.close();
    // With every entry switched off the browser's own menu shows.
    if (!entries.length) return;
    e.preventDefault();
    const r = p.container.getBoundingClientRect();
    this.open(entries, e.clientX - r.left, e.clientY - r.top);
  }

  open(entries, x, y) {
    const menu = document.createElement('div');
    menu.className = 'fhplayer_menu';
    menu.setAttribute('role', 'menu');
    menu.tabIndex = -1;
    for (const en of entries) {
      if (en.kind === 'sep') {
        const s = document.createElement('div');
        s.className = 'fhplayer_menu_sep';
        s.setAttribute('role', 'separator');
        menu.appendChild(s);
        continue;
      }
      let item;
      if (en.kind === 'link') {
        item = document.createElement('a');
        item.href = en.href;
        item.target = '_blank';
        item.rel = 'noopener';
        item.setAttribute('role', 'menuitem');
        item.addEventListener('click', () => this.close());
      } else {
        item = document.createElement('button');
        item.type = 'button';
        const checkable = en.kind !== 'about';
        item.setAttribute('role', en.kind === 'projection' ? 'menuitemradio' : checkable ? 'menuitemcheckbox' : 'menuitem');
        if (checkable) item.setAttribute('aria-checked', en.checked ? 'true' : 'false');
        item.addEventListener('click', () => {
          this.close();
          this._run(en);
        });
      }
      item.className = 'fhplayer_menu_item';
      item.dataset.kind = en.kind;
      if (en.projection !== undefined) item.dataset.projection = String(en.projection);
      item.textContent = en.text;
      item.title = en.kind === 'link' ? en.href : '';
      menu.appendChild(item);
    }
    menu.addEventListener('contextmenu', (e) => { e.preventDefault(); e.stopPropagation(); });
    menu.addEventListener('keydown', (e) => this._key(e));
    const c = this.player.container;
    c.appendChild(menu);
    // Keep the menu inside the player: it opens to the left or upwards near the far edges.
    const cw = c.clientWidth, ch = c.clientHeight, mw = menu.offsetWidth, mh = menu.offsetHeight;
    const left = x + mw > cw ? Math.max(0, x - mw) : x;
    const top = y + mh > ch ? Math.max(0, y - mh) : y;
    menu.style.left = left + 'px';
    menu.style.top = top + 'px';
    this.el = menu;
    menu.focus({ preventScroll: true });
  }

  close() {
    if (!this.el) return;
    this.el.remove();
    this.el = null;
  }

  _key(e) {
    const items = [...this.el.querySelectorAll('.fhplayer_menu_item')];
    const i = items.indexOf(document.activeElement);
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      e.stopPropagation();
      const n = items.length;
      const next = i < 0 ? (e.key === 'ArrowDown' ? 0 : n - 1) : (i + (e.key === 'ArrowDown' ? 1 : n - 1)) % n;
      items[next].focus({ preventScroll: true });
    }
  }

  _run(en) {
    const p = this.player;
    switch (en.kind) {
      case 'projection': p.changeProjectionEx(en.projection, 1); break;
      case 'fullscreen': p.toggleFullscreen(); break;
      case 'vr': p.toggleVR(); break;
      case 'about': this._showAbout(); break;
      default: break;
    }
  }

  _showAbout() {
    this._closeAbout();
    const box = document.createElement('div');
    box.className = 'fhplayer_about';
    box.setAttribute('role', 'dialog');
    const line = document.createElement('div');
    line.textContent = ABOUT_TEXT;
    const version = document.createElement('div');
    version.style.cssText = 'font-size:12px;opacity:0.75';
    version.textContent = this.player.getVersion();
    box.append(line, version);
    box.addEventListener('click', () => this._closeAbout());
    box.addEventListener('contextmenu', (e) => e.preventDefault());
    this.player.container.appendChild(box);
    this.about = box;
  }

  _closeAbout() {
    if (!this.about) return;
    this.about.remove();
    this.about = null;
  }
}
