/* A clip being played: its time (the page's, or its video's), pausing, and the view and
   additional tracks' values it gives at a time. */

import { trackValue, additionalValue } from './animation.js';
import { VideoClock } from './videoclock.js';

/* A running clip: the player asks it each frame for the view. */
export class ClipPlayer {
  constructor(clip, now) {
    this.clip = clip;
    this.start = now;
    this.pausedAt = null;
  }

  elapsed(now) {
    if (this.clock) return this.clockTime;
    return ((this.pausedAt !== null ? this.pausedAt : now) - this.start) / 100;
  }

  /* From now on the clip's time is the video's (see VideoClock). */
  followVideo() { this.clock = new VideoClock(); this.clockTime = 0; }

  syncToVideo(time, duration) { if (this.clock && this.pausedAt === null) this.clockTime = this.clock.tenths(time, duration); }

  pause(now) { if (this.pausedAt === null) this.pausedAt = now; }

  resume(now) {
    if (this.pausedAt === null) return;
    this.start += now - this.pausedAt;
    this.pausedAt = null;
  }

  /* { pan, tilt, fov, projection } (only the animated ones), the additional tracks' values
     ([{ track, value }]) and whether the clip is over. */
  sample(now) {
    const t = this.elapsed(now);
    const at = Math.min(t, this.clip.length);
    const out = {};
    for (const [prop, track] of Object.entries(this.clip.tracks)) {
      const v = trackValue(track, at);
      if (v !== undefined) out[prop] = v;
    }
    const additional = [];
    for (const track of this.clip.additional || []) {
      const v = additionalValue(track, at);
      if (v !== undefined) additional.push({ track, value: v });
    }
    return { view: out, additional, done: t >= this.clip.length };
  }
}
