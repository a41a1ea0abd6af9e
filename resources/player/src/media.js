/* Media of the tour document: what the video panorama, the media layer and the media commands
   share (the media elements, their volume, fades and start under the browser's sound rule) and
   the reading of a node's media element. The video of a video panorama is in videopano.js, the
   node's media on the sphere in medialayer.js, sounds from decoded buffers in buffersound.js,
   and the registry that lets skin actions reach every medium by its id in mediacommands.js.
   Browsers that refuse sound before a gesture get the media started muted; the first gesture
   turns the sound on. */

import { resolveUrl } from './nodeimages.js';
import { childrenNamed, readFlag, readNumber, readText } from './xmlreader.js';

const attr = (el, name, def = '') => readText(el.attrs[name], def);
const num = (el, name, def) => readNumber(el.attrs[name], def);
const on = (el, name) => readFlag(el.attrs[name], false);

// Shares written as percentages (above 1) or as fractions.
const share = (v) => Math.max(0, Math.min(1, v > 1 ? v / 100 : v));

function sourcesOf(el) {
  const urls = [];
  const own = attr(el, 'url');
  if (own) urls.push(own);
  for (const c of childrenNamed(el, 'source')) if (c.attrs.url) urls.push(c.attrs.url);
  return urls;
}

export function needsCors(url) {
  try {
    const u = new URL(url, document.baseURI);
    return u.origin !== window.location.origin && u.protocol !== 'data:' && u.protocol !== 'blob:';
  } catch (e) {
    return false;
  }
}

export function mediaElement(tag, urls, lazy = false) {
  const el = document.createElement(tag);
  el.preload = lazy ? 'none' : 'auto';
  // A phone plays a video in the page rather than full screen; audio has no such attribute.
  if (tag === 'video') {
    el.setAttribute('playsinline', '');
    el.playsInline = true;
  }
  if (urls.some(needsCors)) el.crossOrigin = 'anonymous';
  if (urls.length === 1) el.src = urls[0];
  else for (const u of urls) { const s = document.createElement('source'); s.src = u; el.appendChild(s); }
  return el;
}

/* The volume a medium plays at: its own level times the player's overall volume (which
   setVolume and changeVolume with "_all" set), times what the view and a fade leave of it. */
export function mediaVolume(level, overall = 1, share = 1) {
  const c = (v) => Math.max(0, Math.min(1, Number.isFinite(v) ? v : 1));
  return c(level) * c(overall) * c(share);
}

/* Shows or hides a page element of a medium (a skin's video), fading its opacity over ms
   milliseconds when ms is above 0; hidden, it stays out of the way of the pointer. */
export function fadeElement(el, show, ms) {
  const st = el && el.style;
  if (!st) return;
  clearTimeout(el.fhFadeTimer);
  if (!(ms > 0)) {
    st.transition = '';
    st.opacity = '';
    st.visibility = show ? 'inherit' : 'hidden';
    return;
  }
  if (show && st.visibility === 'hidden') {
    st.transition = '';
    st.opacity = '0';
    st.visibility = 'inherit';
    // The start value takes effect before the transition begins.
    void el.offsetWidth;
  }
  st.transition = 'opacity ' + ms + 'ms linear';
  st.opacity = show ? '1' : '0';
  if (!show) el.fhFadeTimer = setTimeout(() => { st.visibility = 'hidden'; }, ms);
}

/* The share a medium with { visible, fade: { from, to, start, duration } } shows with at a
   time: from fades over the duration to the end value. */
export function fadeShare(m, now) {
  const f = m.fade;
  if (!f) return m.visible ? 1 : 0;
  const k = f.duration > 0 ? (now - f.start) / f.duration : 1;
  if (k >= 1) return f.to;
  return f.from + (f.to - f.from) * Math.max(0, k);
}

/* Mutes or unmutes an element as the visitor or a skin asks: the browser's rule no longer
   holds its sound. */
export function setMutedByVisitor(el, on) {
  if (!el) return;
  el.muted = on;
  el.fhMutedByPolicy = false;
}

