/* The video of a video panorama: its media element, the frames it hands the renderer as a
   texture (both eyes' parts of a stereo frame), its volume, playing and seeking, and what the
   document asks for at its end. */

import { resolveUrl } from './nodeimages.js';
import { mediaElement, mediaVolume, playWithFallback, setMutedByVisitor, wakeSound, holdPlaying } from './media.js';

// How long after a seek or load a paused video's frame is taken again each frame.
const PICTURE_SETTLE_MS = 1000;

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

  /* The sound, as the media commands set it; byVisitor: the browser's rule no longer holds it. */
  muted() { return this.el.muted; }
  setMuted(on, byVisitor = false) {
    if (byVisitor) setMutedByVisitor(this.el, on);
    else this.el.muted = on;
  }
  wakeSound(muted) { wakeSound(this.player, this.el, muted); }

  /* Paused while the page is out of sight (true when it played), and played again on return. */
  hold() { return holdPlaying(this.el); }
  resumeHeld() { if (this.el.paused) playWithFallback(this.player, this.el); }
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
