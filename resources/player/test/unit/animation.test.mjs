import { test } from 'node:test';
import assert from 'node:assert/strict';
import { HalvoraPlayer } from '../../src/halvoraplayer.js';
import { Camera } from '../../src/camera.js';
import { ClipCommands } from '../../src/clipcommands.js';
import { NodeTransitions } from '../../src/nodetransitions.js';
import { Stage } from '../../src/stage.js';
import { parseXml } from '../../src/xmlreader.js';
import { parseClips, additionalValue, randomNextIndex, randomCandidates, transitionName } from '../../src/animation.js';
import { VideoClock } from '../../src/videoclock.js';
import { ClipPlayer } from '../../src/clipplayer.js';

const near = (a, b, eps = 1e-3, what = '') => assert.ok(Math.abs(a - b) <= eps, what + ': ' + a + ' is not ' + b);

const kf = (time, value, track, extra = '') =>
  '<keyframe time="' + time + '" value="' + value + '" property="4" additionaltrackid="' + track + '" ' + extra + '/>';

/* One clip with the tracks the writer gives a skin variable of each type and a hotspot. */
const CLIP = '<animation><clip animtitle="A" cliptitle="C" length="40">' +
  '<keyframe time="0" value="5" property="0" type="0"/><keyframe time="40" value="25" property="0" type="0"/>' +
  kf(40, 40, 'level', 'type="0" additionaltracktype="1"') + kf(0, 0, 'level', 'type="0" additionaltracktype="1"') +
  kf(0, 0, 'ease', 'type="1" bezierouttime="12" bezieroutvalue="0" additionaltracktype="1"') +
  kf(40, 10, 'ease', 'type="1" bezierintime="28" bezierinvalue="10" additionaltracktype="1"') +
  kf(0, 0, 'caption', 'type="3" valuestring="first" additionaltracktype="0"') +
  kf(20, 0, 'caption', 'type="3" valuestring="second" additionaltracktype="0"') +
  kf(0, 0, 'shown', 'type="3" valuestring="false" additionaltracktype="2"') +
  kf(30, 0, 'shown', 'type="3" valuestring="true" additionaltracktype="2"') +
  kf(0, 1, 'flag', 'type="3" additionaltracktype="2"') + kf(10, 0, 'flag', 'type="3" additionaltracktype="2"') +
  kf(0, 0, 'spot|pan', 'type="0" additionaltracktype="3"') + kf(40, 80, 'spot|pan', 'type="0" additionaltracktype="3"') +
  kf(0, -10, 'spot|tilt', 'type="0" additionaltracktype="3"') +
  kf(0, 3, 'old', 'type="0"') + kf(0, 0, 'oldtext', 'type="3" valuestring="hi"') +
  '<keyframe time="0" value="7" property="4" additionaltrackid=""/>' +
  '</clip></animation>';

test('additional tracks are read per track id, sorted, with their type and hotspot pair', () => {
  const [clip] = parseClips(parseXml(CLIP));
  const byId = new Map(clip.additional.map((t) => [t.id, t]));
  // A keyframe of property 4 without a track id belongs to no track.
  assert.deepEqual([...byId.keys()].sort(), ['caption', 'ease', 'flag', 'level', 'old', 'oldtext', 'shown', 'spot|pan', 'spot|tilt']);
  assert.deepEqual(byId.get('level').keys.map((k) => k.time), [0, 40], 'sorted by time');
  // [track id, type, hotspot pair]; tracks written without a type are texts where they carry texts.
  const rows = [
    ['level', 1, null], ['caption', 0, null], ['shown', 2, null], ['spot|pan', 3, { id: 'spot', coord: 'pan' }],
    ['spot|tilt', 3, { id: 'spot', coord: 'tilt' }], ['old', 1, null], ['oldtext', 0, null],
  ];
  for (const [id, type, hotspot] of rows) {
    assert.equal(byId.get(id).type, type, id + ' type');
    assert.deepEqual(byId.get(id).hotspot, hotspot, id + ' hotspot');
  }
  assert.deepEqual(Object.keys(clip.tracks), ['pan'], 'additional keyframes stay out of the camera tracks');
});

