import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readMediaItems, mediaVolume, fadeShare } from '../../src/media.js';
import { VideoPano, stereoHalves } from '../../src/videopano.js';
import { parseXml } from '../../src/xmlreader.js';

const mediaOf = (xml) => parseXml(xml);

test('node, tour and skin sounds are read with the ids, levels and loops the document gives them', () => {
  const media = mediaOf('<media>' +
    '<sound mode="1" id="_background" level="0.5" url="media/bg.mp3"/>' +
    '<sound id="click" level="0.25" mode="7" keep="1" loop="-1" url="media/skin_snd_click.mp3"/>' +
    '<sound id="tone" mode="3" loop="0"><source url="media/tone.mp3"/><source url="media/tone.ogg"/></sound>' +
    '<sound id="nofile" mode="7"/>' +
    '<lensflare id="f" pan="10" tilt="5" alpha="50"/>' +
    '</media>');
  const { items, flares } = readMediaItems(media, 'tour/', 'v=2');
  assert.deepEqual(items.map((m) => m.id), ['_background', 'click', 'tone'], 'a sound without a file is left out');
  const [bg, click, tone] = items;
  assert.deepEqual(bg.urls, ['tour/media/bg.mp3?v=2']);
  assert.equal(bg.level, 0.5);
  assert.equal(bg.autoplay, true);
  assert.equal(bg.lazy, false, 'a node sound loads with the node');
  // The skin's sound waits for an action and is fetched on its first play.
  assert.deepEqual([click.level, click.loop, click.keep, click.autoplay, click.lazy], [0.25, -1, true, false, true]);
  assert.deepEqual(click.urls, ['tour/media/skin_snd_click.mp3?v=2']);
  assert.deepEqual(tone.urls, ['tour/media/tone.mp3?v=2', 'tour/media/tone.ogg?v=2']);
  assert.equal(tone.loop, 0);
  assert.deepEqual(flares.map((f) => [f.id, f.pan, f.tilt, f.alpha]), [['f', 10, 5, 0.5]]);
});

test('a node without media has no items', () => {
  assert.deepEqual(readMediaItems(null, '', ''), { items: [], flares: [] });
  assert.deepEqual(readMediaItems(mediaOf('<media/>'), '', ''), { items: [], flares: [] });
});

test('a video panorama sought while paused keeps its last frame until the seek ends, then takes the sought one', () => {
  // While seeking the element already reports the sought time but still holds the old picture.
  const uploads = [];
  const renderer = { createDynamicTexture: () => ({}), updateTexture: (tex, el) => { uploads.push(el.picture); return true; } };
  const el = { readyState: 4, videoWidth: 64, currentTime: 0.5, seeking: false, picture: 'red' };
  const video = Object.assign(Object.create(VideoPano.prototype), {
    player: { renderer }, spec: {}, format: 'equirectangular', el, tex: null, lastTime: -1, hasFrame: false, stopped: false,
  });
  assert.ok(video.frameSource());
  Object.assign(el, { currentTime: 3, seeking: true });
  assert.ok(video.frameSource(), 'the last frame stays on screen');
  assert.deepEqual(uploads, ['red']);
  Object.assign(el, { seeking: false, picture: 'blue' });
  video.frameSource();
  assert.deepEqual(uploads, ['red', 'blue']);
});

test('after a paused video\'s seek ends, its frame is taken again each frame for a while, since the browser may still hand over the old picture', () => {
  const uploads = [];
  const renderer = { createDynamicTexture: () => ({}), updateTexture: (tex, el) => { uploads.push(el.picture); return true; } };
  const el = { readyState: 4, videoWidth: 64, currentTime: 3, seeking: false, paused: true, ended: false, picture: 'red' };
  const player = { renderer, _dirty: false, invalidate() { this._dirty = true; } };
  const video = Object.assign(Object.create(VideoPano.prototype), {
    player, spec: {}, format: 'equirectangular', el, tex: null, lastTime: 3, hasFrame: true, stopped: false, refreshUntil: 0,
  });
  assert.equal(video.live(), false, 'a paused video at rest draws nothing new');
  video._pictureMayChange(); // "seeked"
  assert.equal(player._dirty, true);
  video.frameSource();
  assert.equal(video.live(), true, 'the view keeps drawing while the picture may still change');
  el.picture = 'blue';
  video.frameSource();
  assert.deepEqual(uploads, ['red', 'blue'], 'the late picture reaches the texture at the same time');
  video.refreshUntil = performance.now() - 1;
  video.frameSource();
  assert.deepEqual(uploads, ['red', 'blue'], 'once settled the same time is not taken again');
  assert.equal(video.live(), false);
});

