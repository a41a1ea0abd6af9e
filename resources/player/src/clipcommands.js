/* Camera clips of the player: the commands that start, pause and stop a node's animation
   sequence, and the step that plays the running clip (its view, its additional tracks and
   the passage to the sequence's next clip). The clips themselves are read in animation.js and
   sampled in clipplayer.js. A clip's view goes to the camera, which keeps it. */

import { ClipPlayer } from './clipplayer.js';
import { parseClips, TRACK_HOTSPOT, animationSettings, randomCandidates, randomNextIndex, transitionName } from './animation.js';
import { parseView } from './viewmaths.js';

export class ClipCommands {
  constructor(player) {
    this.player = player;
    this.clip = null;
  }

  /* Plays the node's clip of an animation sequence (by its title; empty plays the node's
     first clip). At its end the sequence goes on with its next clip, in this node or another. */
  startAnimation(name) {
    const node = this.player.node;
    if (!node) return;
    const clips = parseClips(node.animation);
    const title = name === undefined || name === null ? '' : String(name);
    const clip = clips.find((c) => c.animTitle === title && title !== '') || clips.find((c) => c.clipTitle === title && title !== '') ||
      (title === '' ? clips.find((c) => !c.clipTitle.startsWith('__')) : null);
    if (!clip) return;
    this._playClip(clip);
  }

  _playClip(clip) {
    const player = this.player, video = player.videoPano;
    player.camera.halt();
    this.clip = new ClipPlayer(clip, performance.now());
    // In step with a video panorama, the clip starts with the video and runs on its time.
    if (video && animationSettings(player.node.animation).syncWithVideo) {
      this.clip.followVideo();
      video.setTime(0);
      video.play();
    }
    player.triggerEvent('playerstatechanged');
  }

  /* Goes on with the paused clip; with none, starts the named animation (or the node's first clip). */
  resumeAnimation(name) {
    if (!this.clip) { this.startAnimation(name); return; }
    if (this.clip.pausedAt === null) return;
    this.clip.resume(performance.now());
    if (this.clip.clock && this.player.videoPano) this.player.videoPano.play();
    this.player.triggerEvent('playerstatechanged');
  }

  pauseAnimation() {
    if (!this.clip || this.clip.pausedAt !== null) return;
    this.clip.pause(performance.now());
    if (this.clip.clock && this.player.videoPano) this.player.videoPano.pause();
    this.player.triggerEvent('playerstatechanged');
  }

  stopAnimation() {
    if (!this.clip) return;
    this.clip = null;
    this.player.triggerEvent('playerstatechanged');
  }

  /* The node changed: its clip ends, with nothing to tell. */
  drop() { this.clip = null; }

  getIsAnimating() { return !!(this.clip && this.clip.pausedAt === null); }

  _stepClip(now) {
    const c = this.clip;
    if (!c || c.pausedAt !== null) return;
    const player = this.player;
    if (c.clock && player.videoPano) {
      const vp = player.videoPano;
      // A clip longer than the video plays the video again from its start.
      if (vp.el.ended && vp.spec.endaction !== 'exit' && c.elapsed(now) < c.clip.length) { vp.setTime(0); vp.play(); }
      c.syncToVideo(vp.time(), vp.el.duration);
    }
    const { view, additional, done } = c.sample(now);
    player.camera.follow(view);
    this._applyAdditionalTracks(additional);
    if (!done) return;
    const clip = c.clip;
    this.clip = null;
    this.player.triggerEvent('playerstatechanged');
    const to = this._nextClipOf(clip);
    if (!to) return;
    // The clip passes to the next with its own transition; a cut changes the picture at once.
    // The node change's zoom effects stay out: the next clip sets the camera itself.
    const type = transitionName(clip.transitionType);
    const t = type === 'cut' ? { enabled: true, type, blendtime: 0, zoomin: 0, zoomout: 0 }
      : { ...player.node.transition, enabled: true, type, zoomin: 0, zoomout: 0 };
    if (!(t.blendtime > 0) && type !== 'cut') t.blendtime = 1;
    if (to.nodeId && to.nodeId !== player.getCurrentNode()) {
      player.transitions.useNext(t);
      player._openNode(to.nodeId, parseView(to.startView), false);
    } else if (type !== 'cut' && player.renderer && !player.transitionsDisabled) {
      player.transitions._snapshot();
      player.transitions._runTransition(t);
    }
    const next = parseClips(player.node.animation).find((x) => x.animTitle === clip.animTitle && x.clipTitle === to.clipTitle);
    if (next) this._playClip(next);
  }

  /* Where a sequence goes on after a clip: its next element, or a random other one when the
     output asks for random order. */
  _nextClipOf(clip) {
    if (!clip.animTitle) return null;
    const player = this.player;
    if (animationSettings(player.node.animation).clipsRandom) {
      const list = randomCandidates(player.tour, player.node, clip.animTitle);
      const i = randomNextIndex(list, { nodeId: clip.nodeId || player.getCurrentNode(), clipTitle: clip.clipTitle });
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
        if (track.hotspot.coord && this.player.hotspotLayer.setPosition(track.hotspot.id, track.hotspot.coord, value)) this.player.invalidate();
      } else if (track.type !== TRACK_HOTSPOT) {
        this.player.setVariableValue(track.id, value);
      }
    }
  }
}
