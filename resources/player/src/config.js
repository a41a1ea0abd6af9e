/* Turns the player configuration document into the plain data the player works with.
   Every value has the default the tour writer would have written, so a hand-made or older
   document with missing attributes still opens. */

import { parseXml, child, childrenNamed, readNumber, readFlag, readText, readColor } from './xmlreader.js';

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
    const name = readText(c.attrs.variablename);
    if (!(name in values)) values[name] = readText(c.attrs.value);
  }
  return values;
}

function parseInput(el, panoEl) {
  const a = el.attrs;
  const input = {
    kind: 'none',
    flat: readFlag(a.flat, false),
    cylinder: readFlag(a.cylinder, false),
    stereo: readFlag(a.stereo, false),
    fliplr: readFlag(a.fliplr, false),
    levelingRoll: readNumber(a.levelingroll, 0),
    levelingPitch: readNumber(a.levelingpitch, 0),
    previewColor: [128, 128, 128],
    previewStrip: false,
    video: null,
  };
  const prev = child(el, 'preview');
  if (prev) {
    input.previewColor = readColor(prev.attrs.color, [128, 128, 128]);
    input.previewStrip = readFlag(prev.attrs.strip, false);
  }
  if (a.leveltileurl !== undefined || childrenNamed(el, 'level').length > 0) {
    input.kind = 'multires';
    input.width = readNumber(a.width, 0);
    input.height = readNumber(a.height, 0);
    input.tileSize = readNumber(a.leveltilesize, 510);
    input.levelBias = readNumber(a.levelbias, 0.4);
    input.levelBiasHiDpi = readNumber(a.levelbiashidpi, 1);
    input.overlap = readFlag(a.overlap, true) ? 1 : 0;
    input.tileUrl = readText(a.leveltileurl);
    input.levels = childrenNamed(el, 'level').map((l) => ({
      width: readNumber(l.attrs.width, 0),
      height: readNumber(l.attrs.height, 0),
      preload: readFlag(l.attrs.preload, false),
      predecode: readFlag(l.attrs.predecode, false),
    }));
    if (input.levels.length === 0 && input.width > 0) {
      input.levels.push({ width: input.width, height: input.height || input.width, preload: true, predecode: true });
    }
  } else if (a.tile0url !== undefined) {
    input.kind = 'cube';
    input.tileSize = readNumber(a.tilesize, 0);
    input.tileScale = readNumber(a.tilescale, 1);
    const faces = input.stereo ? 12 : 6;
    input.faceUrls = [];
    for (let i = 0; i < faces; i++) input.faceUrls.push(readText(a['tile' + i + 'url']));
    input.vrUrl = readText(a.tilevrurl);
    input.previewUrls = a.prev0url !== undefined ? [0, 1, 2, 3, 4, 5].map((i) => readText(a['prev' + i + 'url'])) : null;
  }
  const video = child(el, 'video');
  if (video) {
    input.video = {
      format: readText(video.attrs.format, 'equirectangular'),
      bleed: readNumber(video.attrs.bleed, 0),
      endaction: readText(video.attrs.endaction, 'loop'),
      targetview: readText(video.attrs.targetview),
      startonload: readFlag(video.attrs.startonload, true),
      startmutedmobile: readFlag(video.attrs.startmutedmobile, false),
      level: readNumber(video.attrs.level, 1),
      sources: childrenNamed(video, 'source').map((s) => readText(s.attrs.url)).filter((u) => u !== ''),
    };
  }
  input.altInputs = childrenNamed(panoEl, 'altinput').map((alt) => ({
    screenSize: readNumber(alt.attrs.screensize, 0),
    tileSize: readNumber(alt.attrs.tilesize, 0),
    tileScale: readNumber(alt.attrs.tilescale, 1),
    faceUrls: [0, 1, 2, 3, 4, 5].map((i) => readText(alt.attrs['tile' + i + 'url'])),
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
    panNorth: readNumber(a.pannorth, 0),
    fovMode: Math.round(readNumber(a.fovmode, 2)),
    start: {
      pan: readNumber(s.pan, 0), tilt: readNumber(s.tilt, 0), fov: readNumber(s.fov, 90), projection: Math.round(readNumber(s.projection, 4)),
    },
    flyin: {
      pan: readNumber(f.pan, 0), tilt: readNumber(f.tilt, -90), fov: readNumber(f.fov, 170), projection: Math.round(readNumber(f.projection, 9)),
    },
    min: {
      pan: readNumber(lo.pan, 0),
      tilt: readNumber(lo.tilt, -90),
      fov: lo.fov !== undefined ? readNumber(lo.fov, 5) : null,
      fovPixel: lo.fovpixel !== undefined ? readNumber(lo.fovpixel, 2) : (lo.fov === undefined ? 2 : null),
    },
    max: {
      pan: readNumber(hi.pan, 360),
      tilt: readNumber(hi.tilt, 90),
      fov: readNumber(hi.fov, 120),
      fovStereographic: readNumber(hi.fovstereographic, 330),
      fovFisheye: readNumber(hi.fovfisheye, 360),
      scaleToFit: readFlag(hi.scaletofit, true),
    },
  };
}

export function parseUserdata(el, nodeId) {
  const a = el ? el.attrs : {};
  const tags = readText(a.tags).split('|').filter((t) => t !== '');
  const ud = {
    nodeid: readText(a.nodeid, nodeId || ''),
    title: readText(a.title),
    description: readText(a.description),
    author: readText(a.author),
    copyright: readText(a.copyright),
    comment: readText(a.comment),
    datetime: readText(a.datetime),
    source: readText(a.source),
    information: readText(a.info),
    tags,
    latitude: readText(a.latitude),
    longitude: readText(a.longitude),
    altitude: readText(a.altitude),
    heading: readText(a.heading),
    customnodeid: readText(a.customnodeid),
    streetviewlink: readText(a.streetviewlink),
  };
  const props = customValues(el);
  for (const k of Object.keys(props)) if (!(k in ud)) ud[k] = props[k];
  return {
    userdata: ud,
    customProps: props,
    mapcoords: childrenNamed(el, 'mapcoords').map((m) => ({
      mapid: readText(m.attrs.mapid),
      x: readNumber(m.attrs.x, 0),
      y: readNumber(m.attrs.y, 0),
      xPercent: readNumber(m.attrs.x_floorplan_percent, 0),
      yPercent: readNumber(m.attrs.y_floorplan_percent, 0),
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
  hs.smoothMovement = readFlag(el.attrs.smoothmovement, false);
  // The element repeats the label's size and wrapping; a label without them takes those.
  Object.assign(hs.label, {
    width: readNumber(el.attrs.width, 180), height: readNumber(el.attrs.height, 20), wordWrap: readFlag(el.attrs.wordwrap, true),
  });
  const label = child(el, 'label');
  if (label) {
    const a = label.attrs;
    Object.assign(hs.label, {
      enabled: readFlag(a.enabled, true), width: readNumber(a.width, hs.label.width), height: readNumber(a.height, hs.label.height),
      textColor: readColor(a.textcolor, [0, 0, 0]), background: readFlag(a.background, true),
      backgroundColor: readColor(a.backgroundcolor, [255, 255, 255]), borderColor: readColor(a.bordercolor, [0, 0, 0]),
      textAlpha: readNumber(a.textalpha, 1), backgroundAlpha: readNumber(a.backgroundalpha, 1), borderAlpha: readNumber(a.borderalpha, 1),
      border: readFlag(a.border, true), borderRadius: readNumber(a.borderradius, 1), wordWrap: readFlag(a.wordwrap, hs.label.wordWrap),
    });
  }
  const ps = child(el, 'polystyle');
  if (ps) {
    const a = ps.attrs;
    Object.assign(hs.polystyle, {
      mode: Math.round(readNumber(a.mode, 0)),
      backgroundColor: readColor(a.backgroundcolor, [0, 0, 255]), borderColor: readColor(a.bordercolor, [0, 0, 255]),
      backgroundAlpha: readNumber(a.backgroundalpha, 0.25), borderAlpha: readNumber(a.borderalpha, 1),
      handCursor: readFlag(a.handcursor, true),
    });
  }
  for (const h of childrenNamed(el, 'hotspot')) {
    const a = h.attrs;
    const props = customValues(h);
    const point = {
      id: readText(a.id), skinid: readText(a.skinid), pan: readNumber(a.pan, 0), tilt: readNumber(a.tilt, 0),
      title: readText(a.title), description: readText(a.description), url: readText(a.url), target: readText(a.target),
      distance: readNumber(a.distance, 0), customimage: readText(a.customimage),
      customimagewidth: readNumber(a.customimagewidth, 0), customimageheight: readNumber(a.customimageheight, 0),
      use3D: readFlag(a.use3D, false), fov: readNumber(a.fov, 0), distance3D: readNumber(a.distance3D, 0),
    };
    point.customProps = props;
    hs.points.push(point);
  }
  for (const h of childrenNamed(el, 'polyhotspot')) {
    const a = h.attrs;
    const ps2 = child(h, 'polystring');
    const vertices = ps2 ? parsePolyString(ps2.text.trim())
      : childrenNamed(h, 'vertex').map((v) => ({ pan: readNumber(v.attrs.pan, 0), tilt: readNumber(v.attrs.tilt, 0) }));
    hs.polys.push({
      id: readText(a.id), title: readText(a.title), description: readText(a.description), url: readText(a.url), target: readText(a.target),
      backgroundColor: a.backgroundcolor !== undefined ? readColor(a.backgroundcolor, [0, 0, 255]) : null,
      borderColor: a.bordercolor !== undefined ? readColor(a.bordercolor, [0, 0, 255]) : null,
      backgroundAlpha: a.backgroundalpha !== undefined ? readNumber(a.backgroundalpha, 0.25) : null,
      borderAlpha: a.borderalpha !== undefined ? readNumber(a.borderalpha, 1) : null,
      vertices,
      customProps: customValues(h),
    });
  }
  return hs;
}

function parseTransition(el) {
  const a = el ? el.attrs : {};
  return {
    enabled: readFlag(a.enabled, true),
    type: readText(a.type, 'crossdissolve'),
    delay: readText(a.delay, 'none'),
    softedge: readNumber(a.softedge, 0),
    blendtime: readNumber(a.blendtime, 1),
    zoomspeed: readNumber(a.zoomspeed, 2),
    zoomfov: readNumber(a.zoomfov, 20),
    zoomafterinfov: readNumber(a.zoomafterinfov, -1),
    zoomafteroutfov: readNumber(a.zoomafteroutfov, -1),
    zoomin: Math.round(readNumber(a.zoomin, 0)),
    zoomout: Math.round(readNumber(a.zoomout, 0)),
    zoomoutpause: readFlag(a.zoomoutpause, true),
    blendcolor: readColor(a.blendcolor, [0, 0, 0]),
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
    c[k] = typeof d === 'boolean' ? readFlag(el.attrs[k], d) : readNumber(el.attrs[k], d);
  }
  c.menulinks = childrenNamed(el, 'menulink').map((m) => ({ text: readText(m.attrs.text), url: readText(m.attrs.url) }));
  return c;
}

function parseAutorotate(el) {
  if (!el) return null;
  const a = el.attrs;
  return {
    enabled: readFlag(a.enabled, false), speed: readNumber(a.speed, 0.1), delay: readNumber(a.delay, 5),
    nodedelay: readNumber(a.nodedelay, 0),
    noderandom: readFlag(a.noderandom, true), nodefilter: readText(a.nodefilter), returntohorizon: readNumber(a.returntohorizon, 0),
    horizonfromdefview: readFlag(a.horizonfromdefview, false), startloaded: readFlag(a.startloaded, false),
    useanimation: readFlag(a.useanimation, false),
  };
}

function parsePanorama(el) {
  const id = readText(el.attrs.id);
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
    flyin: fly ? { enabled: readFlag(fly.attrs.enabled, false), speed: readNumber(fly.attrs.speed, 2) } : null,
    animation: child(el, 'animation'),
    control: parseControl(child(el, 'control')),
    vr: child(el, 'vr') ? { toggleSkinButton: readFlag(child(el, 'vr').attrs.toggleskinbutton, true) } : null,
    soundsTransition: child(el, 'soundstransition') ? {
      enabled: readFlag(child(el, 'soundstransition').attrs.enabled, true),
      time: readNumber(child(el, 'soundstransition').attrs.transitiontime, 1),
      crossfade: readFlag(child(el, 'soundstransition').attrs.crossfade, false),
    } : null,
    hideAbout: readFlag(el.attrs.hideabout, false),
  };
}

const MAP_NUMBERS = ['index', 'width', 'height', 'zoomlevels', 'floorplannorth', 'mapmaxzoom'];
const MAP_LISTS = ['customlayernames', 'customlayerurltemplates', 'customlayermaxzooms', 'mapboxlayernames',
  'mapboxlayerstyleurls', 'googlelayernames', 'googlelayerstyles'];

function parseMap(el) {
  const d = {};
  for (const [k, v] of Object.entries(el.attrs)) {
    if (MAP_NUMBERS.includes(k)) d[k] = readNumber(v, 0);
    else if (MAP_LISTS.includes(k)) d[k] = v === '' ? [] : v.split('|');
    else if (k === 'transparent' || k === 'crispedges') d[k] = readFlag(v, false);
    else d[k] = v;
  }
  if (d.customlayermaxzooms) d.customlayermaxzooms = d.customlayermaxzooms.map((z) => readNumber(z, 18));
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
    languages: childrenNamed(el, 'projecttranslation')
      .map((p) => ({ langCode: readText(p.attrs.langcode), langName: readText(p.attrs.langname) })),
  };
}

export function parseConfig(text) {
  const root = parseXml(text);
  const tour = {
    isTour: root.name === 'tour',
    start: '',
    appVersion: readText(root.attrs.appversion),
    appRevision: readText(root.attrs.apprev),
    nodes: [],
    nodeById: new Map(),
    projectUserdata: parseUserdata(null, '_master').userdata,
    sequences: [],
    translations: { json: null, languages: [] },
    maps: [],
    customProperties: [],
  };
  if (root.name === 'tour') {
    tour.start = readText(root.attrs.start);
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
    variablename: readText(c.attrs.variablename),
    variabletype: Math.round(readNumber(c.attrs.variabletype, 1)),
    propertytype: Math.round(readNumber(c.attrs.propertytype, 0)),
    defaultvalue: readText(c.attrs.defaultvalue),
  }));
  return tour;
}