test('a stereo video frame gives each eye its own part: over-under or side by side, for equirectangular and 3x2 cube frames, the first part the left eye\'s with fliplr', () => {
  const top = [0, 1, 0, 0.5], bottom = [0, 1, 0.5, 0.5], left = [0, 0.5, 0, 1], right = [0.5, 0.5, 0, 1];
  for (const [format, w, h, fliplr, want, what] of [
    ['equirectangular', 1024, 1024, false, [bottom, top], 'over-under: the second half is the left eye\'s'],
    ['equirectangular', 1024, 1024, true, [top, bottom], 'over-under swapped'],
    ['equirectangular', 2048, 512, false, [right, left], 'side by side'],
    ['equirectangular', 2048, 512, true, [left, right], 'side by side swapped'],
    ['3x2', 384, 512, false, [bottom, top], 'two cube grids over-under'],
    ['3x2', 768, 256, true, [left, right], 'two cube grids side by side'],
    ['3x2', 384, 256, false, null, 'one cube grid: one picture'],
    ['equirectangular', 0, 0, false, null, 'no frame yet'],
  ]) assert.deepEqual(stereoHalves(format, w, h, fliplr), want, what);
  // The frame source hands both parts on, the page's the left eye's; the bleed is a share of
  // one face of the eye's grid.
  const renderer = { createDynamicTexture: () => ({}), updateTexture: () => true };
  const el = { readyState: 4, videoWidth: 768, videoHeight: 256, currentTime: 0.5, seeking: false };
  const video = Object.assign(Object.create(VideoPano.prototype), {
    player: { renderer }, spec: { bleed: 4 }, format: '3x2', el, tex: null, lastTime: -1, hasFrame: false, stopped: false,
    stereo: true, primaryFirst: false,
  });
  const s = video.frameSource();
  assert.deepEqual([s.half, s.halves, s.bleed], [right, [right, left], 4 / 128]);
  video.stereo = false;
  assert.deepEqual([video.frameSource().half, video.frameSource().halves, video.frameSource().bleed], [null, null, 4 / 256]);
});

test('a medium plays at its own level times the overall volume times what view and fade leave, each kept within 0 and 1', () => {
  for (const [level, overall, share, want] of [
    [1, 1, 1, 1],
    [0.5, 0.5, 1, 0.25],
    [1, 0.5, 0.6, 0.3],
    [0.8, 0, 1, 0],
    [2, 0.5, 1, 0.5],
    [0.5, -1, 1, 0],
    [0.5, undefined, undefined, 0.5],
  ]) assert.equal(Math.round(mediaVolume(level, overall, share) * 1000) / 1000, want, [level, overall, share].join(' x '));
});

test('the mask of a pinned video or image is read with the medium, resolved like its file', () => {
  const { items } = readMediaItems(mediaOf('<media>' +
    '<video id="v" maskimage="media/v-mask.png"><source url="media/v.webm"/></video>' +
    '<image id="i"><source url="media/i.png"/></image></media>'), 'tour/', 'v=2');
  assert.deepEqual(items.map((m) => [m.id, m.mask]), [['v', 'tour/media/v-mask.png?v=2'], ['i', '']]);
});

test('a fade goes from where it started to its end over its time; without one the visibility decides', () => {
  const m = { visible: false, fade: { from: 0.8, to: 0, start: 1000, duration: 400 } };
  assert.deepEqual([900, 1000, 1100, 1300, 1400, 2000].map((t) => Math.round(fadeShare(m, t) * 100) / 100), [0.8, 0.8, 0.6, 0.2, 0, 0]);
  assert.equal(fadeShare({ visible: true }, 0), 1);
  assert.equal(fadeShare({ visible: false }, 0), 0);
  assert.equal(fadeShare({ visible: true, fade: { from: 0, to: 1, start: 0, duration: 0 } }, 0), 1);
});