test('additional track values over time: numbers on their curves, texts and booleans stepwise', () => {
  const [clip] = parseClips(parseXml(CLIP));
  const track = (id) => clip.additional.find((t) => t.id === id);
  // [track, time, value]
  const rows = [
    ['level', -5, 0], ['level', 0, 0], ['level', 10, 10], ['level', 25.5, 25.5], ['level', 40, 40], ['level', 60, 40],
    // Flat handles ease in and out: slow at the ends, half way at the middle.
    ['ease', 20, 5], ['spot|pan', 10, 20], ['spot|pan', 30, 60], ['spot|tilt', 30, -10],
    ['caption', 0, 'first'], ['caption', 19.9, 'first'], ['caption', 20, 'second'], ['caption', 99, 'second'],
    ['shown', 29, false], ['shown', 30, true], ['flag', 5, true], ['flag', 10, false], ['oldtext', 3, 'hi'],
  ];
  for (const [id, t, want] of rows) {
    const got = additionalValue(track(id), t);
    if (typeof want === 'number') near(got, want, 1e-3, id + ' at ' + t);
    else assert.equal(got, want, id + ' at ' + t);
  }
  const ease = track('ease');
  assert.ok(additionalValue(ease, 4) < 1 && additionalValue(ease, 36) > 9, 'eased at both ends');
  // The running clip hands every track's value with the camera's view.
  const p = new ClipPlayer(clip, 1000);
  const s = p.sample(1000 + 1500);
  near(s.view.pan, 5 + 20 * 15 / 40);
  assert.equal(s.additional.find((a) => a.track.id === 'caption').value, 'first');
  near(s.additional.find((a) => a.track.id === 'level').value, 15);
  assert.equal(s.done, false);
});

test('random order never picks the clip that just ended while there is another', () => {
  const E = (n, c) => ({ nodeId: n, clipTitle: c });
  const three = [E('a', 'C1'), E('a', 'C2'), E('b', 'C3')];
  // [elements, current, random numbers, index wanted for each]
  const rows = [
    [three, E('a', 'C1'), [0, 0.49, 0.5, 0.999999], [1, 1, 2, 2]],
    [three, E('a', 'C2'), [0, 0.7, 1], [0, 2, 2]],
    [three, E('b', 'C3'), [0.2, 0.6], [0, 1]],
    // The same clip twice in the sequence counts as one clip.
    [[E('a', 'C1'), E('a', 'C2'), E('a', 'C1')], E('a', 'C1'), [0, 0.9], [1, 1]],
    // A clip of the same title on another node is another clip.
    [[E('a', 'C1'), E('b', 'C1')], E('a', 'C1'), [0.3], [1]],
    // One clip only: it plays again.
    [[E('a', 'C1')], E('a', 'C1'), [0.4], [0]],
    [[], E('a', 'C1'), [0.4], [-1]],
    // A current clip outside the list: any element.
    [three, E('z', 'Q'), [0, 0.5, 0.9], [0, 1, 2]],
  ];
  for (const [list, current, randoms, want] of rows) {
    assert.deepEqual(randoms.map((r) => randomNextIndex(list, current, () => r)), want, JSON.stringify([list, current]));
  }
  // Over many passes with the real random source every other clip comes up and none repeats.
  let cur = three[0];
  const seen = new Set();
  for (let i = 0; i < 300; i++) {
    const next = three[randomNextIndex(three, cur)];
    assert.notDeepEqual(next, cur, 'pass ' + i);
    seen.add(next.clipTitle);
    cur = next;
  }
  assert.deepEqual([...seen].sort(), ['C1', 'C2', 'C3']);
});

test('the clips random order may pick: ordinary clips of the sequence whose node carries them', () => {
  const node = (id, clips) => ({ id, animation: parseXml('<animation>' + clips.map(([a, c]) => '<clip animtitle="' + a + '" cliptitle="' + c + '"/>').join('') + '</animation>') });
  const a = node('a', [['S', 'C1'], ['S', 'C2'], ['Other', 'C9'], ['', '__FlyIn']]);
  const b = node('b', [['S', 'C3']]);
  const seq = parseXml('<masternode><animationsequences><sequence title="S">' +
    '<sequenceelement nodeid="a" cliptitle="C1" startview="1/2/3/4"/><sequenceelement nodeid="gone" cliptitle="C1"/>' +
    '<sequenceelement nodeid="a" cliptitle="__FlyIn"/><sequenceelement nodeid="b" cliptitle="C3" startview="5/6/7/4"/>' +
    '<sequenceelement nodeid="b" cliptitle="Missing"/></sequence></animationsequences></masternode>').children[0];
  const tour = { sequences: seq.children, nodeById: new Map([['a', a], ['b', b]]) };
  assert.deepEqual(randomCandidates(tour, a, 'S'), [
    { nodeId: 'a', clipTitle: 'C1', startView: '1/2/3/4' }, { nodeId: 'b', clipTitle: 'C3', startView: '5/6/7/4' }]);
  // A single panorama has no sequences: the node's own clips of the sequence.
  assert.deepEqual(randomCandidates({ sequences: [], nodeById: new Map() }, a, 'S').map((e) => e.clipTitle), ['C1', 'C2']);
});

