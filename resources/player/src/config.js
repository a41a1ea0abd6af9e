/* Turns the player configuration document into the plain data the player works with.
   Every value has the default the tour writer would have written, so a hand-made or older
   document with missing attributes still opens. */

import { parseXml, child, childrenNamed } from './xml.js';

function num(v, def) {
  if (v === undefined || v === null || v === '') return def;
  const x = parseFloat(v);
  return Number.isFinite(x) ? x : def;
}

function flag(v, def) {
  if (v === undefined || v === null || v === '') return def;
  return v === '1' || v === 'true';
}

function str(v, def = '') {
  return v === undefined || v === null ? def : String(v);
}

export function parseColor(v, def) {
  if (typeof v !== 'string' || v === '') return def.slice();
  let s = v.trim();
  if (s.startsWith('0x') || s.startsWith('0X')) s = s.slice(2);
  else if (s.startsWith('#')) s = s.slice(1);
  if (!/^[0-9a-fA-F]{6}$/.test(s)) return def.slice();
  const n = parseInt(s, 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

export function parsePolyString(text) {
  const out = [];
  if (!text) return out;
  for (const part of text.split('|')) {
    const p = part.split('/');
    if (p.length !== 2) continue;
    const a = p[0].trim();
    const b = p[1].trim();
    if (a === '' || b === '' || !Number.isFinite(Number(a)) || !Number.isFinite(Number(b))) continue;
    out.push({ pan: Number(a), tilt: Number(b) });
  }
  return out;
}

function customValues(el) {
  const values = {};
  for (const c of childrenNamed(el, 'custompropertyvalue')) {
    const name = str(c.attrs.variablename);
    if (!(name in values)) values[name] = str(c.attrs.value);
  }
  return values;
}

function parseInput(el, panoEl) {
  const a = el.attrs;
  const input = {
    kind: 'none',
    flat: flag(a.flat, false),
    cylinder: flag(a.cylinder, false),
    stereo: flag(a.stereo, false),
    fliplr: flag(a.fliplr, false),
    levelingRoll: num(a.levelingroll, 0),
    levelingPitch: num(a.levelingpitch, 0),
    previewColor: [128, 128, 128],
    previewStrip: false,
    video: null,
  };
  const prev = child(el, 'preview');
  if (prev) {
    input.previewColor = parseColor(prev.attrs.color, [128, 128, 128]);
    input.previewStrip = flag(prev.attrs.strip, false);
  }
  if (a.leveltileurl !== undefined || childrenNamed(el, 'level').length > 0) {
    input.kind = 'multires';
    input.width = num(a.width, 0);
    input.height = num(a.height, 0);
    input.tileSize = num(a.leveltilesize, 510);
    input.levelBias = num(a.levelbias, 0.4);
    input.levelBiasHiDpi = num(a.levelbiashidpi, 1);
    input.overlap = flag(a.overlap, true) ? 1 : 0;
    input.tileUrl = str(a.leveltileurl);
    input.levels = childrenNamed(el, 'level').map((l) => ({
      width: num(l.attrs.width, 0),
      height: num(l.attrs.height, 0),
      preload: flag(l.attrs.preload, false),
      predecode: flag(l.attrs.predecode, false),
    }));
    if (input.levels.length === 0 && input.width > 0) {
      input.levels.push({ width: input.width, height: input.height || input.width, preload: true, predecode: true });
    }
  } else if (a.tile0url !== undefined) {
    input.kind = 'cube';
    input.tileSize = num(a.tilesize, 0);
    input.tileScale = num(a.tilescale, 1);
    const faces = input.stereo ? 12 : 6;
    input.faceUrls = [];
    for (let i = 0; i < faces; i++) input.faceUrls.push(str(a['tile' + i + 'url']));
    input.vrUrl = str(a.tilevrurl);
    input.previewUrls = a.prev0url !== undefined ? [0, 1, 2, 3, 4, 5].map((i) => str(a['prev' + i + 'url'])) : null;
  }
  const video = child(el, 'video');
  if (video) {
    input.video = {
      format: str(video.attrs.format, 'equirectangular'),
      bleed: num(video.attrs.bleed, 0),
      endaction: str(video.attrs.endaction, 'loop'),
      targetview: str(video.attrs.targetview),
      startonload: flag(video.attrs.startonload, true),
      startmutedmobile: flag(video.attrs.startmutedmobile, false),
      level: num(video.attrs.level, 1),
      sources: childrenNamed(video, 'source').map((s) => str(s.attrs.url)).filter((u) => u !== ''),
    };
  }
  input.altInputs = childrenNamed(panoEl, 'altinput').map((alt) => ({
    screenSize: num(alt.attrs.screensize, 0),
    tileSize: num(alt.attrs.tilesize, 0),
    tileScale: num(alt.attrs.tilescale, 1),
    faceUrls: [0, 1, 2, 3, 4, 5].map((i) => str(alt.attrs['tile' + i + 'url'])),
  }));
  return input;
}

function parseView(el) {
  const a = el ? el.attrs : {};
  const st = child(el, 'start');
  const fl = child(el, 'flyin');
  const mn = child(el, 'min');
  const mx = child(el, 'max');
  const s = st ? st.attrs : {};
  const f = fl ? fl.attrs : {};
  const lo = mn ? mn.attrs : {};
  const hi = mx ? mx.attrs : {};
  return {
    panNorth: num(a.pannorth, 0),
    fovMode: Math.round(num(a.fovmode, 2)),
    start: { pan: num(s.pan, 0), tilt: num(s.tilt, 0), fov: num(s.fov, 90), projection: Math.round(num(s.projection, 4)) },
    flyin: { pan: num(f.pan, 0), tilt: num(f.tilt, -90), fov: num(f.fov, 170), projection: Math.round(num(f.projection, 9)) },
    min: {
      pan: num(lo.pan, 0),
      tilt: num(lo.tilt, -90),
      fov: lo.fov !== undefined ? num(lo.fov, 5) : null,
      fovPixel: lo.fovpixel !== undefined ? num(lo.fovpixel, 2) : (lo.fov === undefined ? 2 : null),
    },
    max: {
      pan: num(hi.pan, 360),
      tilt: num(hi.tilt, 90),
      fov: num(hi.fov, 120),
      fovStereographic: num(hi.fovstereographic, 330),
      fovFisheye: num(hi.fovfisheye, 360),
      scaleToFit: flag(hi.scaletofit, true),
    },
  };
}

export function parseUserdata(el, nodeId) {
  const a = el ? el.attrs : {};
  const tags = str(a.tags).split('|').filter((t) => t !== '');
  const ud = {
    nodeid: str(a.nodeid, nodeId || ''),
    title: str(a.title),
    description: str(a.description),
    author: str(a.author),
    copyright: str(a.copyright),
    comment: str(a.comment),
    datetime: str(a.datetime),
    source: str(a.source),
    information: str(a.info),
    tags,
    latitude: str(a.latitude),
    longitude: str(a.longitude),
    altitude: str(a.altitude),
    heading: str(a.heading),
    customnodeid: str(a.customnodeid),
    streetviewlink: str(a.streetviewlink),
  };
  const props = customValues(el);
  for (const k of Object.keys(props)) if (!(k in ud)) ud[k] = props[k];
  return {
    userdata: ud,
    customProps: props,
    mapcoords: childrenNamed(el, 'mapcoords').map((m) => ({
      mapid: str(m.attrs.mapid),
      x: num(m.attrs.x, 0),
      y: num(m.attrs.y, 0),
      xPercent: num(m.attrs.x_floorplan_percent, 0),
      yPercent: num(m.attrs.y_floorplan_percent, 0),
    })),
  };
}

function parseHotspots(el) {
  const hs = {
    smoothMovement: false,
    label: { enabled: true, width: 180, height: 20, textColor: [0, 0, 0], background: true, backgroundColor: [255, 255, 255],
      borderColor: [0, 0, 0], textAlpha: 1, backgroundAlpha: 1, borderAlpha: 1, border: true, borderRadius: 1, wordWrap: true },
    polystyle: { mode: 0, backgroundColor: [0, 0, 255], borderColor: [0, 0, 255], backgroundAlpha: 0.25, borderAlpha: 1, handCursor: true },
    points: [],
    polys: [],
  };
  if (!el) return hs;
  hs.smoothMovement = flag(el.attrs.smoothmovement, false);
  // The element repeats the label's size and wrapping; a label without them takes those.
  Object.assign(hs.label, { width: num(el.attrs.width, 180), height: num(el.attrs.height, 20), wordWrap: flag(el.attrs.wordwrap, true) });
  const label = child(el, 'label');
  if (label) {
    const a = label.attrs;
    Object.assign(hs.label, {
      enabled: flag(a.enabled, true), width: num(a.width, hs.label.width), height: num(a.height, hs.label.height),
      textColor: parseColor(a.textcolor, [0, 0, 0]), background: flag(a.background, true),
      backgroundColor: parseColor(a.backgroundcolor, [255, 255, 255]), borderColor: parseColor(a.bordercolor, [0, 0, 0]),
      textAlpha: num(a.textalpha, 1), backgroundAlpha: num(a.backgroundalpha, 1), borderAlpha: num(a.borderalpha, 1),
      border: flag(a.border, true), borderRadius: num(a.borderradius, 1), wordWrap: flag(a.wordwrap, hs.label.wordWrap),
    });
  }
  const ps = child(el, 'polystyle');
  if (ps) {
    const a = ps.attrs;
    Object.assign(hs.polystyle, {
      mode: Math.round(num(a.mode, 0)),
      backgroundColor: parseColor(a.backgroundcolor, [0, 0, 255]), borderColor: parseColor(a.bordercolor, [0, 0, 255]),
      backgroundAlpha: num(a.backgroundalpha, 0.25), borderAlpha: num(a.borderalpha, 1), handCursor: flag(a.handcursor, true),
    });
  }
  for (const h of childrenNamed(el, 'hotspot')) {
    const a = h.attrs;
    const props = customValues(h);
    const point = {
      id: str(a.id), skinid: str(a.skinid), pan: num(a.pan, 0), tilt: num(a.tilt, 0),
      title: str(a.title), description: str(a.description), url: str(a.url), target: str(a.target),
      distance: num(a.distance, 0), customimage: str(a.customimage),
      customimagewidth: num(a.customimagewidth, 0), customimageheight: num(a.customimageheight, 0),
      use3D: flag(a.use3D, false), fov: num(a.fov, 0), distance3D: num(a.distance3D, 0),
    };
    point.customProps = props;
    hs.points.push(point);
  }
  for (const h of childrenNamed(el, 'polyhotspot')) {
    const a = h.attrs;
    const ps2 = child(h, 'polystring');
    const vertices = ps2 ? parsePolyString(ps2.text.trim())
      : childrenNamed(h, 'vertex').map((v) => ({ pan: num(v.attrs.pan, 0), tilt: num(v.attrs.tilt, 0) }));
    hs.polys.push({
      id: str(a.id), title: str(a.title), description: str(a.description), url: str(a.url), target: str(a.target),
      backgroundColor: a.backgroundcolor !== undefined ? parseColor(a.backgroundcolor, [0, 0, 255]) : null,
      borderColor: a.bordercolor !== undefined ? parseColor(a.bordercolor, [0, 0, 255]) : null,
      backgroundAlpha: a.backgroundalpha !== undefined ? num(a.backgroundalpha, 0.25) : null,
      borderAlpha: a.borderalpha !== undefined ? num(a.borderalpha, 1) : null,
      vertices,
      customProps: customValues(h),
    });
  }
  return hs;
}

function parseTransition(el) {
  const a = el ? el.attrs : {};
  return {
    enabled: flag(a.enabled, true),
    type: str(a.type, 'crossdissolve'),
    delay: str(a.delay, 'none'),
    softedge: num(a.softedge, 0),
    blendtime: num(a.blendtime, 1),
    zoomspeed: num(a.zoomspeed, 2),
    zoomfov: num(a.zoomfov, 20),
    zoomafterinfov: num(a.zoomafterinfov, -1),
    zoomafteroutfov: num(a.zoomafteroutfov, -1),
    zoomin: Math.round(num(a.zoomin, 0)),
    zoomout: Math.round(num(a.zoomout, 0)),
    zoomoutpause: flag(a.zoomoutpause, true),
    blendcolor: parseColor(a.blendcolor, [0, 0, 0]),
  };
}

export const CONTROL_DEFAULTS = {
  sensitivity: 8, simulatemass: true, rubberband: false, zoomcentercursor: true, lockedmouse: false,
  lockedkeyboard: false, lockedkeyboardzoom: false, lockedwheel: false, invertwheel: false, speedwheel: 1,
  dblclickfullscreen: false, invertcontrol: true, contextfullscreen: true, contextvr: true,
  contextprojections: false, hideabout: false,
};

function parseControl(el) {
  const c = { ...CONTROL_DEFAULTS, menulinks: [] };
  if (!el) return c;
  for (const k of Object.keys(CONTROL_DEFAULTS)) {
    const d = CONTROL_DEFAULTS[k];
    c[k] = typeof d === 'boolean' ? flag(el.attrs[k], d) : num(el.attrs[k], d);
  }
  c.menulinks = childrenNamed(el, 'menulink').map((m) => ({ text: str(m.attrs.text), url: str(m.attrs.url) }));
  return c;
}

function parseAutorotate(el) {
  if (!el) return null;
  const a = el.attrs;
  return {
    enabled: flag(a.enabled, false), speed: num(a.speed, 0.1), delay: num(a.delay, 5), nodedelay: num(a.nodedelay, 0),
    noderandom: flag(a.noderandom, true), nodefilter: str(a.nodefilter), returntohorizon: num(a.returntohorizon, 0),
    horizonfromdefview: flag(a.horizonfromdefview, false), startloaded: flag(a.startloaded, false),
    useanimation: flag(a.useanimation, false),
  };
}

function parsePanorama(el) {
  const id = str(el.attrs.id);
  const inputEl = child(el, 'input');
  const udEl = child(el, 'userdata');
  const ud = parseUserdata(udEl, id);
  const fly = child(el, 'flyintransition');
  return {
    id,
    input: inputEl ? parseInput(inputEl, el) : { kind: 'none', previewColor: [128, 128, 128], altInputs: [] },
    view: parseView(child(el, 'view')),
    userdata: ud.userdata,
    customProps: ud.customProps,
    mapcoords: ud.mapcoords,
    hotspots: parseHotspots(child(el, 'hotspots')),
    media: child(el, 'media'),
    transition: parseTransition(child(el, 'transition')),
    autorotate: parseAutorotate(child(el, 'autorotate')),
    flyin: fly ? { enabled: flag(fly.attrs.enabled, false), speed: num(fly.attrs.speed, 2) } : null,
    animation: child(el, 'animation'),
    control: parseControl(child(el, 'control')),
    vr: child(el, 'vr') ? { toggleSkinButton: flag(child(el, 'vr').attrs.toggleskinbutton, true) } : null,
    soundsTransition: child(el, 'soundstransition') ? {
      enabled: flag(child(el, 'soundstransition').attrs.enabled, true),
      time: num(child(el, 'soundstransition').attrs.transitiontime, 1),
      crossfade: flag(child(el, 'soundstransition').attrs.crossfade, false),
    } : null,
    hideAbout: flag(el.attrs.hideabout, false),
  };
}

const MAP_NUMBERS = ['index', 'width', 'height', 'zoomlevels', 'floorplannorth', 'mapmaxzoom'];
const MAP_LISTS = ['customlayernames', 'customlayerurltemplates', 'customlayermaxzooms', 'mapboxlayernames',
  'mapboxlayerstyleurls', 'googlelayernames', 'googlelayerstyles'];

function parseMap(el) {
  const d = {};
  for (const [k, v] of Object.entries(el.attrs)) {
    if (MAP_NUMBERS.includes(k)) d[k] = num(v, 0);
    else if (MAP_LISTS.includes(k)) d[k] = v === '' ? [] : v.split('|');
    else if (k === 'transparent' || k === 'crispedges') d[k] = flag(v, false);
    else d[k] = v;
  }
  if (d.customlayermaxzooms) d.customlayermaxzooms = d.customlayermaxzooms.map((z) => num(z, 18));
  if (d.id === undefined) d.id = '';
  if (d.title === undefined) d.title = '';
  if (d.type === undefined) d.type = '';
  return d;
}

function parseTranslations(el) {
  if (!el) return { json: null, languages: [] };
  const j = child(el, 'json');
  return {
    json: j ? j.text.trim() : null,
    languages: childrenNamed(el, 'projecttranslation').map((p) => ({ langCode: str(p.attrs.langcode), langName: str(p.attrs.langname) })),
  };
}

export function parseConfig(text) {
  const root = parseXml(text);
  const tour = {
    isTour: root.name === 'tour',
    start: '',
    appVersion: str(root.attrs.appversion),
    appRevision: str(root.attrs.apprev),
    nodes: [],
    nodeById: new Map(),
    projectUserdata: parseUserdata(null, '_master').userdata,
    sequences: [],
    translations: { json: null, languages: [] },
    maps: [],
    customProperties: [],
  };
  if (root.name === 'tour') {
    tour.start = str(root.attrs.start);
    for (const p of childrenNamed(root, 'panorama')) tour.nodes.push(parsePanorama(p));
    const master = child(root, 'masternode');
    if (master) {
      tour.projectUserdata = parseUserdata(child(master, 'userdata'), '_master').userdata;
      tour.translations = parseTranslations(child(master, 'translations'));
      const seqs = child(master, 'animationsequences');
      tour.sequences = childrenNamed(seqs, 'sequence');
    }
  } else if (root.name === 'panorama') {
    tour.nodes.push(parsePanorama(root));
    tour.projectUserdata = parseUserdata(child(root, 'projectuserdata'), '_master').userdata;
    tour.translations = parseTranslations(child(root, 'translations'));
  } else {
    throw new Error('Not a player configuration: root element <' + root.name + '>');
  }
  for (const n of tour.nodes) if (!tour.nodeById.has(n.id)) tour.nodeById.set(n.id, n);
  if (!tour.nodeById.has(tour.start)) tour.start = tour.nodes.length ? tour.nodes[0].id : '';
  tour.maps = childrenNamed(root, 'map').map(parseMap);
  tour.customProperties = childrenNamed(root, 'customproperty').map((c) => ({
    variablename: str(c.attrs.variablename),
    variabletype: Math.round(num(c.attrs.variabletype, 1)),
    propertytype: Math.round(num(c.attrs.propertytype, 0)),
    defaultvalue: str(c.attrs.defaultvalue),
  }));
  return tour;
}