/* The first gesture lets an element sound that the browser's rule had muted: it takes the
   tour's muting (muted) and plays on where it was playing. */
export function wakeSound(player, el, muted) {
  if (!el || !el.fhMutedByPolicy) return;
  el.fhMutedByPolicy = false;
  el.muted = muted;
  if (el.paused && !el.ended) playWithFallback(player, el);
}

/* Pauses an element that plays, while the page is out of sight; true when it did. */
export function holdPlaying(el) {
  if (!el || el.paused || el.ended) return false;
  el.pause();
  return true;
}

/* Starts playing; where the browser refuses sound, plays muted and tells the player. A refusal
   that arrives after a gesture made since the ask is asked again, with sound; a medium that
   plays with sound tells the player sound is let. */
export function playWithFallback(player, el) {
  const asked = player._soundGestures();
  const p = el.play && el.play();
  if (!p || !p.then) return;
  p.then(() => { if (!el.muted) player._soundsAllowed(); }, (e) => {
    if (!e || e.name !== 'NotAllowedError' || el.muted) return;
    if (!player._soundsRefused(asked)) { playWithFallback(player, el); return; }
    el.muted = true;
    el.fhMutedByPolicy = true;
    const q = el.play();
    if (q && q.catch) q.catch(() => {});
  });
}

/* The sounds, videos, pinned images, web elements and lens flares of a node's media element, as
   the document writes them: the node's own sounds, the tour's and the skin's sounds (mode 7),
   each with the id written there. Sounds of mode 7 only play when a skin action asks for
   them, so their file is loaded on the first play, not with the node. */
export function readMediaItems(media, base, query) {
  const items = [], flares = [];
  for (const el of (media && media.children) || []) {
    const kind = el.name;
    if (kind === 'lensflare') {
      flares.push({ id: attr(el, 'id'), pan: num(el, 'pan', 0), tilt: num(el, 'tilt', 0), blinding: share(num(el, 'blinding', 0)),
        alpha: share(num(el, 'alpha', 80)), type: Math.round(num(el, 'type', 1)), color: attr(el, 'color', '0xffffff') });
      continue;
    }
    if (!['sound', 'video', 'image', 'webelement'].includes(kind)) continue;
    const mode = Math.round(num(el, 'mode', kind === 'sound' ? 1 : 0));
    const m = {
      kind, id: attr(el, 'id'), pan: num(el, 'pan', 0), tilt: num(el, 'tilt', 0), level: num(el, 'level', 1),
      mode, loop: Math.round(num(el, 'loop', 1)),
      keep: readFlag(attr(el, 'nodechangekeep', attr(el, 'keep')), false), pansize: num(el, 'pansize', 0), tiltsize: num(el, 'tiltsize', 0),
      field: num(el, 'field', 90), ambient: num(el, 'ambientlevel', 0), startMutedMobile: on(el, 'startmutedmobile'),
      rotx: num(el, 'rotx', 0), roty: num(el, 'roty', 0), rotz: num(el, 'rotz', 0), stretch: num(el, 'stretch', 1),
      fov: num(el, 'fov', 0), width: num(el, 'width', 0), height: num(el, 'height', 0),
      clickmode: Math.round(num(el, 'clickmode', 0)), popbackmode: Math.round(num(el, 'popbackmode', 0)),
      hidepinned: on(el, 'hidepinned'), handcursor: on(el, 'handcursor'),
      code: attr(el, 'code'), poster: attr(el, 'poster'),
      // The mask's alpha is the medium's: where the mask is transparent, the panorama shows.
      mask: attr(el, 'maskimage') ? resolveUrl(base, attr(el, 'maskimage'), query) : '',
      urls: sourcesOf(el).map((u) => resolveUrl(base, u, query)),
      autoplay: mode !== 7, lazy: kind === 'sound' && mode === 7,
      visible: true, tex: null, element: null, div: null,
    };
    if (kind !== 'webelement' && !m.urls.length) continue;
    items.push(m);
  }
  return { items, flares };
}
