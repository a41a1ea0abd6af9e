/* Camera animations of the tour document: the clips of a node's "animation" element, each a
   set of keyframe tracks (pan, tilt, fov, projection) with linear, Bezier and hold curves.
   Clip and keyframe times are in tenths of a second. */

const PROPS = { 0: 'pan', 1: 'tilt', 2: 'fov', 3: 'projection' };

const num = (el, name, def) => {
  const v = parseFloat(el && el.attrs[name] !== undefined ? el.attrs[name] : '');
  return Number.isFinite(v) ? v : def;
};

export function parseClips(animationEl) {
  if (!animationEl) return [];
  return (animationEl.children || []).filter((c) => c.name === 'clip').map((c) => {
    const a = c.attrs;
    const tracks = {};
    for (const k of (c.children || []).filter((x) => x.name === 'keyframe')) {
      const prop = PROPS[Math.round(num(k, 'property', 0))];
      if (!prop) continue;
      (tracks[prop] ||= []).push({
        time: num(k, 'time', 0), value: num(k, 'value', 0), type: Math.round(num(k, 'type', 0)),
        inTime: num(k, 'bezierintime', NaN), inValue: num(k, 'bezierinvalue', NaN),
        outTime: num(k, 'bezierouttime', NaN), outValue: num(k, 'bezieroutvalue', NaN),
        transitionTime: num(k, 'transitiontime', 0),
      });
    }
    for (const t of Object.values(tracks)) t.sort((p, q) => p.time - q.time);
    return {
      animTitle: a.animtitle || '', clipTitle: a.cliptitle || '', nodeId: a.nodeid || '', length: num(c, 'length', 100),
      nextClipTitle: a.nextcliptitle || '', nextClipNodeId: a.nextclipnodeid || '', nextClipStartView: a.nextclipstartview || '',
      transitionType: Math.round(num(c, 'transitiontype', 0)), tracks,
    };
  });
}

/* One coordinate of a cubic Bezier segment for a parameter s. */
function bez(p0, p1, p2, p3, s) {
  const r = 1 - s;
  return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
}

/* The value of a track at time t. Between two keyframes the left one's type decides: hold
   keeps its value, linear interpolates, the Bezier types follow the handles (the curve's
   time is solved for t by bisection, as it rises monotonically). */
export function trackValue(track, t) {
  if (!track || !track.length) return undefined;
  if (t <= track[0].time) return track[0].value;
  const last = track[track.length - 1];
  if (t >= last.time) return last.value;
  let i = 0;
  while (i < track.length - 1 && track[i + 1].time <= t) i++;
  const a = track[i], b = track[i + 1];
  const span = b.time - a.time;
  if (span <= 0 || a.type === 3) return a.value;
  const lin = (t - a.time) / span;
  const bezA = a.type === 1 || a.type === 2;
  const bezB = b.type === 1 || b.type === 2;
  if (!bezA && !bezB) return a.value + (b.value - a.value) * lin;
  const ot = bezA && Number.isFinite(a.outTime) ? a.outTime : a.time + span / 3;
  const ov = bezA && Number.isFinite(a.outValue) ? a.outValue : a.value + (b.value - a.value) / 3;
  const it = bezB && Number.isFinite(b.inTime) ? b.inTime : b.time - span / 3;
  const iv = bezB && Number.isFinite(b.inValue) ? b.inValue : b.value - (b.value - a.value) / 3;
  let lo = 0, hi = 1;
  for (let k = 0; k < 40; k++) {
    const mid = (lo + hi) / 2;
    if (bez(a.time, Math.min(Math.max(ot, a.time), b.time), Math.min(Math.max(it, a.time), b.time), b.time, mid) < t) lo = mid; else hi = mid;
  }
  return bez(a.value, ov, iv, b.value, (lo + hi) / 2);
}

/* A running clip: the player asks it each frame for the view. */
export class ClipPlayer {
  constructor(clip, now) {
    this.clip = clip;
    this.start = now;
    this.pausedAt = null;
  }

  elapsed(now) { return ((this.pausedAt !== null ? this.pausedAt : now) - this.start) / 100; }

  pause(now) { if (this.pausedAt === null) this.pausedAt = now; }

  resume(now) {
    if (this.pausedAt === null) return;
    this.start += now - this.pausedAt;
    this.pausedAt = null;
  }

  /* { pan, tilt, fov, projection } (only the animated ones) and whether the clip is over. */
  sample(now) {
    const t = this.elapsed(now);
    const out = {};
    for (const [prop, track] of Object.entries(this.clip.tracks)) {
      const v = trackValue(track, Math.min(t, this.clip.length));
      if (v !== undefined) out[prop] = v;
    }
    return { view: out, done: t >= this.clip.length };
  }
}
