import { test } from 'node:test';
import assert from 'node:assert/strict';
import { HalvoraPlayer } from '../../src/halvoraplayer.js';
import { Camera } from '../../src/camera.js';
import { ClipCommands } from '../../src/clipcommands.js';
import { parseXml } from '../../src/xmlreader.js';

/* Runs fn with navigator reporting the given user agent and touch points. */
function withNavigator(userAgent, maxTouchPoints, fn) {
  const before = Object.getOwnPropertyDescriptor(globalThis, 'navigator');
  Object.defineProperty(globalThis, 'navigator', { value: { userAgent, maxTouchPoints }, configurable: true, writable: true });
  try {
    return fn();
  } finally {
    if (before) Object.defineProperty(globalThis, 'navigator', before);
    else delete globalThis.navigator;
  }
}

const UA = {
  windowsChrome: 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 Safari/537.36',
  windowsEdge: 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 Safari/537.36 Edg/124.0.2478.51',
  windowsOldEdge: 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/70.0.3538.102 Safari/537.36 Edge/18.19045',
  windowsIE: 'Mozilla/5.0 (Windows NT 10.0; WOW64; Trident/7.0; rv:11.0) like Gecko',
  macSafari: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Safari/605.1.15',
  macFirefox: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 14.4; rv:125.0) Gecko/20100101 Firefox/125.0',
  linuxFirefox: 'Mozilla/5.0 (X11; Linux x86_64; rv:125.0) Gecko/20100101 Firefox/125.0',
  iphone: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Mobile/15E148 Safari/604.1',
  ipadOld: 'Mozilla/5.0 (iPad; CPU OS 12_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/12.1 Mobile/15E148 Safari/604.1',
  android: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 Mobile Safari/537.36',
  unknown: 'SomeBot/1.0',
};

test('operating system and browser codes are the ones skin conditions compare with', () => {
  // [user agent, touch points, OS (0 unknown, 1 Windows, 2 macOS, 3 Linux, 4 iOS, 5 Android, 6 iPadOS),
  //  browser (0 unknown, 1 Chrome, 2 Firefox, 3 Safari, 4 Edge, 5 Internet Explorer)]
  const rows = [
    [UA.windowsChrome, 0, 1, 1],
    [UA.windowsEdge, 0, 1, 4],
    [UA.windowsOldEdge, 0, 1, 4],
    [UA.windowsIE, 0, 1, 5],
    [UA.macSafari, 0, 2, 3],
    [UA.macFirefox, 0, 2, 2],
    // A current iPad asks for the desktop page with a Mac's user agent.
    [UA.macSafari, 5, 6, 3],
    [UA.ipadOld, 5, 6, 3],
    [UA.iphone, 5, 4, 3],
    [UA.linuxFirefox, 0, 3, 2],
    [UA.android, 5, 5, 1],
    [UA.unknown, 0, 0, 0],
  ];
  for (const [ua, touch, os, browser] of rows) {
    withNavigator(ua, touch, () => {
      const p = Object.create(HalvoraPlayer.prototype);
      assert.equal(p.getOS(), os, 'OS of ' + ua + ' with ' + touch + ' touch points');
      assert.equal(p.getBrowser(), browser, 'browser of ' + ua);
    });
  }
});

/* A player without page: just what the clip commands use, its clip read where the clips keep it. */
function clipPlayer(animationXml) {
  const p = Object.create(HalvoraPlayer.prototype);
  Object.assign(p, { listeners: new Map(), node: { id: 'n1', animation: parseXml(animationXml) } });
  p.camera = new Camera(p);
  p.clips = new ClipCommands(p);
  Object.defineProperty(p, 'clip', { get: () => p.clips.clip });
  return p;
}

const TWO_SEQUENCES = '<animation>' +
  '<clip animtitle="Walk" cliptitle="W1" nodeid="n1" length="50"><keyframe time="0" value="10" property="0"/></clip>' +
  '<clip animtitle="Fly" cliptitle="F1" nodeid="n1" length="80"><keyframe time="0" value="20" property="0"/></clip>' +
  '</animation>';

test('resuming without a running clip starts the animation it names, or the node\'s first one', () => {
  for (const [name, want] of [['Fly', 'F1'], ['Walk', 'W1'], [undefined, 'W1'], ['', 'W1']]) {
    const p = clipPlayer(TWO_SEQUENCES);
    p.resumeAnimation(name);
    assert.equal(p.clip && p.clip.clip.clipTitle, want, 'resumeAnimation(' + JSON.stringify(name) + ')');
    assert.equal(p.getIsAnimating(), true);
  }
});

test('resuming a paused clip goes on with that clip whatever is named', () => {
  const p = clipPlayer(TWO_SEQUENCES);
  p.startAnimation('Walk');
  const running = p.clip;
  p.pauseAnimation();
  assert.equal(p.getIsAnimating(), false);
  p.resumeAnimation('Fly');
  assert.equal(p.clip, running);
  assert.equal(p.getIsAnimating(), true);
});

test('a move begun after its frame\'s time stands still on that frame, then eases towards its end', () => {
  const p = Object.create(Camera.prototype);
  Object.assign(p, { state: { pan: 0, tilt: 0, fov: 70 }, velocity: null, player: { input: { drag: null, keys: new Set(), _stepInput() {} } },
    _fovLerp: (a, b, e) => a + (b - a) * e, _autorotate() {} });
  p.anim = { from: { pan: 0, tilt: 0, fov: 70 }, to: { pan: 30, tilt: 10, fov: 40 }, start: 1000, duration: 250, timing: 0 };
  // The frame began 20 ms before the click that started the move.
  p._animate(980, 0.016);
  assert.deepEqual(p.state, { pan: 0, tilt: 0, fov: 70 });
  const fovs = [];
  for (const t of [1010, 1100, 1200, 1250]) { p._animate(t, 0.016); fovs.push(p.state.fov); }
  assert.ok(fovs.every((f, i) => f < (i ? fovs[i - 1] : 70)), 'narrows on every frame: ' + fovs);
  assert.equal(p.state.fov, 40);
  assert.equal(p.anim, null);
});

test('a node that opens drops what a move in the node before was to do at its end', () => {
  const p = Object.create(Camera.prototype);
  Object.assign(p, { state: { pan: 0, tilt: 0, fov: 70 }, velocity: null, player: { input: { drag: null, keys: new Set(), _stepInput() {} } },
    _fovLerp: (a, b, e) => a + (b - a) * e, _autorotate() {}, _clamp() {} });
  const opened = [];
  // The zoom before a node change, its change to come at its end; another node opens meanwhile.
  p.anim = { from: { pan: 0, tilt: 0, fov: 70 }, to: { pan: 10, tilt: 0, fov: 30 }, start: 0, duration: 500, timing: 0 };
  p.whenMoved(() => opened.push('the zoom\'s node'));
  p.open({ view: { start: { pan: 40, tilt: 5, fov: 80, projection: 4 } } }, null);
  assert.equal(p.anim, null);
  // A move in the new node ends.
  p.anim = { from: { pan: 40, tilt: 5, fov: 80 }, to: { pan: 60, tilt: 5, fov: 80 }, start: 0, duration: 100, timing: 0 };
  p._animate(200, 0.016);
  assert.equal(p.state.pan, 60);
  assert.deepEqual(opened, []);
});
