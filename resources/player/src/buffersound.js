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
      // Sound waits for the visitor's first gesture, which resumes the context (after one, the
      // resume is under way).
      ctx.resume().catch(() => {});
      this.player._soundsRefused(0);
    } else if (ctx.state === 'running') this.player._soundsAllowed();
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
