/* Media commands of the player: what skins do with the document's media and their own media
   elements (play, pause, stop, seek, volume, mute, show), the video panorama's controls, and
   the browser's rule that sound waits for a gesture. The media themselves are in videopano.js
   and medialayer.js. It holds the registered media, the overall volume and whether sound may
   play. */

import { playWithFallback, mediaVolume, fadeElement, setMutedByVisitor, wakeSound, holdPlaying } from './media.js';

export class MediaCommands {
  constructor(player) {
    this.player = player;
    this.media = new Map();
    // setVolume / changeVolume with "_all": multiplies every medium's own level.
    this._overallVolume = 1;
    // Whether the browser lets the tour sound: claimed only once it has (a medium sounded, the
    // audio ran, or the visitor made a gesture), never while its answer is still to come.
    this._gestures = typeof navigator !== 'undefined' && navigator.userActivation && navigator.userActivation.hasBeenActive ? 1 : 0;
    this.soundsPermitted = this._gestures > 0;
    this._mutedAll = false;
    this._gestureWokeSound = false;
  }

  registerVideoElement(id, el) {
    const reg = { id: String(id), element: el, autoplay: false, level: 1 };
    this.media.set(String(id), reg);
    this._takeMuted(el);
    if (el && el.addEventListener) {
      el.addEventListener('play', () => this.player.triggerEvent('videostarted', { id, video: el }));
      el.addEventListener('pause', () => this.player.triggerEvent('videopaused', { id, video: el }));
      el.addEventListener('ended', () => { this.player.triggerEvent('videoended', { id, video: el }); this.player.triggerEvent('mediaended', { id }); });
    }
    return reg;
  }

  /* A medium of the node's media layer joins the registry, or leaves it while it is still there. */
  _register(id, reg) { this.media.set(id, reg); }
  _unregister(id, reg) { if (this.media.get(id) === reg) this.media.delete(id); }

  /* The media element of a medium; a sound played from a decoded buffer has none and is
     reached through getMediaBufferSourceObject. */
  getMediaObject(id) { const m = this.media.get(String(id)); return m && !m.buffer ? m.element : null; }
  getMediaBufferSourceObject(id) { const m = this.media.get(String(id)); return m && m.buffer ? m.buffer : null; }
  _mediaOf(id) { const m = this.media.get(String(id)); return m ? m.element : null; }
  isPlaying(id) { const e = this._mediaOf(id); return !!(e && !e.paused && !e.ended); }

  _eachMedia(id, fn) {
    const key = String(id);
    for (const [k, m] of this.media) if ((key === '_all' || k === key) && m.element) fn(m.element, m);
  }

  playSound(id, loop) {
    this._eachMedia(id, (e, m) => {
      if (loop !== undefined && loop !== null && loop !== '') {
        const n = Math.round(Number(loop));
        e.loop = n === 0;
        if (m.item) m.item.loopsLeft = n;
      }
      playWithFallback(this.player, e);
    });
  }

  pauseSound(id) { this._eachMedia(id, (e) => e.pause && e.pause()); }
  stopSound(id) {
    this._eachMedia(id, (e) => {
      if (e.stop) { e.stop(); return; }
      if (e.pause) e.pause();
      try { e.currentTime = 0; } catch (x) { /* not seekable */ }
    });
  }
  playPauseSound(id, loop) { if (this.isPlaying(id)) this.pauseSound(id); else this.playSound(id, loop); }
  playStopSound(id, loop) { if (this.isPlaying(id)) this.stopSound(id); else this.playSound(id, loop); }
  activateSound(id, v) { if (Number(v) === 0 || v === false) this.pauseSound(id); else this.playSound(id); }
  soundGetTime(id) { const e = this._mediaOf(id); return e ? e.currentTime || 0 : 0; }
  soundSetTime(id, t) { this._eachMedia(id, (e) => { try { e.currentTime = Math.max(0, Number(t) || 0); } catch (x) { /* not seekable */ } }); }
  soundSetPlaybackRate(id, r) { this._eachMedia(id, (e) => { e.playbackRate = Number(r) || 1; }); }

  /* ms: the time the media fade in or out over (none when not above 0). */
  setMediaVisibility(id, v, ms) {
    const show = !(Number(v) === 0 || v === false);
    const key = String(id);
    const time = Number(ms) > 0 ? Number(ms) : 0;
    if (this.player.mediaLayer) this.player.mediaLayer.setVisible(key, show, time);
    this._eachMedia(key, (e, m) => { if (!m.item) fadeElement(e, show, time); });
  }

  _applyVolume(m) {
    if (m.item && this.player.mediaLayer) this.player.mediaLayer.updateVolume(m.item);
    else m.element.volume = mediaVolume(m.level, this._overallVolume);
  }

