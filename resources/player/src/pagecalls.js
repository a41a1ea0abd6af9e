/* What the page and its skin set and ask of the player as a whole: the API version and flags,
   the view's size, mode, state and loading, full screen, virtual reality, lens flares and the
   environment. Copied onto the player (see halvoraplayer.js): `this` is the player. */

import { hotspotAt } from './hotspotlayer.js';
import { osCode, browserCode } from './environment.js';

const VERSION = 'Halvora-version-###';

export class PageCalls {
  /* The settings a page may change before it reads the tour. */
  _initPageCalls() {
    this.apiVersion = 0;
    this.isMobile = /Android|iPhone|iPad|iPod|Mobile/i.test(navigator.userAgent);
    this.renderFlags = 0;
    this.viewMode = 0;
    this.viewState = 0;
  }

  setApiVersion(v) { this.apiVersion = Number(v) || 0; }
  getVersion() { return VERSION; }
  setIsMobile(b) { this.isMobile = !!b; }
  setRenderFlags(f) { this.renderFlags = Number(f) || 0; }

  /* ---------- view state ---------- */

  /* As _size reads it: a skin asks for it many times as it builds. */
  getViewerSize() {
    const { w, h } = this._size();
    return { width: w, height: h };
  }
  getIsFullscreen() { return !!document.fullscreenElement; }
  getViewMode() { return this.viewMode; }
  getViewState() { return this.viewState; }
  getPercentLoaded() {
    if (!this.images) return 0;
    const st = this.images.stats;
    return st.wanted ? st.ready / st.wanted : (this.node ? 1 : 0);
  }
  getIsLoading() { return !!this._loading || (this.images ? !this.images.isComplete() : false); }
  getIsTileLoading() { return this.images ? this.images.stats.loading > 0 : false; }
  isInVR() { return !!(this.vr && this.vr.session); }
  hasVR() { return !!(this.vr && this.vr.available); }

  /* ---------- view commands ---------- */

  changeViewMode(m) {
    const v = Number(m);
    const next = v === 2 ? (this.viewMode ? 0 : 1) : (Number.isFinite(v) ? v : 0);
    if (next !== this.viewMode) { this.viewMode = next; this.triggerEvent('viewmodechanged'); }
  }

  changeViewState(s) {
    const v = Number(s);
    const next = v === 2 ? (this.viewState ? 0 : 1) : (Number.isFinite(v) ? v : 0);
    if (next !== this.viewState) { this.viewState = next; this.triggerEvent('viewstatechanged'); }
  }

  enterFullscreen() {
    const c = this.container;
    if (!document.fullscreenElement && c.requestFullscreen) c.requestFullscreen().catch(() => {});
  }

  exitFullscreen() {
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
  }

  toggleFullscreen() {
    if (this.getIsFullscreen()) this.exitFullscreen(); else this.enterFullscreen();
  }

  /* ---------- virtual reality ---------- */

  enterVR() { if (this.vr) this.vr.enter(); }
  exitVR() { if (this.vr) this.vr.exit(); }
  toggleVR() { if (this.isInVR()) this.exitVR(); else this.enterVR(); }

  /* The group the VR skin builds in: a three.js group where the page loads three.js. */
  getSkinGroup() {
    if (!this._skinGroup && window.THREE && window.THREE.Group) this._skinGroup = new window.THREE.Group();
    return this._skinGroup || null;
  }

  /* The point hotspot within maxDeg of a panorama direction, or a polygon holding it. */
  _hotspotAt(d, maxDeg) { return hotspotAt(this.node, d, maxDeg); }

  /* ---------- lens flares ---------- */

  changeLensflares(v) {
    const n = Math.round(Number(v));
    this.lensflares.setEnabled(n === 2 ? !this.lensflares.enabled : n !== 0);
    this.invalidate();
  }

  /* ---------- environment ---------- */

  getIsMobile() { return this.isMobile; }
  getHasTouch() { return !!this.input._touchSeen || ('ontouchstart' in window) || (navigator.maxTouchPoints || 0) > 0; }

  getOS() { return osCode(navigator.userAgent, navigator.maxTouchPoints || 0); }
  getBrowser() { return browserCode(navigator.userAgent); }
  getBrowserTheme() { return window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches ? 1 : 0; }

  getLockedKeyboard() { return this.node ? this.node.control.lockedkeyboard : false; }
  getLastActivity() { return this.camera.lastActivity; }
}
