/* Media of the tour document: the video of a video panorama, sounds (background, surround and
   directional), pinned images, videos and web elements placed on the sphere, and the
   registry that lets skin actions reach every medium by its id. Browsers that refuse sound
   before a gesture get the media started muted; the first gesture turns the sound on. */

import { resolveUrl } from './images.js';
import { apply3, dirFromPanTilt, mul3, rotX, rotY, rotZ, D2R, normalizePan, panTiltFromDir } from './geometry.js';

const attr = (el, name, def = '') => (el && el.attrs[name] !== undefined ? el.attrs[name] : def);
const num = (el, name, def) => {
  const v = parseFloat(attr(el, name, ''));
  return Number.isFinite(v) ? v : def;
};

// How long after a seek or load a paused video's frame is taken again each frame.
const PICTURE_SETTLE_MS = 1000;

// Shares written as percentages (above 1) or as fractions.
const share = (v) => Math.max(0, Math.min(1, v > 1 ? v / 100 : v));

function sourcesOf(el) {
  const urls = [];
  const own = attr(el, 'url');
  if (own) urls.push(own);
  for (const c of el.children || []) if (c.name === 'source' && c.attrs.url) urls.push(c.attrs.url);
  return urls;
}

function needsCors(url) {
  try {
    const u = new URL(url, document.baseURI);
    return u.origin !== window.location.origin && u.protocol !== 'data:' && u.protocol !== 'blob:';
  } catch (e) {
    return false;
  }
}

