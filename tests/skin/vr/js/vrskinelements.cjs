// Runs a VR skin script with the element kinds of tst_vrskinelementsrun
// against three.js, a stand-in player with seven nodes, a recording 2D
// canvas (every character 10 pixels wide), stand-in video elements and a
// hand-driven clock; prints what the objects show, as JSON:
// node vrskinelements.cjs <three.min.js> <skin_vr.js> [--build-only]
// (--build-only enters VR, fires the usual player events and reports the
// number of top-level objects.)
'use strict';
const fs = require('fs');
const vm = require('vm');

const [threePath, skinPath] = process.argv.slice(2);

let now = 1000000;
const RealDate = Date;
class FakeDate extends RealDate {
  constructor(...args) { if (args.length) super(...args); else super(now); }
  static now() { return now; }
}

// Canvases record what is painted; a paint starts with clearRect.
function makeContext() {
  return {
    font: '', fillStyle: '', textAlign: '', textBaseline: '', paints: [],
    clearRect() { this.paints.push({ fills: [], texts: [], font: this.font }); },
    fillRect(x, y, w, h) { this.paints[this.paints.length - 1].fills.push([x, y, w, h, this.fillStyle]); },
    fillText(t, x, y) { this.paints[this.paints.length - 1].texts.push([t, x, y, this.textAlign]); },
    measureText(t) { return { width: String(t).length * 10 }; },
  };
}
const videos = [];
function makeElement(tag) {
  if (tag === 'canvas') {
    const ctx = makeContext();
    return { tag, width: 0, height: 0, getContext() { return ctx; } };
  }
  const el = {
    tag, attributes: {}, children: [], listeners: {}, paused: true, ended: false, videoWidth: 0, videoHeight: 0,
    setAttribute(k, v) { this.attributes[k] = v; },
    appendChild(c) { this.children.push(c); },
    addEventListener(name, fn) { (this.listeners[name] = this.listeners[name] || []).push(fn); },
    pause() { this.paused = true; },
  };
  if (tag === 'video') videos.push(el);
  return el;
}

const context = { console, Date: FakeDate, Math, JSON, String, Number, RegExp, Object, Array, setInterval: () => 0,
  clearInterval: () => {}, setTimeout: () => 0, clearTimeout: () => {} };
context.globalThis = context;
context.window = { navigator: { language: 'en' } };
context.document = { getElementsByTagName: () => [], createElement: makeElement };
// Markup-free texts stand for themselves; tags vanish.
context.DOMParser = class { parseFromString(t) { return { body: { textContent: String(t).replace(/<[^>]*>/g, '') } }; } };
vm.createContext(context);
vm.runInContext(fs.readFileSync(threePath, 'utf8'), context);
const THREE = context.THREE;
THREE.Math = { degToRad: THREE.MathUtils.degToRad };
THREE.PlaneBufferGeometry = THREE.PlaneGeometry;
THREE.TextureLoader.prototype.load = function (url) {
  const texture = new THREE.Texture();
  texture.userData = { url };
  return texture;
};

const listeners = {};
const nodes = ['n1', 'n2', 'n3', 'n4', 'n5', 'n6', 'n7'];
const state = { node: 'n1', inVr: true, variables: {}, registered: [], opened: [], openedUrls: [] };
const player = {
  userdata: { tags: [] },
  languageSet: true,
  addListener(name, fn) { (listeners[name] = listeners[name] || []).push(fn); },
  triggerEvent(name) { (listeners[name] || []).forEach((fn) => fn()); },
  setMargins() {},
  _(text, params) { return String(text).replace(/%(\d)/g, (m, n) => (params || [])[n - 1]); },
  getSkinGroup() { return this.group || (this.group = new THREE.Group()); },
  getCurrentNode() { return state.node; },
  getNodeIds() { return nodes.slice(); },
  getNodeUserdata(id) { return { tags: [], title: 'Title ' + id }; },
  setVariableValue(name, value) { state.variables[name] = value; },
  getVariableValue(name) { return state.variables[name]; },
  registerVideoElement(id, el) { state.registered.push(id); },
  openNext(url) { state.opened.push(url); },
  openUrl(url, target) { state.openedUrls.push([url, target]); },
  isInVR() { return state.inVr; },
  addTranslations() {},
  setLanguage() {},
  getProjectTranslations() { return [{ langCode: 'en', langName: 'English' }, { langCode: 'de', langName: 'Deutsch' }]; },
  getPointHotspotIds() { return ['h1', 'h2', 'h3']; },
  getHotspot(id) { return { id, title: 'Spot ' + id, description: '', skinid: id === 'h2' ? 'other' : 'ht' }; },
  getFloorplanIDs() { return ['fp1', 'fp2']; },
  getMapDetails(id) { return { id, title: 'Plan ' + id }; },
};
context.player = player;
vm.runInContext(fs.readFileSync(skinPath, 'utf8') + '\nvar skinObj = new halvoraVrSkin(player, "base/");', context);
const skin = context.skinObj;
player.triggerEvent('entervr');

if (process.argv[4] === '--build-only') {
  for (const name of ['configloaded', 'changenode', 'timer', 'languagechanged', 'clonerchanged']) player.triggerEvent(name);
  process.stdout.write(JSON.stringify({ built: player.getSkinGroup().children.length }));
  process.exit(0);
}

const get = (id) => skin.findElements(id, false)[0];
const lastPaint = (o) => { const p = o.userData.textCanvasContext.paints; return p[p.length - 1]; };
const names = (o) => o.children.map((c) => c.name);
const r = {};