test('a clip in step with the video counts the video\'s loops', () => {
  const c = new VideoClock();
  // [video time, duration, clip time in tenths]
  const rows = [[0, 4, 0], [1.5, 4, 15], [3.9, 4, 39], [0.1, 4, 41], [2, 4, 60], [3.95, 4, 79.5], [0.05, 4, 80.5],
    // A seek back by less than half the video is no loop; an unknown duration never loops.
    [0, 4, 80], [1, NaN, 90]];
  for (const [time, duration, want] of rows) near(c.tenths(time, duration), want, 1e-9, 'video at ' + time);
  assert.equal(transitionName(0), 'cut');
  assert.equal(transitionName(5), 'wipeleftright');
  assert.equal(transitionName(11), 'irisrectangularcenter');
  assert.equal(transitionName(42), 'crossdissolve');
});

/* A player without page on one node: what the clip steps use, stepped and read where the clips keep their clip. */
function stepper(animationXml) {
  const p = Object.create(HalvoraPlayer.prototype);
  const moved = [];
  Object.assign(p, {
    listeners: new Map(), variables: new Map(), tour: { sequences: [], nodeById: new Map() },
    node: { id: 'n1', animation: parseXml(animationXml), transition: { enabled: true, type: 'crossdissolve', blendtime: 1 } },
    renderer: null,
    hotspotLayer: { setPosition: (id, coord, v) => { moved.push([id, coord, v]); return true; } },
  });
  p.stage = new Stage(p);
  p.camera = new Camera(p);
  p.clips = new ClipCommands(p);
  p.transitions = new NodeTransitions(p);
  p._stepClip = (now) => p.clips._stepClip(now);
  Object.defineProperty(p, 'clip', { get: () => p.clips.clip });
  p.tour.nodeById.set('n1', p.node);
  p.getCurrentNode = () => 'n1';
  return { p, moved };
}

test('a running clip sets the variables and hotspot positions of its tracks, raising "varchanged_" on changes', () => {
  const { p, moved } = stepper(CLIP);
  const changes = [];
  p.addListener('varchanged_caption', (v) => changes.push(['caption', v]));
  p.addListener('varchanged_shown', (v) => changes.push(['shown', v]));
  p.startAnimation('A');
  const t0 = p.clip.start;
  for (const ms of [0, 500, 1000, 2100, 2200, 3100]) p._stepClip(t0 + ms);
  near(p.getVariableValue('level'), 31);
  assert.equal(p.getVariableValue('caption'), 'second');
  assert.equal(p.getVariableValue('shown'), true);
  assert.deepEqual(changes, [['caption', 'first'], ['shown', false], ['caption', 'second'], ['shown', true]]);
  const pans = moved.filter((m) => m[0] === 'spot' && m[1] === 'pan').map((m) => m[2]);
  assert.deepEqual(pans.map((v) => Math.round(v)), [0, 10, 20, 42, 44, 62]);
  assert.ok(moved.every((m) => m[0] === 'spot'), 'only the hotspot tracks move hotspots');
});

test('clips in random order go on with another clip of the sequence each time', () => {
  const clips = ['C1', 'C2', 'C3'].map((c) => '<clip animtitle="S" cliptitle="' + c + '" nodeid="n1" length="10" nextcliptitle="C1" transitiontype="0">' +
    '<keyframe time="0" value="0" property="0"/></clip>').join('');
  for (const [random, wantAllSame] of [['1', false], ['0', true]]) {
    const { p } = stepper('<animation clipsrandom="' + random + '">' + clips + '</animation>');
    p.startAnimation('S');
    const played = [p.clip.clip.clipTitle];
    for (let i = 0; i < 60; i++) {
      p._stepClip(p.clip.start + 1001);
      played.push(p.clip.clip.clipTitle);
    }
    if (wantAllSame) {
      assert.ok(played.every((c) => c === 'C1'), 'in order, every clip names C1 next: ' + played.join());
    } else {
      for (let i = 1; i < played.length; i++) assert.notEqual(played[i], played[i - 1], 'pass ' + i + ': ' + played.join());
      assert.deepEqual([...new Set(played)].sort(), ['C1', 'C2', 'C3']);
    }
  }
});