  /* "_all" sets the overall volume, which every medium's own level is multiplied by (also
     of media registered later); an id sets that medium's level. */
  setVolume(id, v) { this._volumeBy(id, () => Number(v) || 0); }
  changeVolume(id, d) { this._volumeBy(id, (level) => level + (Number(d) || 0)); }
  _volumeBy(id, f) {
    const clamp = (x) => Math.max(0, Math.min(1, x));
    if (String(id) === '_all') {
      this._overallVolume = clamp(f(this._overallVolume));
      this._eachMedia('_all', (e, m) => this._applyVolume(m));
      if (this.player.videoPano) this.player.videoPano.applyVolume();
      return;
    }
    this._eachMedia(id, (e, m) => { m.level = clamp(f(m.level)); this._applyVolume(m); });
  }
  /* "_all" mutes or unmutes the whole tour, also the media that later nodes make, until the
     visitor says otherwise; an id reaches that medium alone. */
  mute(id) {
    if (String(id) === '_all') { this._setMutedAll(true); return; }
    this._eachMedia(id, (e) => setMutedByVisitor(e, true));
    if (this._videoMatches(id)) this.player.videoPano.setMuted(true);
  }
  unmute(id) {
    if (String(id) === '_all') { this._setMutedAll(false); return; }
    this._eachMedia(id, (e) => { e.muted = false; });
    if (this._videoMatches(id)) this.player.videoPano.setMuted(false);
  }
  toggleMuted(id) {
    if (String(id) === '_all') {
      // The press that let the silent tour sound is the visitor asking for sound, not to mute it.
      const woke = this._gestureWokeSound;
      this._gestureWokeSound = false;
      this._setMutedAll(woke && !this._mutedAll ? false : !this._mutedAll);
      return;
    }
    this._eachMedia(id, (e) => { e.muted = !e.muted; });
    if (this._videoMatches(id)) this.player.videoPano.setMuted(!this.player.videoPano.muted());
  }
  isMuted() { return !!this._mutedAll; }
  _setMutedAll(on) {
    this._eachMedia('_all', (e) => setMutedByVisitor(e, on));
    if (this.player.videoPano) this.player.videoPano.setMuted(on, true);
    if (!!this._mutedAll === on) return;
    this._mutedAll = on;
    this.player.triggerEvent('mutedchanged');
  }
  /* A medium made after the visitor muted the tour starts muted. */
  _takeMuted(el) { if (el && this._mutedAll) el.muted = true; }
  _videoMatches(id) { return !!this.player.videoPano && (String(id) === '_all' || String(id) === '_videopanorama'); }
  startAutoplayMedia() { for (const m of this.media.values()) if (m.autoplay && m.element && m.element.paused) this.playSound(m.id); }
  getHasSounds() { return this.media.size > 0 || !!this.player.videoPano; }
  getSoundsPermitted() { return this.soundsPermitted; }

  /* A medium had to start muted: sound waits for the visitor's first gesture. asked: the number
     of gestures when the medium was asked to play; a refusal that arrives after a later gesture
     (late, on a loaded machine) answered an ask made before it, and sound may play now. True
     when the refusal holds. */
  _soundsRefused(asked = this._gestures) {
    if (this._gestures > asked) return false;
    if (this.soundsPermitted) {
      this.soundsPermitted = false;
      this.player.triggerEvent('soundspermittedchanged');
    }
    return true;
  }

  /* A medium sounded or the audio ran: the browser lets the tour sound. */
  _soundsAllowed() {
    if (this.soundsPermitted) return;
    this.soundsPermitted = true;
    this.player.triggerEvent('soundspermittedchanged');
  }

  /* kind: the event; a press or key going down starts a new gesture. */
  _gesture(kind) {
    this._gestures++;
    if (this._audio && this._audio.state === 'suspended') this._audio.resume().catch(() => {});
    if (this.soundsPermitted) {
      if (kind === 'pointerdown' || kind === 'keydown') this._gestureWokeSound = false;
      return;
    }
    this.soundsPermitted = true;
    this._gestureWokeSound = true;
    for (const m of this.media.values()) wakeSound(this.player, m.element, !!this._mutedAll);
    if (this.player.videoPano) this.player.videoPano.wakeSound(!!this._mutedAll);
    this.player.triggerEvent('soundspermittedchanged');
  }

  /* The page went out of sight (hidden) or came back: what played pauses, sounds of the
     decoded buffers with their context, and resumes on return; what the visitor had paused
     stays paused. */
  _pageHidden(hidden) {
    if (hidden) {
      if (this._heldByPage) return;
      const held = [];
      for (const m of this.media.values()) if (holdPlaying(m.element)) held.push(m.element);
      const video = this.player.videoPano && this.player.videoPano.hold() ? this.player.videoPano : null;
      const ctx = this._audio && this._audio.state === 'running' ? this._audio : null;
      if (ctx) ctx.suspend().catch(() => {});
      this._heldByPage = { held, video, ctx };
      return;
    }
    const was = this._heldByPage;
    this._heldByPage = null;
    if (!was) return;
    for (const e of was.held) if (e.paused) playWithFallback(this.player, e);
    if (was.video) was.video.resumeHeld();
    if (was.ctx) was.ctx.resume().catch(() => {});
  }

  _audioContext() {
    if (this._audio === undefined) {
      const C = window.AudioContext || window.webkitAudioContext;
      try { this._audio = C ? new C() : null; } catch (e) { this._audio = null; }
    }
    return this._audio;
  }

  videoPanoPlay() { if (this.player.videoPano) this.player.videoPano.play(); }
  videoPanoPause() { if (this.player.videoPano) this.player.videoPano.pause(); }
  videoPanoStop() { if (this.player.videoPano) this.player.videoPano.stop(); }
  getVideoPanoTime() { return this.player.videoPano ? this.player.videoPano.time() : 0; }
  setVideoPanoTime(t) { if (this.player.videoPano) this.player.videoPano.setTime(t); }
}