// A text panel: two lines at the left inset, background painted, border kept.
const txt = get('txt');
r.txtLines = txt.userData.textLines;
r.txtPaint = lastPaint(txt);
r.txtCanvas = [txt.userData.textCanvas.width, txt.userData.textCanvas.height];
r.txtMap = !!(txt.material.map && txt.material.map.isCanvasTexture);
r.txtChildrenBefore = names(txt);
txt.userData.setTextColor(new THREE.Color(1, 0, 0));
txt.userData.fhUpdateText(true);
r.txtChildrenAfter = names(txt);
r.txtFillStyle = txt.userData.textCanvasContext.fillStyle;

// A long text scrolls by pages; a new render starts at the top again and
// replaces its scroll bar.
const long = get('long');
r.longHasScrollbar = long.userData.hasScrollbar;
r.longFirstY = lastPaint(long).texts[0][2];
long.userData.scrollbarPageUp.userData.onclick();
r.longScrolled = Number(long.userData.scrollPosPercent.toFixed(4));
r.longFirstYAfterPage = lastPaint(long).texts[0][2];
long.userData.scrollbarPageDown.userData.onclick();
r.longBack = long.userData.scrollPosPercent;
long.userData.fhUpdateText(true);
r.longScrollbarMeshes = long.children.filter((c) => /_scrollbar/.test(c.name)).length;

// Elision.
r.elided = lastPaint(get('eli')).texts[0][0];
r.oneChar = lastPaint(get('one')).texts[0][0];

// A single-row cloner with room for three of seven nodes pages both ways.
const strip = get('strip');
const shown = (c) => c.children.length;
r.stripFirst = shown(strip);
r.stripNodes = strip.userData.fhInstances.map((i) => i.fhNodeId);
strip.userData.fhGoUp();
strip.userData.fhGoUp();
r.stripLast = shown(strip);
r.stripLastNodes = strip.userData.fhInstances.map((i) => i.fhNodeId);
r.hasDown = state.variables.strip_hasDown;
r.hasUp = state.variables.strip_hasUp;
strip.userData.fhGoDown();
r.stripBack = strip.userData.fhInstances.map((i) => i.fhNodeId);
r.hasUpBack = state.variables.strip_hasUp;

// A reversed row: every instance exists, the one beyond the right edge is not shown.
const all = get('all');
r.allInstances = all.userData.fhInstances.length;
r.allShown = all.children.length;
r.allIndices = all.userData.fhInstances.map((i) => i.fhIndex);
r.allFirst = all.userData.fhInstances[0].fhNodeId;

// Translations, hotspots and floor plans have their items in VR too.
for (const id of ['langs', 'spots', 'plans']) r[id] = get(id).userData.fhInstances.map((i) => [i.fhTag, i.fhTitle]);
r.listShown = ['langs', 'spots', 'plans'].map((id) => get(id).children.length);

// A marker swaps its looks when its node becomes the current one.
const mk = get('mk');
r.markerBefore = [mk.userData.fhMarkerNormal.visible, mk.userData.fhMarkerActive.visible, mk.userData.fhIsActive()];
state.node = 'n2';
player.triggerEvent('changenode');
r.markerAfter = [mk.userData.fhMarkerNormal.visible, mk.userData.fhMarkerActive.visible, mk.userData.fhIsActive()];
r.markerNodeId = mk.userData.fhElementNodeId();
mk.userData.onclick();
r.opened = state.opened.slice();

// Videos: the visible one loads at once; the hidden one waits for Show, is
// unloaded by Hide and comes back on the next Show.
const vid = get('vid');
r.videoCount = videos.length;
r.videoSource = videos[0] && videos[0].children[0].attributes.src;
r.videoRegistered = state.registered.slice();
r.videoTexture = !!(vid.material.map && vid.material.map.isVideoTexture);
const vid2 = get('vid2');
r.hiddenPending = [vid2.userData.fhVideoNotLoaded, vid2.userData.fhVideoSource];
get('shower').userData.onclick();
get('shower').userData.onclick();
r.afterShows = videos.length;
get('hider').userData.onclick();
r.afterHide = videos[videos.length - 1].children[0].attributes.src;
get('shower').userData.onclick();
r.afterShowAgain = videos[videos.length - 1].children[0].attributes.src;
r.videosAtEnd = videos.length;

// YouTube and Vimeo: an object in the skin with the poster, a click opens the video's page.
for (const id of ['tube', 'meo']) {
  const o = get(id);
  state.openedUrls = [];
  o.userData.onclick();
  r[id] = [!!o.parent && o.isMesh, o.material.map ? o.material.map.userData.url : null, state.openedUrls.length === 1 ? state.openedUrls[0][0] : null];
}

// A timer that starts with the tour runs on the skin's clock, which moves
// only in VR.
const tm = get('tm');
r.timerStandBy = tm.userData.fhTimeout;
player.triggerEvent('configloaded');
r.timerTimeout = tm.userData.fhTimeout;
r.timerActive = tm.userData.fhIsActive();
player.triggerEvent('timer'); // a tick while it runs
now += 2500;
state.inVr = false;
player.triggerEvent('timer');
r.timerOutsideVr = tm.userData.fhIsActive();
r.flagOutsideVr = get('flag').userData.transitions.length;
state.inVr = true;
player.triggerEvent('timer');
r.timerInVr = tm.userData.fhIsActive();
r.flagInVr = get('flag').userData.transitions.length;
// A hotspot template knows its node from the hotspot's link; other links
// stand for the current node.
const linked = skin.addSkinHotspot({ skinid: 'ht', url: '{n7}' });
const web = skin.addSkinHotspot({ skinid: 'ht', url: 'https://example.org/' });
r.hotspotNodes = [linked.userData.fhElementNodeId(), web.userData.fhElementNodeId()];
process.stdout.write(JSON.stringify(r));