function mediaElement(tag, urls, lazy = false) {
  const el = document.createElement(tag);
  el.preload = lazy ? 'none' : 'auto';
  el.setAttribute('playsinline', '');
  el.playsInline = true;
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

/* Starts playing; where the browser refuses sound, plays muted and tells the player. */
export function playWithFallback(player, el) {
  const p = el.play && el.play();
  if (!p || !p.catch) return;
  p.catch((e) => {
    if (!e || e.name !== 'NotAllowedError' || el.muted) return;
    el.muted = true;
    el.fhMutedByPolicy = true;
    player._soundsRefused();
    const q = el.play();
    if (q && q.catch) q.catch(() => {});
  });
}

/* A sound played from a decoded audio buffer through Web Audio: the skin's own sounds, which
   play on the visitor's actions, start without a media element's delay and may overlap the
   document's media. It answers as a media element does (play, pause, currentTime, volume,
   muted, loop, paused, ended, duration, readyState), so the player's sound calls treat both
   alike, and as the skin's seek bars expect of a buffer source (id, bufferSoundDuration,
   bufferSoundCurrentTime, bufferSoundSetDragTime, bufferSoundSetTime), raising the player
   events "bufferSoundPlay", "bufferSoundPause", "bufferSoundStop", "bufferSoundEnded" and,
   while it plays, "bufferSoundTimeupdate", each with { id }. The file is fetched and decoded
   on the first play. */
export class BufferSound {
  constructor(player, ctx, id, urls) {
    this.player = player;
    this.ctx = ctx;
    this.id = id;
    this.urls = urls;
    this.buffer = null;
    this.readyState = 0;
    this.loop = false;
    this._rate = 1;
    this.paused = true;
    this.ended = false;
    this._volume = 1;
    this._muted = false;
    this._offset = 0;
    this._startedAt = 0;
    this._source = null;
    this._drag = null;
    this._loading = null;
    this._ticker = null;
    this.gain = ctx.createGain();
    this.gain.connect(ctx.destination);
    this.style = {};
  }

  get duration() { return this.buffer ? this.buffer.duration : NaN; }
  get volume() { return this._volume; }
  set volume(v) { this._volume = Math.max(0, Math.min(1, Number(v) || 0)); this._gain(); }
  get muted() { return this._muted; }
  set muted(v) { this._muted = !!v; this._gain(); }
  _gain() { this.gain.gain.value = this._muted ? 0 : this._volume; }

  get playbackRate() { return this._rate; }
  set playbackRate(r) {
    const t = this.bufferSoundCurrentTime();
    this._rate = Number(r) > 0 ? Number(r) : 1;
    if (this._source) {
      this._source.playbackRate.value = this._rate;
      this._startedAt = this.ctx.currentTime - t / this._rate;
    }
  }

  get currentTime() { return this.bufferSoundCurrentTime(); }
  set currentTime(t) { this.bufferSoundSetTime(t); }

  _event(name) { this.player.triggerEvent(name, { id: this.id }); }

  /* Fetches and decodes the first of the files that decodes. */
  load() {
    if (this._loading) return this._loading;
    const tryUrl = (i) => {
      if (i >= this.urls.length) return Promise.reject(new Error('Cannot decode the sound ' + this.id));
      return fetch(this.urls[i]).then((r) => {
        if (!r.ok) throw new Error('Cannot load ' + this.urls[i] + ': ' + r.status);
        return r.arrayBuffer();
      }).then((data) => new Promise((ok, fail) => {
        // The callback form also serves browsers whose decodeAudioData returns no promise.
        const p = this.ctx.decodeAudioData(data, ok, fail);
        if (p && p.catch) p.catch(() => {});
      })).catch(() => tryUrl(i + 1));
    };
    this._loading = tryUrl(0).then((buffer) => {
      this.buffer = buffer;
      this.readyState = 4;
      return buffer;
    });
    return this._loading;
  }

  play() {
    this._wantPlay = true;
    if (!this.buffer) {
      return this.load().then(() => { if (this._wantPlay && this.paused) this._start(); }, (e) => { console.error(e.message); });
    }
    if (this.paused) this._start();
    return Promise.resolve();
  }

  _start() {
    const ctx = this.ctx;
    if (ctx.state === 'suspended') {
      // Sound waits for the visitor's first gesture, which resumes the context.
      ctx.resume().catch(() => {});
      this.player._soundsRefused();
    }
    const dur = this.buffer.duration;
    if (this._offset >= dur) this._offset = 0;
    const src = ctx.createBufferSource();
    src.buffer = this.buffer;
    src.loop = !!this.loop;
    src.playbackRate.value = this.playbackRate || 1;
    src.connect(this.gain);
    src.onended = () => { if (this._source === src) this._finished(); };
    src.start(0, this._offset);
    this._source = src;
    this._startedAt = ctx.currentTime - this._offset / (this.playbackRate || 1);
    this.paused = false;
    this.ended = false;
    this._event('bufferSoundPlay');
    this._tick();
  }

  /* Stops the output, keeping the place. */
  _halt() {
    const src = this._source;
    this._offset = this.bufferSoundCurrentTime();
    this._source = null;
    if (src) { try { src.stop(); } catch (e) { /* not started */ } src.disconnect(); }
    this.paused = true;
    if (this._ticker) { clearInterval(this._ticker); this._ticker = null; }
  }

  _tick() {
    if (this._ticker) return;
    this._ticker = setInterval(() => this._event('bufferSoundTimeupdate'), 250);
    this._event('bufferSoundTimeupdate');
  }

  _finished() {
    this._source = null;
    this._offset = 0;
    this.paused = true;
    this.ended = true;
    if (this._ticker) { clearInterval(this._ticker); this._ticker = null; }
    this._wantPlay = false;
    if (this.onFinished && this.onFinished()) return;
    this._event('bufferSoundTimeupdate');
    this._event('bufferSoundEnded');
  }

  pause() {
    this._wantPlay = false;
    if (this.paused) return;
    this._halt();
    this._event('bufferSoundPause');
  }

  stop() {
    this._wantPlay = false;
    const was = !this.paused || this._offset > 0;
    this._halt();
    this._offset = 0;
    if (was) this._event('bufferSoundStop');
  }

  bufferSoundDuration() { return this.buffer ? this.buffer.duration : 0; }

  bufferSoundCurrentTime() {
    if (this._drag !== null) return this._drag;
    if (!this._source || !this.buffer) return this._offset;
    const t = (this.ctx.currentTime - this._startedAt) * (this.playbackRate || 1);
    const d = this.buffer.duration;
    return this.loop && d > 0 ? t % d : Math.min(t, d);
  }

  /* While the seek bar is dragged: the place it shows, without a jump in the sound. */
  bufferSoundSetDragTime(s) {
    this._drag = Math.max(0, Math.min(Number(s) || 0, this.bufferSoundDuration() || Infinity));
    this._event('bufferSoundTimeupdate');
  }

  bufferSoundSetTime(s) {
    this._drag = null;
    const t = Math.max(0, Math.min(Number(s) || 0, this.bufferSoundDuration() || Infinity));
    if (this._source) {
      this._halt();
      this._offset = t;
      // A seek to the end while playing ends the sound, as a media element does.
      if (t >= this.bufferSoundDuration()) this._finished();
      else this._start();
    } else {
      this._offset = t;
      this._event('bufferSoundTimeupdate');
    }
  }

  dispose() {
    this._wantPlay = false;
    this._halt();
    this.gain.disconnect();
  }
}

/* The parts of a stereo video frame the two eyes take, [left, right], each
   [u offset, u scale, v offset, v scale] of the frame; null for a frame that holds one
   picture. An equirectangular pair is over-under (a square frame) or side by side (four times
   as wide as high); a 3x2 cube pair is two 3x2 grids over-under (3:4) or side by side (3:1),
   every face taken from its eye's grid. The first half (top or left) is the left eye's when
   primaryFirst ("fliplr") is set, the right eye's otherwise, as for the faces of a stereo
   still. */
export function stereoHalves(format, width, height, primaryFirst) {
  if (!(width > 0 && height > 0)) return null;
  const r = width / height;
  let sideBySide;
  if (format === 'equirectangular') sideBySide = r >= 3;
  else if (r >= 2.25) sideBySide = true;
  else if (r <= 1.125) sideBySide = false;
  else return null;
  const first = sideBySide ? [0, 0.5, 0, 1] : [0, 1, 0, 0.5];
  const second = sideBySide ? [0.5, 0.5, 0, 1] : [0, 1, 0.5, 0.5];
  return primaryFirst ? [first, second] : [second, first];
}

/* The video of a video panorama as a texture. */
export class VideoPano {
  constructor(player, spec, base, query) {
    this.player = player;
    this.spec = spec;
    this.format = spec.format === 'equirectangular' ? 'equirectangular' : '3x2';
    const urls = spec.sources.map((u) => resolveUrl(base, u, query));
    this.el = mediaElement('video', urls);
    this.el.style.display = 'none';
    this.el.loop = spec.endaction === 'loop';
    this.el.volume = mediaVolume(spec.level, player._overallVolume);
    // A stereo node's video holds both eyes (stereoHalves); the page shows the left eye's.
    const inp = player.node && player.node.input;
    this.stereo = !!(inp && inp.stereo);
    this.primaryFirst = !!(inp && inp.fliplr);
    if (spec.startmutedmobile && player.getIsMobile()) this.el.muted = true;
    player._takeMuted(this.el);
    this.tex = null;
    this.lastTime = -1;
    this.hasFrame = false;
    this.stopped = false;
    this.refreshUntil = 0;
    const el = this.el;
    el.addEventListener('play', () => player.triggerEvent('videostarted', { video: el, id: '_videopanorama' }));
    el.addEventListener('pause', () => { if (!el.ended) player.triggerEvent('videopaused', { video: el, id: '_videopanorama' }); });
    el.addEventListener('ended', () => {
      player.triggerEvent('videoended', { video: el, id: '_videopanorama' });
      this._endAction();
    });
    for (const name of ['loadeddata', 'seeked', 'canplay']) el.addEventListener(name, () => this._pictureMayChange());
    player.viewer.appendChild(el);
    if (spec.startonload) playWithFallback(player, el);
  }

  /* A paused video shows a new frame after seeking or loading without any frame loop noticing,
     and the browser may hand the texture the old picture for a while after the event. So the
     frame is taken again every frame for a short time, even where the time reads the same. */
  _pictureMayChange() {
    this.lastTime = NaN;
    this.refreshUntil = performance.now() + PICTURE_SETTLE_MS;
    this.player.invalidate();
  }

  _endAction() {
    const a = this.spec.endaction;
    if (a === 'loop' || a === 'stop' || a === '') return;
    if (a === 'exit') { this.stopped = true; this.player.invalidate(); return; }
    // Any other text is the id of the node that follows the video.
    this.player.openNext('{' + a + '}', this.spec.targetview);
  }

  /* The texture to draw this frame, or null while the video has no picture. */
  frameSource() {
    const el = this.el;
    if (this.stopped) return null;
    const r = this.player.renderer;
    // While seeking the last frame stays on screen: the element already reports the sought
    // time but still holds the old picture, which would be taken as that time's frame.
    if (el.readyState < 2 || !el.videoWidth || el.seeking) return this.hasFrame ? this._source() : null;
    if (!this.tex) this.tex = r.createDynamicTexture();
    if (el.currentTime !== this.lastTime || !this.hasFrame || performance.now() < this.refreshUntil) {
      if (r.updateTexture(this.tex, el)) {
        this.lastTime = el.currentTime;
        this.hasFrame = true;
      }
    }
    return this.hasFrame ? this._source() : null;
  }

  _source() {
    if (this.el.videoWidth) {
      this.width = this.el.videoWidth;
      this.height = this.el.videoHeight;
    }
    const halves = this.stereo ? stereoHalves(this.format, this.width, this.height, this.primaryFirst) : null;
    // The bleed is a share of one face: half as many pixels across in a side-by-side pair.
    const facePixels = ((this.width || 3) / 3) * (halves && halves[0][1] < 1 ? 0.5 : 1);
    return { format: this.format, tex: this.tex, bleed: this.format === '3x2' ? (this.spec.bleed || 0) / facePixels : 0,
      half: halves ? halves[0] : null, halves };
  }

  /* True while new frames keep coming, so the player draws every frame. */
  live() { return !this.stopped && ((!this.el.paused && !this.el.ended) || performance.now() < this.refreshUntil); }

  applyVolume() { this.el.volume = mediaVolume(this.spec.level, this.player._overallVolume); }

  play() { this.stopped = false; playWithFallback(this.player, this.el); }
  pause() { this.el.pause(); }
  stop() { this.el.pause(); try { this.el.currentTime = 0; } catch (e) { /* not seekable yet */ } }
  time() { return this.el.currentTime || 0; }
  setTime(t) { try { this.el.currentTime = Math.max(0, Number(t) || 0); } catch (e) { /* not seekable yet */ } this.player.invalidate(); }

  /* The context went: the frame texture is made again with the next frame drawn. */
  contextLost() {
    this.tex = null;
    this.hasFrame = false;
    this.lastTime = -1;
  }

  dispose() {
    this.el.pause();
    this.el.removeAttribute('src');
    while (this.el.firstChild) this.el.removeChild(this.el.firstChild);
    try { this.el.load(); } catch (e) { /* already gone */ }
    this.el.remove();
    if (this.tex) this.player.renderer.deleteTexture(this.tex);
    this.tex = null;
  }
}

/* Corners (top-left, top-right, bottom-left, bottom-right) of a pinned medium on the unit
   sphere's tangent plane: fov is its width in degrees seen from the centre, the height
   follows the picture's aspect (stretch widens it), rotx/roty/rotz turn it about its centre. */
export function pinnedCorners(m) {
  const hw = Math.tan(Math.max(0.1, Math.min(179, m.fov || 30)) * D2R / 2);
  const aspect = m.width > 0 && m.height > 0 ? m.height / m.width : 0.75;
  const hh = hw * aspect / (m.stretch > 0 ? m.stretch : 1);
  const local = mul3(mul3(rotZ(m.rotz || 0), rotY(m.roty || 0)), rotX(m.rotx || 0));
  const place = mul3(rotY(m.pan), rotX(m.tilt));
  return [[-hw, hh], [hw, hh], [-hw, -hh], [hw, -hh]].map(([x, y]) => {
    const v = apply3(local, [x, y, 0]);
    return apply3(place, [v[0], v[1], v[2] - 1]);
  });
}

/* Where a panorama direction meets a pinned medium: { u, v } in 0..1 or null. */
export function hitPinned(corners, d) {
  const [a, b, c] = corners;
  const ex = [b[0] - a[0], b[1] - a[1], b[2] - a[2]];
  const ey = [c[0] - a[0], c[1] - a[1], c[2] - a[2]];
  const n = [ex[1] * ey[2] - ex[2] * ey[1], ex[2] * ey[0] - ex[0] * ey[2], ex[0] * ey[1] - ex[1] * ey[0]];
  const dn = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
  if (Math.abs(dn) < 1e-9) return null;
  const t = (a[0] * n[0] + a[1] * n[1] + a[2] * n[2]) / dn;
  if (t <= 0) return null;
  const p = [d[0] * t - a[0], d[1] * t - a[1], d[2] * t - a[2]];
  const u = (p[0] * ex[0] + p[1] * ex[1] + p[2] * ex[2]) / (ex[0] ** 2 + ex[1] ** 2 + ex[2] ** 2);
  const v = (p[0] * ey[0] + p[1] * ey[1] + p[2] * ey[2]) / (ey[0] ** 2 + ey[1] ** 2 + ey[2] ** 2);
  return u >= 0 && u <= 1 && v >= 0 && v <= 1 ? { u, v } : null;
}

/* Volume share of a directional sound for a view direction (degrees). Inside the sound's
   area it is 1; over the field around it, it falls to the ambient level. */
export function directionalGain(s, pan, tilt) {
  const dp = Math.abs(normalizePan(pan - s.pan)), dt = Math.abs(tilt - s.tilt);
  let dist;
  if (s.mode === 3 || s.mode === 4) {
    dist = Math.max(dp - s.pansize / 2, dt - s.tiltsize / 2, 0);
  } else {
    const a = dirFromPanTilt(pan, tilt), b = dirFromPanTilt(s.pan, s.tilt);
    const ang = Math.acos(Math.max(-1, Math.min(1, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]))) / D2R;
    dist = Math.max(0, ang - s.pansize / 2);
  }
  const field = s.field > 0 ? s.field : 0;
  const inside = field > 0 ? Math.max(0, 1 - dist / field) : (dist > 0 ? 0 : 1);
  if (s.mode === 4 || s.mode === 6) return inside;
  return s.ambient + (1 - s.ambient) * inside;
}

