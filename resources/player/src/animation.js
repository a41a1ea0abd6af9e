/* Camera animations of the tour document: the clips of a node's "animation" element, each a
   set of keyframe tracks (pan, tilt, fov, projection) with linear, Bezier and hold curves,
   and additional tracks (skin variables, custom properties, hotspot positions), keyframes of
   property 4 named by their "additionaltrackid".
   Clip and keyframe times are in tenths of a second. */

import { childrenNamed, readFlag, readNumber, readText } from './xmlreader.js';

const PROPS = { 0: 'pan', 1: 'tilt', 2: 'fov', 3: 'projection' };

const num = (el, name, def) => readNumber(el.attrs[name], def);

/* Types of additional tracks, as the skin's variables have them. */
export const TRACK_TEXT = 0, TRACK_NUMBER = 1, TRACK_BOOLEAN = 2, TRACK_HOTSPOT = 3;

export function parseClips(animationEl) {
  return childrenNamed(animationEl, 'clip').map((c) => {
    const a = c.attrs;
    const tracks = {};
    const additional = new Map();
    for (const k of childrenNamed(c, 'keyframe')) {
      const code = Math.round(num(k, 'property', 0));
      const key = {
        time: num(k, 'time', 0), value: num(k, 'value', 0), type: Math.round(num(k, 'type', 0)),
        inTime: num(k, 'bezierintime', NaN), inValue: num(k, 'bezierinvalue', NaN),
        outTime: num(k, 'bezierouttime', NaN), outValue: num(k, 'bezieroutvalue', NaN),
        transitionTime: num(k, 'transitiontime', 0),
      };
      if (code === 4) {
        const id = readText(k.attrs.additionaltrackid);
        if (!id) continue;
        let t = additional.get(id);
        if (!t) additional.set(id, (t = { id, type: undefined, keys: [] }));
        key.text = readText(k.attrs.valuestring);
        const type = num(k, 'additionaltracktype', NaN);
        if (t.type === undefined && Number.isFinite(type)) t.type = Math.round(type);
        t.keys.push(key);
        continue;
      }
      const prop = PROPS[code];
      if (!prop) continue;
      (tracks[prop] ||= []).push(key);
    }
    for (const t of Object.values(tracks)) t.sort((p, q) => p.time - q.time);
    for (const t of additional.values()) {
      t.keys.sort((p, q) => p.time - q.time);
      // A track written without its type: text when its keyframes carry texts, else a number.
      if (t.type === undefined) t.type = t.keys.some((k) => k.text !== '') ? TRACK_TEXT : TRACK_NUMBER;
      const parts = t.id.split('|');
      t.hotspot = t.type === TRACK_HOTSPOT && parts.length === 2 ? { id: parts[0], coord: parts[1] === 'pan' ? 'pan' : parts[1] === 'tilt' ? 'tilt' : '' } : null;
    }
    return {
      animTitle: readText(a.animtitle), clipTitle: readText(a.cliptitle), nodeId: readText(a.nodeid), length: num(c, 'length', 100),
      nextClipTitle: readText(a.nextcliptitle), nextClipNodeId: readText(a.nextclipnodeid), nextClipStartView: readText(a.nextclipstartview),
      transitionType: Math.round(num(c, 'transitiontype', 0)), tracks, additional: [...additional.values()],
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

/* The keyframe in force at time t on a stepwise track: the last one at or before t, the
   first one before it. */
function keyAt(keys, t) {
  let k = keys[0];
  for (const x of keys) { if (x.time <= t) k = x; else break; }
  return k;
}

/* The value of an additional track at time t: numbers and hotspot positions follow the
   keyframes' curves as the camera tracks do; texts and booleans step from keyframe to
   keyframe (a boolean from its text "true"/"false", else from its number). */
export function additionalValue(track, t) {
  if (!track || !track.keys.length) return undefined;
  if (track.type === TRACK_TEXT) return keyAt(track.keys, t).text;
  if (track.type === TRACK_BOOLEAN) {
    const k = keyAt(track.keys, t);
    const s = k.text.trim().toLowerCase();
    return s !== '' ? s === 'true' || s === '1' : k.value !== 0;
  }
  return trackValue(track.keys, t);
}

/* The next element of a sequence played in random order: any element whose clip is not the
   one that just ended (a clip is its node and title), the same one only when there is no
   other. elements: [{ nodeId, clipTitle }]; random: a function giving numbers in [0, 1). */
export function randomNextIndex(elements, current, random = Math.random) {
  if (!elements.length) return -1;
  const same = (e) => current && e.nodeId === current.nodeId && e.clipTitle === current.clipTitle;
  const others = [];
  elements.forEach((e, i) => { if (!same(e)) others.push(i); });
  if (!others.length) return elements.findIndex(same);
  const r = Math.min(Math.max(Number(random()) || 0, 0), 0.999999999);
  return others[Math.floor(r * others.length)];
}

/* The transition effect of a clip's "transitiontype" code; 0 is a cut. */
const TRANSITIONS = ['cut', 'crossdissolve', 'diptocolor', 'irisround', 'irisrectangular', 'wipeleftright', 'wiperightleft',
  'wipetopbottom', 'wipebottomtop', 'wiperandom', 'irisroundcenter', 'irisrectangularcenter'];

export function transitionName(code) {
  return TRANSITIONS[code] || (Number.isFinite(code) && code > 0 ? 'crossdissolve' : 'cut');
}

/* The switches of a node's "animation" element. */
export function animationSettings(animationEl) {
  const a = (animationEl && animationEl.attrs) || {};
  return { syncWithVideo: readFlag(a.syncanimationwithvideo, false), clipsRandom: readFlag(a.clipsrandom, false) };
}

/* The clips a sequence may go on with in random order: its elements whose node carries an
   ordinary clip (not a fly-in or video panorama clip) for them, as { nodeId, clipTitle,
   startView }. Without sequences (a single panorama) the node's own clips of the sequence. */
export function randomCandidates(tour, node, animTitle) {
  const playable = (n, title) => !!n && !title.startsWith('__') &&
    parseClips(n.animation).some((c) => c.animTitle === animTitle && c.clipTitle === title);
  const seq = tour && (tour.sequences || []).find((s) => (s.attrs.title || 'Animation01') === animTitle);
  if (seq) {
    return childrenNamed(seq, 'sequenceelement')
      .map((e) => ({ nodeId: readText(e.attrs.nodeid), clipTitle: readText(e.attrs.cliptitle), startView: readText(e.attrs.startview) }))
      .filter((e) => playable(tour.nodeById.get(e.nodeId), e.clipTitle));
  }
  return parseClips(node && node.animation).filter((c) => c.animTitle === animTitle && !c.clipTitle.startsWith('__'))
    .map((c) => ({ nodeId: node.id, clipTitle: c.clipTitle, startView: '' }));
}
