/* The media a node places in the panorama: sounds (background, surround and directional, and
   the skin's from decoded buffers), pinned images, videos and web elements on the sphere, their
   fades and clicks, and what a node change keeps of them. */

import { resolveUrl } from './nodeimages.js';
import { needsCors, mediaElement, mediaVolume, fadeShare, playWithFallback, readMediaItems } from './media.js';
import { pinnedCorners, hitPinned, directionalGain, stereoPan, homography } from './mediamath.js';
import { BufferSound } from './buffersound.js';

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
