/* Camera clips of the player: the commands that start, pause and stop a node's animation
   sequence, and the step that plays the running clip (its view, its additional tracks and
   the passage to the sequence's next clip). The clips themselves are read and sampled in
   animation.js. Methods of the player (see mixin.js). */

import { isProjection } from './geometry.js';
import { parseClips, ClipPlayer, TRACK_HOTSPOT, animationSettings, randomCandidates, randomNextIndex, transitionName } from './animation.js';
import { parseView } from './view.js';

export class ClipCommands {
  /* Plays the node's clip of an animation sequence (by its title; empty plays the node's
     first clip). At its end the sequence goes on with its next clip, in this node or another. */
  startAnimation(name) {
    if (!this.node) return;
    const clips = parseClips(this.node.animation);
    const title = name === undefined || name === null ? '' : String(name);
    const clip = clips.find((c) => c.animTitle === title && title !== '') || clips.find((c) => c.clipTitle === title && title !== '') ||
      (title === '' ? clips.find((c) => !c.clipTitle.startsWith('__')) : null);
    if (!clip) return;
    this._playClip(clip);
  }

  _playClip(clip) {
    this.anim = null;
    this.velocity = null;
    this.clip = new ClipPlayer(clip, performance.now());
    // In step with a video panorama, the clip starts with the video and runs on its time.
    if (this.videoPano && animationSettings(this.node.animation).syncWithVideo) {
      this.clip.followVideo();
      this.videoPano.setTime(0);
      this.videoPano.play();
    }
    this.triggerEvent('playerstatechanged');
  }

  /* Goes on with the paused clip; with none, starts the named animation (or the node's first clip). */
  resumeAnimation(name) {
    if (!this.clip) { this.startAnimation(name); return; }
    if (this.clip.pausedAt === null) return;
    this.clip.resume(performance.now());
    if (this.clip.clock && this.videoPano) this.videoPano.play();
    this.triggerEvent('playerstatechanged');
  }

  pauseAnimation() {
    if (!this.clip || this.clip.pausedAt !== null) return;
    this.clip.pause(performance.now());
    if (this.clip.clock && this.videoPano) this.videoPano.pause();
    this.triggerEvent('playerstatechanged');
  }

  stopAnimation() {
    if (!this.clip) return;
    this.clip = null;
    this.triggerEvent('playerstatechanged');
  }

  getIsAnimating() { return !!(this.clip && this.clip.pausedAt === null); }

  _stepClip(now) {
    const c = this.clip;
    if (!c || c.pausedAt !== null) return;
    if (c.clock && this.videoPano) {
      const vp = this.videoPano;
      // A clip longer than the video plays the video again from its start.
      if (vp.el.ended && vp.spec.endaction !== 'exit' && c.elapsed(now) < c.clip.length) { vp.setTime(0); vp.play(); }
      c.syncToVideo(vp.time(), vp.el.duration);
    }
    const { view, additional, done } = c.sample(now);
    const s = this.state;
    if (view.pan !== undefined) s.pan = view.pan;
    if (view.tilt !== undefined) s.tilt = view.tilt;
    if (view.fov !== undefined && view.fov > 0) s.fov = view.fov;
    if (view.projection !== undefined && isProjection(Math.round(view.projection)) && Math.round(view.projection) !== s.projection) {
      this.setProjection(Math.round(view.projection));
    }
    this._applyAdditionalTracks(additional);
    if (!done) return;
    const clip = c.clip;
    this.clip = null;
    this.triggerEvent('playerstatechanged');
    const to = this._nextClipOf(clip);
    if (!to) return;
    // The clip passes to the next with its own transition; a cut changes the picture at once.
    // The node change's zoom effects stay out: the next clip sets the camera itself.
    const type = transitionName(clip.transitionType);
    const t = type === 'cut' ? { enabled: true, type, blendtime: 0, zoomin: 0, zoomout: 0 }
      : { ...this.node.transition, enabled: true, type, zoomin: 0, zoomout: 0 };
    if (!(t.blendtime > 0) && type !== 'cut') t.blendtime = 1;
    if (to.nodeId && to.nodeId !== this.getCurrentNode()) {
      this.nextTransition = t;
      this._openNode(to.nodeId, parseView(to.startView), false);
    } else if (type !== 'cut' && this.renderer && !this.transitionsDisabled) {
      this._snapshot();
      this._runTransition(t);
    }
    const next = parseClips(this.node.animation).find((x) => x.animTitle === clip.animTitle && x.clipTitle === to.clipTitle);
    if (next) this._playClip(next);
  }

  /* Where a sequence goes on after a clip: its next element, or a random other one when the
     output asks for random order. */
  _nextClipOf(clip) {
    if (!clip.animTitle) return null;
    if (animationSettings(this.node.animation).clipsRandom) {
      const list = randomCandidates(this.tour, this.node, clip.animTitle);
      const i = randomNextIndex(list, { nodeId: clip.nodeId || this.getCurrentNode(), clipTitle: clip.clipTitle });
      return i >= 0 ? list[i] : null;
    }
    if (!clip.nextClipTitle) return null;
    return { nodeId: clip.nextClipNodeId, clipTitle: clip.nextClipTitle, startView: clip.nextClipStartView };
  }

  /* Additional tracks: a hotspot track moves the point hotspot it names, any other sets the
     skin variable (or custom property) of its name, raising "varchanged_<name>" on a change. */
  _applyAdditionalTracks(list) {
    for (const { track, value } of list) {
      if (track.hotspot) {
        if (track.hotspot.coord && this.hotspotLayer.setPosition(track.hotspot.id, track.hotspot.coord, value)) this._dirty = true;
      } else if (track.type !== TRACK_HOTSPOT) {
        this.setVariableValue(track.id, value);
      }
    }
  }
}
