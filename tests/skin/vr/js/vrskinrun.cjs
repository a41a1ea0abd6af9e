// Runs a VR skin script with three.js against a stand-in player and prints
// what the skin built, as JSON: node vrskinrun.cjs <three.min.js> <skin_vr.js>
'use strict';
const fs = require('fs');
const vm = require('vm');

const [threePath, skinPath] = process.argv.slice(2);
const context = { console, Date, Math, JSON, String, Number, RegExp, Object, Array };
context.globalThis = context;
context.window = { navigator: { language: 'en' } };
context.document = { getElementsByTagName: () => [] };
vm.createContext(context);
vm.runInContext(fs.readFileSync(threePath, 'utf8'), context);
const THREE = context.THREE;

const listeners = {};
let inVr = false;
const group = new THREE.Group();
const calls = { getSkinGroup: 0, timer: 0 };
const player = {
  userdata: { tags: [] },
  languageSet: true,
  addListener(name, fn) { (listeners[name] = listeners[name] || []).push(fn); },
  triggerEvent(name) { (listeners[name] || []).forEach((fn) => fn()); },
  setMargins() {},
  _(text, params) { return String(text).replace(/%(\d)/g, (m, n) => (params || [])[n - 1]); },
  getSkinGroup() { calls.getSkinGroup++; return group; },
  getCurrentNode() { return 'node1'; },
  getNodeUserdata() { return { tags: [] }; },
  getNodeIds() { return []; },
  setVariableValue() {},
  isInVR() { return inVr; },
  addTranslations() {},
  setLanguage() {},
};
context.player = player;
vm.runInContext(fs.readFileSync(skinPath, 'utf8') + '\nvar skinObj = new halvoraVrSkin(player, "");', context);
const skin = context.skinObj;

const result = {};
result.vrSkinObj = player.vrSkinObj === skin;
result.beforeVr = group.children.length;
inVr = true;
player.triggerEvent('entervr');
player.triggerEvent('entervr');
result.getSkinGroup = calls.getSkinGroup;
const describe = (o) => ({
  name: o.name, type: o.type, id: o.userData.fhId,
  x: Number(o.position.x.toFixed(4)), y: Number(o.position.y.toFixed(4)), z: Number(o.position.z.toFixed(4)),
  renderOrder: o.renderOrder, visible: o.visible, isVisible: o.userData.isVisible ? o.userData.isVisible() : null,
  children: o.children.map(describe),
});
result.tree = group.children.map(describe);
// Opacity reaches the subtree; hiding the parent hides the children for the pointer.
const found = skin.findElements('outer', false);
result.found = found.length;
if (found.length) {
  found[0].userData.setOpacity(0);
  result.innerAfterZero = found[0].children.map((c) => c.visible);
  found[0].userData.setOpacity(1);
  result.innerAfterOne = found[0].children.map((c) => c.visible);
}
// Placement by anchor on the canvas.
const probe = new THREE.Group();
probe.userData = { width: 200, height: 100, curScaleOffX: 0, curScaleOffY: 0, vanchor: 1 };
result.positions = [0, 1, 2].map((h) => { probe.userData.hanchor = h; return skin.getElementVrPosition(probe, 0, 0).x; });
if (skin.addSkinHotspot) {
  const obj = skin.addSkinHotspot({ skinid: 'ht', url: '{node2}' });
  result.hotspot = obj ? { fromSkin: obj.userData.fromSkin, use3d: !!obj.userData.fhUse3d, distance: obj.userData.fh3dDistance } : null;
  result.unknownHotspot = skin.addSkinHotspot({ skinid: 'none', url: '' });
}
process.stdout.write(JSON.stringify(result));
