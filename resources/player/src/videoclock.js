/* Keeps a clip's time on the video panorama's: the video's seconds plus the loops it has
   made, where a clip runs longer than the video. */
export class VideoClock {
  constructor() { this.offset = 0; this.last = null; }

  /* The clip time in tenths of a second for the video at `time` of `duration` seconds. A
     video that jumped back by more than half its length has looped. */
  tenths(time, duration) {
    const d = Number.isFinite(duration) && duration > 0 ? duration : 0;
    if (this.last !== null && d > 0 && time < this.last - d / 2) this.offset += d;
    this.last = time;
    return (time + this.offset) * 10;
  }
}
