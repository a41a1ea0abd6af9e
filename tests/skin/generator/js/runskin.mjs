/* Runs a generated skin script with the real player runtime in jsdom and prints what the page
   shows as one JSON object on stdout.
   node runskin.mjs --modules DIR --player FILE --skin FILE [--tour FILE] [--styles a,b,...]
                    [--interface a,b,...] [--probe FILE]
   Output: { errors: [...], skinObj: bool, elements: { <code name>: { className, fhId, parent,
   fhType, style: { prop: computed value } } }, members: [player members the script names],
   missing: [those the runtime lacks] } */
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const require = createRequire(join(opt('--modules'), 'noop.js'));
const { JSDOM, VirtualConsole } = require('jsdom');

const playerJs = readFileSync(opt('--player'), 'utf8');
const skinJs = readFileSync(opt('--skin'), 'utf8');
const tourFile = opt('--tour', '');
const tour = tourFile ? readFileSync(tourFile, 'utf8')
  : '<?xml version="1.0" encoding="UTF-8"?><tour start="n1"><panorama id="n1"><userdata title="One"/></panorama><panorama id="n2"><userdata title="Two"/></panorama></tour>';
const styles = opt('--styles', 'position,left,top,right,bottom,width,height,visibility,opacity,cursor,overflow,pointer-events,z-index,transform-origin,transform').split(',');

const errors = [];
const virtualConsole = new VirtualConsole();
virtualConsole.on('jsdomError', (e) => errors.push(String(e.message || e)));
virtualConsole.on('error', (...a) => errors.push(a.map(String).join(' ')));
const dom = new JSDOM('<!DOCTYPE html><html><head></head><body><div id="container" style="width:640px;height:480px"></div></body></html>',
  { runScripts: 'outside-only', pretendToBeVisual: true, virtualConsole });
const { window } = dom;
const result = { errors, skinObj: false, elements: {}, members: [], missing: [] };
// jsdom has no WebGL (the player then shows its notice) and no font loading interface.
window.HTMLCanvasElement.prototype.getContext = function () { return null; };
if (!window.document.fonts) window.document.fonts = {};
try {
  window.eval(playerJs);
  window.eval(skinJs + '\n;window.halvoraSkin = halvoraSkin;');
  // As a tour page does: the skin first, then the tour.
  const pano = new window.halvoraPlayer('container');
  const skin = new window.halvoraSkin(pano, '');
  pano.readConfigString(tour);
  result.skinObj = pano.skinObj === skin;
  pano.triggerEvent('sizechanged');
  for (const key of Object.keys(skin)) {
    if (!key.startsWith('_') || !(skin[key] instanceof window.HTMLElement)) continue;
    const el = skin[key];
    const cs = window.getComputedStyle(el);
    const style = {};
    for (const s of styles) style[s] = cs.getPropertyValue(s);
    const parent = el.parentNode;
    let parentName = parent === skin.divSkin ? 'divSkin' : '';
    for (const k of Object.keys(skin)) if (k.startsWith('_') && skin[k] === parent) parentName = k.slice(1);
    result.elements[key.slice(1)] = {
      className: el.className, fhId: el.fhId, fhType: el.fhType, parent: parentName,
      inline: el.getAttribute('style'), style,
      hasUpdatePosition: typeof el.fhUpdatePosition === 'function',
      attributes: Object.fromEntries([...el.attributes].map((a) => [a.name, a.value])),
    };
  }
  // Host names such as a video service's player host are no player members.
  result.members = [...new Set([...skinJs.matchAll(/(?<![\w$.\/])player\.([A-Za-z_$][\w$]*)/g)].map((m) => m[1]))].sort();
  result.missing = result.members.filter((m) => !(m in pano));
  const want = (opt('--interface', '') || '').split(',').filter(Boolean);
  result.interfaceMissing = want.filter((m) => !(m in pano));
  // A probe: script run in the page after the skin is built, with pano and skin at hand; its
  // value (JSON) is reported as result.probe.
  const probeFile = opt('--probe', '');
  if (probeFile) {
    window.__pano = pano;
    window.__skin = skin;
    result.probe = window.eval('(function(pano, skin){' + readFileSync(probeFile, 'utf8') + '})(window.__pano, window.__skin)');
  }
  const headStyles = [...window.document.head.querySelectorAll('style')].map((s) => s.textContent);
  result.headStyles = headStyles;
} catch (e) {
  errors.push(String(e && e.stack || e));
}
process.stdout.write(JSON.stringify(result));
window.close();
process.exit(0);
