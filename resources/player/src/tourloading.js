/* Reading the tour: its configuration from its address (or from the early read of the page's
   start) or as text, then the start node opened. Copied onto the player (see halvoraplayer.js):
   `this` is the player. */

import { parseConfig } from './config.js';
import { parseView } from './viewmaths.js';

/* Why a page cannot read the tour's files where it runs, or '': the visitor learns what to do. A
   browser reads no files of a page opened from the disk, and a frame sandboxed without
   "allow-same-origin" has an origin of its own (null) that its own server's files are foreign to. */
export function unreadableWhy(place = typeof location !== 'undefined' ? location : null, origin = globalThis.origin) {
  if (place && place.protocol === 'file:') return 'This tour cannot run from a file on your computer: open it through a web server.';
  if (origin === 'null' && place && /^https?:$/.test(place.protocol))
    return 'This tour cannot load inside this frame: the page that holds it must let the frame read its own files ' +
      '(the frame\'s sandbox needs "allow-same-origin").';
  return '';
}

export class TourLoading {
  /* Where the tour is read from and what the page asked to start with, before any read. */
  _initTourLoading() {
    this.tour = null;
    this.basePath = '';
    this.configUrl = '';
    this.query = '';
    this.startNode = '';
    this.startView = null;
    this._viewerInitDone = false;
    this._configLoadedFired = false;
  }

  setQueryParameter(q) { this.query = q ? String(q).replace(/^\?/, '') : ''; }

  readConfigUrl(url, callback) {
    this.configUrl = url;
    const p = url.lastIndexOf('/');
    this.basePath = p >= 0 ? url.slice(0, p + 1) : '';
    const full = this.query ? url + (url.indexOf('?') >= 0 ? '&' : '?') + this.query : url;
    this._loading = true;
    const early = this.early.matching(full);
    if (!early) this.early.drop();
    // The early read is applied in a task of its own: what the page's start held back (the
    // start view's tiles coming in) goes first, so their decoding runs beside it.
    const later = (text) => new Promise((done) => setTimeout(() => done(text), 0));
    return (early ? early.text.then(later) : fetch(full).then((r) => {
      if (!r.ok) throw new Error('Cannot read ' + url + ': ' + r.status);
      return r.text();
    })).then((text) => {
      // What the early read parsed is applied as it is, so its images stay the node's.
      if (early && early.tour && early.source === text) this._applyConfig(early.tour);
      else this.readConfigString(text);
      if (typeof callback === 'function') callback();
    }).catch((e) => {
      this._loading = false;
      console.error(e);
      this.loading.error(unreadableWhy() || String(e.message || e), true);
    });
  }

  readConfigUrlAsync(url, callback) {
    return this.readConfigUrl(url, callback);
  }

  /* Reads the configuration, and the start view's images, while the page still loads (see earlyread.js). */
  prefetchConfigUrl(url, startExcerpt) { this.early.prefetch(url, startExcerpt); }

  readConfigString(text) {
    let tour;
    try {
      tour = parseConfig(text);
    } catch (e) {
      this._loading = false;
      console.error(e);
      this.loading.error('Cannot read the tour configuration: ' + e.message);
      return false;
    }
    this._applyConfig(tour);
    return true;
  }

  _applyConfig(tour) {
    this.tour = tour;
    this.translations.addTour(tour.translations.json);
    this._markLanguage();
    if (!this._viewerInitDone) {
      this._viewerInitDone = true;
      this.triggerEvent('viewerinit');
    }
    let start = tour.start;
    const view = typeof this.startView === 'string' ? parseView(this.startView) : this.startView;
    if (this.startNode && tour.nodeById.has(this.startNode)) start = this.startNode;
    this._openNode(start, view, true);
    this._loading = false;
    if (!this._configLoadedFired) {
      this._configLoadedFired = true;
      this.triggerEvent('configloaded');
    }
  }
}