/* Left-right balance (-1..1) of a sound at pan p for a view at pan. */
export function stereoPan(p, pan) {
  return Math.max(-1, Math.min(1, -Math.sin(normalizePan(p - pan) * D2R)));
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
      keep: attr(el, 'nodechangekeep', attr(el, 'keep', '0')) === '1', pansize: num(el, 'pansize', 0), tiltsize: num(el, 'tiltsize', 0),
      field: num(el, 'field', 90), ambient: num(el, 'ambientlevel', 0), startMutedMobile: attr(el, 'startmutedmobile') === '1',
      rotx: num(el, 'rotx', 0), roty: num(el, 'roty', 0), rotz: num(el, 'rotz', 0), stretch: num(el, 'stretch', 1),
      fov: num(el, 'fov', 0), width: num(el, 'width', 0), height: num(el, 'height', 0),
      clickmode: Math.round(num(el, 'clickmode', 0)), popbackmode: Math.round(num(el, 'popbackmode', 0)),
      hidepinned: attr(el, 'hidepinned') === '1', handcursor: attr(el, 'handcursor') === '1',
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

/* The media of one node. Sounds that the next node carries too (same id and file) and that
   are kept on node changes go on playing. */
export class MediaLayer {
  constructor(player, node, base, query) {
    this.player = player;
    this.node = node;
    const { items, flares } = readMediaItems(node.media, base, query);
    this.items = items;
    this.flares = flares;
  }

  /* Takes over what a kept medium of the node before already plays. With a sounds
     transition, new sounds fade in (after the old ones faded out, unless they cross-fade). */
  start(previous) {
    const player = this.player;
    const st = this.node.soundsTransition;
    const fade = previous && st && st.enabled && st.time > 0 ? st.time * 1000 : 0;
    const fadeStart = performance.now() + (fade && !st.crossfade ? fade : 0);
    for (const m of this.items) {
      const old = previous && previous.items.find((o) => o.id === m.id && o.kind === m.kind && o.element &&
        o.urls.join() === m.urls.join() && (o.keep || m.keep || o.mode === 7));
      if (old) {
        m.element = old.element;
        m.loopsLeft = old.loopsLeft;
        old.element = null;
      } else if (m.kind === 'sound' && m.mode === 7 && this._bufferContext()) {
        m.element = new BufferSound(player, this._bufferContext(), m.id, m.urls);
        this._wireBuffer(m);
      } else if (m.kind === 'sound' || m.kind === 'video') {
        m.element = mediaElement(m.kind === 'video' ? 'video' : 'audio', m.urls, m.lazy);
        if (m.poster) m.element.poster = resolveUrl(player.basePath, m.poster, player.query);
        m.element.style.display = 'none';
        m.element.id = m.id;
        player.viewer.appendChild(m.element);
        this._wire(m);
      }
      if (m.kind === 'image') this._loadImage(m);
      if (m.mask && (m.kind === 'image' || m.kind === 'video')) this._loadMask(m);
      if (m.kind === 'webelement') this._makeWeb(m);
      if (m.element) {
        const reg = { id: m.id, element: m.element, autoplay: m.autoplay, level: Math.max(0, Math.min(1, m.level)), item: m };
        if (m.element instanceof BufferSound) {
          reg.buffer = m.element;
          m.element.onFinished = () => this._bufferEnded(m);
        }
        player.sound._register(m.id, reg);
        m.reg = reg;
        if (!old) player._takeMuted(m.element);
        this.updateVolume(m);
        if (!old && reg.autoplay) {
          if (fade) { m.fadeIn = { start: fadeStart, duration: fade }; this.updateVolume(m); }
          if (m.startMutedMobile && player.getIsMobile()) m.element.muted = true;
          m.loopsLeft = m.loop;
          playWithFallback(player, m.element);
        }
      }
    }
  }

  /* Web Audio for the skin's sounds, where the browser has it. */
  _bufferContext() {
    if (this._ctx === undefined) {
      const ctx = window.fetch ? this.player._audioContext() : null;
      this._ctx = ctx && ctx.createBufferSource && ctx.decodeAudioData ? ctx : null;
    }
    return this._ctx;
  }

  _wireBuffer(m) {
    m.element.loop = m.loop === 0;
    m.loopsLeft = m.loop;
  }

  /* A loop count above one plays the sound that many times; true while it goes on. */
  _bufferEnded(m) {
    if (m.loopsLeft > 1 && this.player.media.get(m.id) === m.reg) {
      m.loopsLeft--;
      m.element.play();
      return true;
    }
    // Listeners of the player's own event must hear a buffer sound end as they hear an element's.
    this.player.triggerEvent('mediaended', { id: m.id });
    return false;
  }

  _wire(m) {
    const el = m.element, player = this.player;
    el.loop = m.loop === 0;
    m.loopsLeft = m.loop;
    el.addEventListener('play', () => player.triggerEvent('videostarted', { video: el, id: m.id }));
    el.addEventListener('pause', () => { if (!el.ended) player.triggerEvent('videopaused', { video: el, id: m.id }); });
    el.addEventListener('ended', () => {
      // A loop count above one plays the medium that many times.
      if (m.loopsLeft > 1) { m.loopsLeft--; el.currentTime = 0; playWithFallback(player, el); return; }
      player.triggerEvent('videoended', { video: el, id: m.id });
      player.triggerEvent('mediaended', { id: m.id });
    });
    if (m.kind === 'video') el.addEventListener('loadeddata', () => { player.invalidate(); });
  }

  _loadImage(m) {
    const img = new Image();
    if (needsCors(m.urls[0])) img.crossOrigin = 'anonymous';
    img.onload = () => {
      if (!this.player.renderer || this.disposed) return;
      m.tex = this.player.renderer.createDynamicTexture();
      this.player.renderer.updateTexture(m.tex, img);
      if (!m.width) { m.width = img.naturalWidth; m.height = img.naturalHeight; }
      m.corners = null;
      this.player.invalidate();
    };
    img.src = m.urls[0];
    m.image = img;
  }

  /* The mask of a pinned image or video; the medium waits for it, and shows unmasked only
     when it cannot be loaded. */
  _loadMask(m) {
    const img = new Image();
    if (needsCors(m.mask)) img.crossOrigin = 'anonymous';
    m.maskState = 'loading';
    img.onload = () => {
      if (!this.player.renderer || this.disposed) return;
      m.maskImage = img;
      m.maskTex = this.player.renderer.createDynamicTexture();
      this.player.renderer.updateTexture(m.maskTex, img);
      m.maskState = 'ready';
      this.player.invalidate();
    };
    img.onerror = () => {
      console.error('Cannot load the mask ' + m.mask + ' of ' + m.id);
      m.maskState = 'error';
      this.player.invalidate();
    };
    img.src = m.mask;
  }

  _makeWeb(m) {
    const div = document.createElement('div');
    div.className = 'fhplayer_webelement';
    div.style.cssText = 'position:absolute;left:0;top:0;transform-origin:0 0;overflow:hidden;pointer-events:auto;' +
      'width:' + (m.width || 400) + 'px;height:' + (m.height || 300) + 'px;';
    // The code is the tour author's own HTML for this element.
    div.innerHTML = m.code;
    this.player.hotspotLayer.el.appendChild(div);
    m.div = div;
  }

  corners(m) {
    if (!m.corners) m.corners = pinnedCorners(m);
    return m.corners;
  }

  /* Quads of the pinned images and videos for the renderer. */
  quads() {
    const out = [];
    const r = this.player.renderer;
    const now = performance.now();
    for (const m of this.items) {
      const share = this._share(m, now);
      if (share <= 0 || m.hidepinned && m.popped || m.maskState === 'loading') continue;
      if (m.kind === 'video' && m.element) {
        const el = m.element;
        if (el.readyState < 2 || !el.videoWidth) continue;
        if (!m.tex) m.tex = r.createDynamicTexture();
        // (While seeking the element reports the new time with the old picture.)
        if (!el.seeking && m.lastTime !== el.currentTime) { r.updateTexture(m.tex, el); m.lastTime = el.currentTime; }
        if (!m.width) { m.width = el.videoWidth; m.height = el.videoHeight; m.corners = null; }
      } else if (m.kind !== 'image' || !m.tex) {
        continue;
      }
      const c = this.corners(m);
      const q = { tex: m.tex, id: 'm' + m.id + ':' + (m.lastTime || 0) + ':' + share.toFixed(3), p: c, uv: [0, 0, 1, 1], blend: true,
        live: m.kind === 'video' && !m.element.paused || !!m.fade };
      if (share < 1) q.alpha = share;
      if (m.maskTex) q.mask = m.maskTex;
      out.push(q);
    }
    return out;
  }

  /* The share a pinned medium shows with now; a finished fade is dropped. */
  _share(m, now) {
    const a = fadeShare(m, now);
    if (m.fade && now - m.fade.start >= m.fade.duration) m.fade = null;
    return a;
  }

  /* True while something on the sphere changes by itself. */
  live() {
    return this.items.some((m) => (m.kind === 'video' && m.element && !m.element.paused && m.visible) || m.fadeIn || m.fade);
  }

  updateVolume(m) {
    if (!m.element || !m.reg) return;
    let g = 1;
    if (m.mode >= 3 && m.mode <= 6) g *= directionalGain(m, this.player.camera.state.pan, this.player.camera.state.tilt);
    if (m.fadeIn) {
      const k = (performance.now() - m.fadeIn.start) / m.fadeIn.duration;
      if (k >= 1) m.fadeIn = null; else g *= Math.max(0, k);
    }
    m.element.volume = mediaVolume(m.reg.level, this.player._overallVolume, g);
    if (m.panner) m.panner.pan.value = m.mode >= 2 && m.mode <= 6 ? stereoPan(m.pan, this.player.camera.state.pan) : 0;
  }

  /* Per frame: directional volumes and balance, web elements on their corners. */
  update(project) {
    for (const m of this.items) {
      if (m.element && m.mode >= 2 && m.mode <= 6) this._panner(m);
      if (m.element && ((m.mode >= 2 && m.mode <= 6) || m.fadeIn)) this.updateVolume(m);
      if (m.div) {
        const share = this._share(m, performance.now());
        const pts = share > 0 ? this.corners(m).map((c) => project(c)) : [];
        if (pts.length !== 4 || pts.some((q) => !q)) { m.div.style.display = 'none'; continue; }
        m.div.style.display = '';
        m.div.style.opacity = share < 1 ? share.toFixed(3) : '';
        m.div.style.transform = homography(m.width || 400, m.height || 300, pts);
      }
    }
  }

  /* Surround and directional sounds go through a stereo panner where the browser has Web Audio. */
  _panner(m) {
    if (m.panner !== undefined || !m.element) return;
    m.panner = null;
    const ctx = this.player._audioContext();
    if (!ctx || !ctx.createStereoPanner) return;
    try {
      const src = ctx.createMediaElementSource(m.element);
      m.panner = ctx.createStereoPanner();
      src.connect(m.panner);
      m.panner.connect(ctx.destination);
    } catch (e) {
      m.panner = null;
    }
  }

  /* The pinned medium at a panorama direction, topmost first. */
  hit(d) {
    for (let i = this.items.length - 1; i >= 0; i--) {
      const m = this.items[i];
      if (!m.visible || (m.kind !== 'video' && m.kind !== 'image')) continue;
      if (hitPinned(this.corners(m), d)) return m;
    }
    return null;
  }

  /* A click on a pinned video: play or stop it, or show it large above the panorama. */
  click(m) {
    const el = m.element;
    if (!el) return;
    if (m.clickmode === 2) {
      if (el.paused) playWithFallback(this.player, el); else el.pause();
    } else if (m.clickmode === 1 || m.clickmode === 4) {
      this.popOut(m);
    }
  }

  popOut(m) {
    const el = m.element, player = this.player;
    if (m.popped) return;
    m.popped = true;
    const box = document.createElement('div');
    box.className = 'fhplayer_popout';
    box.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;background:rgba(0,0,0,0.7);display:flex;' +
      'align-items:center;justify-content:center;z-index:10;';
    el.style.display = 'block';
    el.style.maxWidth = m.clickmode === 4 ? '' : '90%';
    el.style.maxHeight = m.clickmode === 4 ? '' : '90%';
    el.controls = true;
    box.appendChild(el);
    box.addEventListener('click', (e) => {
      if (e.target !== box) return;
      m.popped = false;
      el.controls = false;
      el.style.display = 'none';
      player.viewer.appendChild(el);
      box.remove();
      if (m.popbackmode === 0) el.pause();
      else if (m.popbackmode === 2) el.muted = true;
      player.invalidate();
    });
    player.container.appendChild(box);
    playWithFallback(player, el);
  }

  /* Shows or hides media by id ("_all": every one); over ms milliseconds they fade from
     what they show now. */
  setVisible(id, v, ms = 0) {
    let any = false;
    const now = performance.now();
    for (const m of this.items) {
      if (id !== '_all' && m.id !== id) continue;
      const from = this._share(m, now), to = v ? 1 : 0;
      m.visible = v;
      m.fade = ms > 0 && from !== to ? { from, to, start: now, duration: ms } : null;
      any = true;
    }
    if (any) this.player.invalidate();
    return any;
  }

  /* The context went with the textures made in it; a video's comes back with its next frame. */
  contextLost() {
    for (const m of this.items) {
      m.tex = null;
      m.maskTex = null;
      m.lastTime = undefined;
    }
  }

  /* The context is back: the pictures already loaded go up again. */
  contextRestored() {
    const r = this.player.renderer;
    for (const m of this.items) {
      if (m.kind === 'image' && m.image && m.image.complete && m.image.naturalWidth) {
        m.tex = r.createDynamicTexture();
        r.updateTexture(m.tex, m.image);
      }
      if (m.maskImage) {
        m.maskTex = r.createDynamicTexture();
        r.updateTexture(m.maskTex, m.maskImage);
      }
    }
  }

  /* Stops and removes what the next node does not take over; fadeMs fades the sound out first. */
  dispose(fadeMs = 0) {
    this.disposed = true;
    const player = this.player;
    for (const m of this.items) {
      if (m.element instanceof BufferSound) {
        m.element.dispose();
      } else if (m.element) {
        const el = m.element;
        if (fadeMs > 0 && !el.paused) {
          const v0 = el.volume, t0 = performance.now();
          const step = () => {
            const k = (performance.now() - t0) / fadeMs;
            if (k >= 1) { el.pause(); el.remove(); return; }
            el.volume = Math.max(0, v0 * (1 - k));
            requestAnimationFrame(step);
          };
          requestAnimationFrame(step);
        } else {
          el.pause();
          el.remove();
        }
      }
      if (m.reg) player.sound._unregister(m.id, m.reg);
      if (m.tex && player.renderer) player.renderer.deleteTexture(m.tex);
      if (m.maskTex && player.renderer) player.renderer.deleteTexture(m.maskTex);
      if (m.div) m.div.remove();
    }
    this.items = [];
  }
}

/* CSS transform that puts a w x h box onto four screen points (top-left, top-right,
   bottom-left, bottom-right): the projective map of the unit square, scaled. */
export function homography(w, h, pts) {
  const [p0, p1, p2, p3] = pts;
  // Unit square corners (0,0), (1,0), (0,1), (1,1) to p0, p1, p2, p3.
  const dx1 = p1.x - p3.x, dx2 = p2.x - p3.x, dy1 = p1.y - p3.y, dy2 = p2.y - p3.y;
  const sx = p0.x - p1.x - p2.x + p3.x, sy = p0.y - p1.y - p2.y + p3.y;
  const den = dx1 * dy2 - dx2 * dy1 || 1e-12;
  const g = (sx * dy2 - dx2 * sy) / den, hh = (dx1 * sy - sx * dy1) / den;
  const a = p1.x - p0.x + g * p1.x, b = p2.x - p0.x + hh * p2.x, c = p0.x;
  const d = p1.y - p0.y + g * p1.y, e = p2.y - p0.y + hh * p2.y, f = p0.y;
  const m = [a / w, d / w, 0, g / w, b / h, e / h, 0, hh / h, 0, 0, 1, 0, c, f, 0, 1];
  return 'matrix3d(' + m.map((x) => x.toFixed(8)).join(',') + ')';
}

export { panTiltFromDir };
