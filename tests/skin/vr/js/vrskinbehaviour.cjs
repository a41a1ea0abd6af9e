// Runs a VR skin script with three.js, a stand-in player, a stand-in
// texture loader and a hand-driven clock, plays the scenario of
// tst_vrskinbehaviourrun on it and prints what the objects show, as JSON:
// node vrskinbehaviour.cjs <three.min.js> <skin_vr.js>
'use strict';
const fs = require('fs');
const vm = require('vm');

const [threePath, skinPath] = process.argv.slice(2);

// The clock: Date and the intervals move only when the scenario says so.
let now = 1000000;
const RealDate = Date;
class FakeDate extends RealDate {
  constructor(...args) { if (args.length) super(...args); else super(now); }
  static now() { return now; }
}
let intervals = [];
let nextHandle = 1;
function setIntervalFake(fn, ms) {
  const handle = nextHandle++;
  intervals.push({ handle, fn, ms, due: now + ms });
  return handle;
}
function clearIntervalFake(handle) { intervals = intervals.filter((i) => i.handle !== handle); }
function advance(ms) {
  const end = now + ms;
  for (;;) {
    const due = intervals.filter((i) => i.due <= end).sort((a, b) => a.due - b.due)[0];
    if (!due) break;
    now = due.due;
    due.due += due.ms;
    due.fn();
  }
  now = end;
}

const context = { console, Date: FakeDate, Math, JSON, String, Number, RegExp, Object, Array, setInterval: setIntervalFake,
  clearInterval: clearIntervalFake, setTimeout: () => 0, clearTimeout: () => {} };
context.globalThis = context;
context.window = { navigator: { language: 'en' } };
context.document = { getElementsByTagName: () => [] };
vm.createContext(context);
vm.runInContext(fs.readFileSync(threePath, 'utf8'), context);
const THREE = context.THREE;
// The names the skin script uses, which this three.js spells differently.
THREE.Math = { degToRad: THREE.MathUtils.degToRad };
THREE.PlaneBufferGeometry = THREE.PlaneGeometry;
// Textures are recorded, not fetched.
const loads = [];
THREE.TextureLoader.prototype.load = function (url) {
  loads.push(url);
  const texture = new THREE.Texture();
  texture.userData = { url };
  return texture;
};

const listeners = {};
const state = { fullscreen: false, panN: 0 };
const player = {
  userdata: { tags: [] },
  languageSet: true,
  addListener(name, fn) { (listeners[name] = listeners[name] || []).push(fn); },
  triggerEvent(name) { (listeners[name] || []).forEach((fn) => fn()); },
  setMargins() {},
  _(text, params) { return String(text).replace(/%(\d)/g, (m, n) => (params || [])[n - 1]); },
  getSkinGroup() { return this.group || (this.group = new THREE.Group()); },
  getCurrentNode() { return 'node1'; },
  getNodeUserdata() { return { tags: [] }; },
  getIsFullscreen() { return state.fullscreen; },
  getPanN() { return state.panN; },
  getTilt() { return 0; },
  getFov() { return 70; },
  isInVR() { return true; },
  addTranslations() {},
  setLanguage() {},
};
context.player = player;
vm.runInContext(fs.readFileSync(skinPath, 'utf8') + '\nvar skinObj = new halvoraVrSkin(player, "base/");', context);
const skin = context.skinObj;
player.triggerEvent('entervr');

const get = (id) => skin.findElements(id, false)[0];
const round = (v) => Number(Number(v).toFixed(4));
const opacity = (o) => round(o.material ? o.material.opacity : o.userData.opacity);
const r = {};

// A fade: half way at the half time, at its destination at the end.
get('fader').userData.onclick();
r.fadeStart = opacity(get('panel'));
advance(500);
r.fadeHalf = opacity(get('panel'));
advance(600);
r.fadeEnd = opacity(get('panel'));
r.fadeRecords = get('panel').userData.transitions.length;

// A toggle goes to the action's value and back to the element's own.
get('toggler').userData.onclick();
advance(300);
r.toggleFirst = round(get('box').scale.x);
get('toggler').userData.onclick();
advance(300);
r.toggleSecond = round(get('box').scale.x);

// Six curves in one handler: all start at 0, the step curve holds until
// the end, all end at the destination.
get('curves').userData.onclick();
advance(500);
r.curvesHalf = [0, 1, 2, 3, 4, 5].map((i) => round(get('a' + i).rotation.z));
advance(600);
r.curvesEnd = [0, 1, 2, 3, 4, 5].map((i) => round(get('a' + i).rotation.z));

// A delay holds the start value, then the change runs its full time.
get('delayer').userData.onclick();
advance(400);
r.delayHeld = opacity(get('d'));
advance(300);
r.delayHalf = opacity(get('d'));
advance(400);
r.delayEnd = opacity(get('d'));

// A set action moves the object at once.
const panel = get('panel');
const restX = panel.userData.x;
get('mover').userData.onclick();
r.moved = [round(panel.position.x - restX), round(panel.position.y - panel.userData.y)];

// A logic block animates to its state and back to the element's own value.
const lg = get('lg');
state.fullscreen = true;
lg.logicBlock_alpha();
advance(1100);
r.logicOn = opacity(lg);
state.fullscreen = false;
lg.logicBlock_alpha();
advance(1100);
r.logicOff = opacity(lg);

// A modifier follows the pan on the timer.
state.panN = 90;
skin.skinTimerEvent();
r.compass = round(get('compass').rotation.z);

// Pictures come from the image folder; a button swaps its material.
r.loads = loads;
const hb = get('hb');
r.hbNormal = hb.material.map.userData.url;
hb.userData.onmouseover();
r.hbOver = hb.material.map.userData.url;
hb.userData.onmouseout();
r.hbOut = hb.material.map.userData.url;
r.logoMaterial = get('logo').material.map.userData.url;
r.svgMaterial = get('vector').material.map.userData.url;
process.stdout.write(JSON.stringify(r));