test('the media commands reach the video panorama\'s sound through the video: mute, unmute, toggle, the whole tour, the first gesture, a page out of sight', async () => {
  const { MediaCommands } = await import('../../src/mediacommands.js');
  const element = (state) => ({
    muted: false, paused: false, ended: false, fhMutedByPolicy: false, plays: 0, ...state,
    pause() { this.paused = true; },
    play() { this.paused = false; this.plays += 1; return Promise.resolve(); },
  });
  // [row, the video element before, what the commands do, what the element shows after]
  const rows = [
    ['mute', {}, (s) => s.mute('_videopanorama'), { muted: true }],
    ['unmute', { muted: true }, (s) => s.unmute('_videopanorama'), { muted: false }],
    ['toggle', {}, (s) => s.toggleMuted('_videopanorama'), { muted: true }],
    ['toggle back', { muted: true }, (s) => s.toggleMuted('_videopanorama'), { muted: false }],
    ['another id', {}, (s) => s.mute('other'), { muted: false }],
    ['the whole tour', { fhMutedByPolicy: true }, (s) => s.mute('_all'), { muted: true, fhMutedByPolicy: false }],
    ['the first gesture', { muted: true, paused: true, fhMutedByPolicy: true },
      (s) => { s.soundsPermitted = false; s._gesture('pointerdown'); }, { muted: false, fhMutedByPolicy: false, paused: false, plays: 1 }],
    ['out of sight', {}, (s) => s._pageHidden(true), { paused: true, plays: 0 }],
    ['back in sight', {}, (s) => { s._pageHidden(true); s._pageHidden(false); }, { paused: false, plays: 1 }],
    ['paused stays paused', { paused: true }, (s) => { s._pageHidden(true); s._pageHidden(false); }, { paused: true, plays: 0 }],
  ];
  for (const [row, before, act, after] of rows) {
    const el = element(before);
    const player = { triggerEvent() {}, _soundsRefused() { return true; }, _soundGestures() { return 0; }, _soundsAllowed() {}, mediaLayer: null };
    player.videoPano = Object.assign(Object.create(VideoPano.prototype), { player, el, spec: {}, stopped: false });
    const sound = new MediaCommands(player);
    act(sound);
    for (const [k, v] of Object.entries(after)) assert.equal(el[k], v, row + ': ' + k);
  }
});

test('sound is said to be let only once the browser lets it, and the press that lets it leaves it on, in whichever order the browser\'s answer and the press arrive', async () => {
  const { MediaCommands } = await import('../../src/mediacommands.js');
  // A browser that lets a medium sound once a gesture was made before its ask (or without one
  // where it lets sound so), and always lets it play muted; it answers the tour's first ask when
  // the row says ('answer'), every later one at once.
  const run = async (steps, { letsSound = false } = {}) => {
    const browser = { active: false, asks: [], held: false };
    const el = {
      muted: false, paused: true, ended: false, plays: 0,
      play() {
        const withSound = !this.muted && (letsSound || browser.active);
        return new Promise((ok, no) => {
          const answer = () => { if (withSound || this.muted) { this.paused = false; this.plays++; ok(); } else no(new DOMException('no gesture', 'NotAllowedError')); };
          if (browser.held) browser.asks.push(answer); else answer();
        });
      },
      pause() { this.paused = true; },
    };
    const player = { events: [], triggerEvent(n) { this.events.push(n); }, mediaLayer: null, videoPano: null };
    const sound = new MediaCommands(player);
    Object.assign(player, { _soundsRefused: (a) => sound._soundsRefused(a), _soundGestures: () => sound._gestures,
      _soundsAllowed: () => sound._soundsAllowed() });
    sound.registerVideoElement('loop', el);
    const settle = () => new Promise((r) => setImmediate(r));
    const seen = [];
    for (const s of steps) {
      if (s === 'play') { browser.held = true; sound.playSound('loop'); browser.held = false; }
      else if (s === 'answer') { for (const answer of browser.asks.splice(0)) answer(); }
      else if (s === 'gesture' || s === 'press') {
        browser.active = true;
        sound._gesture('pointerdown');
        sound._gesture('click');
        if (s === 'press') sound.toggleMuted('_all');
      } else if (s === 'said') seen.push(sound.getSoundsPermitted() && !sound.isMuted() ? 'sounding' : 'silent');
      await settle();
      await settle();
    }
    return { seen, permitted: sound.getSoundsPermitted(), muted: el.muted || sound.isMuted(), playing: !el.paused,
      changes: player.events.filter((e) => e === 'soundspermittedchanged').length };
  };
  // [row, steps, options, what the button said at each 'said', then permitted, muted, playing, changes]
  const rows = [
    ['no answer yet', ['play', 'said'], {}, ['silent'], false, false, false, 0],
    ['refused, then the press', ['play', 'answer', 'said', 'press', 'said'], {}, ['silent', 'sounding'], true, false, true, 1],
    ['the press, then the refusal', ['play', 'said', 'press', 'said', 'answer', 'said'], {}, ['silent', 'sounding', 'sounding'], true, false, true, 1],
    ['a gesture on the view, then the refusal', ['play', 'gesture', 'answer'], {}, [], true, false, true, 1],
    ['let without a gesture', ['play', 'said', 'answer', 'said'], { letsSound: true }, ['silent', 'sounding'], true, false, true, 1],
    ['let without a gesture, then the press mutes', ['play', 'answer', 'press', 'said'], { letsSound: true }, ['silent'], true, true, true, 1],
    ['the second press mutes', ['play', 'answer', 'press', 'press', 'said'], {}, ['silent'], true, true, true, 1],
  ];
  for (const [row, steps, options, said, permitted, muted, playing, changes] of rows) {
    const got = await run(steps, options);
    assert.deepEqual([got.seen, got.permitted, got.muted, got.playing, got.changes], [said, permitted, muted, playing, changes], row);
  }
});
