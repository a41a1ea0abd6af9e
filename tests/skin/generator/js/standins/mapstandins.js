/* Recording stand-ins for the map code run in node: the player (steered by `state`), a minimal
   document, google.maps with MarkerClusterer in its constructor form, and Leaflet with its
   marker cluster group. Every library call lands in `calls` as [name, args...]; the objects keep
   what the tests read (zoom, centre, layers, listeners). */
var calls = [];
function rec() { calls.push(Array.prototype.slice.call(arguments)); }
function called(name) { return calls.filter(function(c) { return c[0] == name; }); }

var state = { type: 'web', current: 'A', ids: ['A', 'B', 'C'], latlng: {}, coords: {}, percent: {}, tags: {}, titles: {}, details: {},
  fov: 90, pan: 0, browser: 1, opened: [] };
var player = {
  getMapType: function(id) { return state.types ? (state.types[id] || 'web') : state.type; },
  getMapDetails: function(id) { return state.detailsById ? (state.detailsById[id] || {}) : state.details; },
  getNodeLatLng: function(id) { return state.latlng[id === undefined ? state.current : id] || []; },
  getNodeMapCoords: function(id, map) { return state.coords[id == null ? state.current : id] || []; },
  getNodeMapCoordsInPercent: function(id, map) { return state.percent[id] || []; },
  getCurrentNode: function() { return state.current; },
  getNodeIds: function() { return state.ids; },
  getNodeUserdata: function(id) { return { tags: state.tags[id] || [] }; },
  getNodeTitle: function(id) { return state.titles[id] || ''; },
  openNext: function(url) { state.opened.push(url); },
  getMapContainingNode: function(id) { return state.containing ? (state.containing[id] || '') : ''; },
  // The radar spans the field of view across the window.
  getHFov: function() { return state.fov; },
  _: function(text) { return state.translated && state.translated[text] || text; },
  // The shown text of markup, as the player gives it to labels.
  textOf: function(markup) { return String(markup).replace(/<[^>]*>/g, ''); },
  getPanNorth: function() { return state.pan; },
  getBrowser: function() { return state.browser; },
  addListener: function(name, fn) { (state.listeners = state.listeners || []).push(name); }
};

function FakeElement(tag) {
  this.tagName = tag; this.style = {}; this.attributes = {}; this.children = []; this.parentNode = null;
  this.clientWidth = 0; this.clientHeight = 0;
}
FakeElement.prototype.setAttribute = function(k, v) { this.attributes[k] = String(v); };
FakeElement.prototype.setAttributeNS = function(ns, k, v) { this.attributes[k] = String(v); };
FakeElement.prototype.getAttribute = function(k) { return this.attributes[k]; };
FakeElement.prototype.removeAttribute = function(k) { delete this.attributes[k]; };
FakeElement.prototype.hasAttribute = function(k) { return Object.prototype.hasOwnProperty.call(this.attributes, k); };
FakeElement.prototype.addEventListener = function(name, fn) { (this.listeners = this.listeners || {})[name] = fn; };
FakeElement.prototype.appendChild = function(c) { if (c.parentNode) c.parentNode.removeChild(c); c.parentNode = this; this.children.push(c); return c; };
FakeElement.prototype.removeChild = function(c) { var i = this.children.indexOf(c); if (i >= 0) this.children.splice(i, 1); c.parentNode = null; return c; };
var document = { createElement: function(t) { return new FakeElement(t); }, createElementNS: function(ns, t) { return new FakeElement(t); } };
var window = { devicePixelRatio: 1 };
var basePath = 'base/';
var skin = { updateSize: function(e) { rec('skin.updateSize'); } };

// ---- google.maps ----
function GLatLng(a, b) { this.a = a; this.b = b; }
GLatLng.prototype.lat = function() { return this.a; };
GLatLng.prototype.lng = function() { return this.b; };
function GLatLngBounds() { rec('LatLngBounds'); this.points = []; }
GLatLngBounds.prototype.extend = function(p) { this.points.push(p); };
GLatLngBounds.prototype.isEmpty = function() { return this.points.length == 0; };
GLatLngBounds.prototype.getCenter = function() {
  var la = 0, ln = 0; this.points.forEach(function(p) { la += p.lat(); ln += p.lng(); });
  return new GLatLng(la / this.points.length, ln / this.points.length);
};
function GMap(el, options) {
  rec('Map', options); this.el = el; this.options = options; this.zoom = options.zoom; this.center = options.center;
  this.typeId = options.mapTypeId; this.registered = {}; var self = this;
  this.mapTypes = { set: function(id, type) { rec('mapTypes.set', id); self.registered[id] = type; } };
}
GMap.prototype.setMapTypeId = function(id) { rec('setMapTypeId', id); this.typeId = id; };
GMap.prototype.setOptions = function(o) { rec('setOptions', o); this.extra = o; };
GMap.prototype.getZoom = function() { return this.zoom; };
GMap.prototype.setZoom = function(z) { rec('setZoom', z); this.zoom = z; };
GMap.prototype.getCenter = function() { return this.center; };
GMap.prototype.setCenter = function(c) { rec('setCenter', c.lat(), c.lng()); this.center = c; };
GMap.prototype.panTo = function(c) { rec('panTo', c.lat(), c.lng()); this.center = c; };
GMap.prototype.fitBounds = function(b, pad) { rec('fitBounds', pad); };
function GMarker(o) { rec('Marker'); this.position = o.position; this.map = o.map; }
GMarker.prototype.setTitle = function(t) { this.title = t; };
GMarker.prototype.setClickable = function(c) { this.clickable = c; };
GMarker.prototype.setMap = function(m) { this.map = m; };
function GOverlayView() {}
GOverlayView.prototype.setMap = function(m) { this.onMap = m; if (m && this.onAdd) { this.onAdd(); this.draw(); } if (!m && this.onRemove) this.onRemove(); };
GOverlayView.prototype.getPanes = function() { return { overlayMouseTarget: this.onMap.el }; };
GOverlayView.prototype.getProjection = function() {
  return { fromLatLngToDivPixel: function(p) { return { x: p.lng() * 10, y: -p.lat() * 10 }; } };
};
function GImageMapType(o) { rec('ImageMapType', o.name); this.o = o; }
function GStyledMapType(s, o) { rec('StyledMapType', o.name); }
function GSize(w, h) { this.w = w; this.h = h; }
function GGroundOverlay(url, bounds, o) { rec('GroundOverlay', url, bounds, o); }
GGroundOverlay.prototype.setMap = function(m) { rec('GroundOverlay.setMap'); };
function GPolygon(o) { rec('Polygon', o.fillColor); }
GPolygon.prototype.setMap = function(m) {};
var listeners = [];
var google = { maps: {
  LatLng: GLatLng, LatLngBounds: GLatLngBounds, Map: GMap, Marker: GMarker, OverlayView: GOverlayView, ImageMapType: GImageMapType,
  StyledMapType: GStyledMapType, Size: GSize, GroundOverlay: GGroundOverlay, Polygon: GPolygon,
  MapTypeId: { ROADMAP: 'roadmap', HYBRID: 'hybrid', SATELLITE: 'satellite', TERRAIN: 'terrain' },
  MapTypeControlStyle: { DROPDOWN_MENU: 2 },
  event: { addListener: function(target, name, fn) { rec('addListener', name); listeners.push({ target: target, name: name, fn: fn }); } }
} };
function fire(target, name) { listeners.filter(function(l) { return l.target === target && l.name == name; }).forEach(function(l) { l.fn.call(target); }); }
function MarkerClusterer(map, markers, options) { rec('MarkerClusterer', markers.length, options); this.held = []; }
MarkerClusterer.prototype.addMarker = function(m) { this.held.push(m); m.map = 'cluster'; };
MarkerClusterer.prototype.removeMarker = function(m) { var i = this.held.indexOf(m); if (i >= 0) this.held.splice(i, 1); };

// ---- Leaflet ----
function LMap(el, options) {
  rec('L.map', options); this.el = el; this.options = options; this.layers = []; this.handlers = {}; this.zoom = options.zoom; this.center = options.center;
  this.panes = { markerPane: new FakeElement('div') };
}
LMap.prototype.setView = function(c, z) { rec('setView', c.lat, c.lng, z); this.center = c; this.zoom = z; return this; };
LMap.prototype.getZoom = function() { return this.zoom; };
LMap.prototype.setZoom = function(z) { rec('setZoom', z); this.zoom = z; };
LMap.prototype.getCenter = function() { return this.center; };
LMap.prototype.panTo = function(c, o) { rec('panTo', c.lat, c.lng); this.center = c; };
LMap.prototype.zoomOut = function(d, o) { rec('zoomOut', d); };
LMap.prototype.fitBounds = function(b, o) { rec('fitBounds', o.padding); };
LMap.prototype.setMaxBounds = function(b) { rec('setMaxBounds', b); };
LMap.prototype.setMinZoom = function(z) { rec('setMinZoom', z); };
LMap.prototype.setMaxZoom = function(z) { rec('setMaxZoom', z); };
LMap.prototype.getBoundsZoom = function(b) { return 5; };
LMap.prototype.on = function(names, fn, ctx) { var self = this; names.split(' ').forEach(function(n) { (self.handlers[n] = self.handlers[n] || []).push(fn.bind(ctx || self)); }); return this; };
LMap.prototype.off = function() { return this; };
LMap.prototype.fire = function(n) { (this.handlers[n] || []).forEach(function(f) { f({}); }); };
LMap.prototype.addLayer = function(l) { this.layers.push(l); if (l.onAdd) { l._map = this; l.onAdd(this); } return this; };
LMap.prototype.removeLayer = function(l) { var i = this.layers.indexOf(l); if (i >= 0) this.layers.splice(i, 1); if (l.onRemove) l.onRemove(this); return this; };
LMap.prototype.hasLayer = function(l) { return this.layers.indexOf(l) >= 0; };
LMap.prototype.eachLayer = function(fn) { this.layers.slice().forEach(fn); return this; };
LMap.prototype.remove = function() { rec('map.remove'); };
LMap.prototype.getPane = function(n) { return this.panes[n]; };
LMap.prototype.latLngToLayerPoint = function(p) { return { x: p.lng * 10, y: -p.lat * 10 }; };
function LLayerBase() {}
LLayerBase.prototype.addTo = function(m) { m.addLayer(this); return this; };
LLayerBase.prototype.removeFrom = function(m) { if (m) m.removeLayer(this); return this; };
LLayerBase.prototype.on = function(n, fn) { this['on_' + n] = fn; return this; };
function extendClass(Base, props) {
  function C() { this.options = {}; if (this.initialize) this.initialize.apply(this, arguments); }
  C.prototype = Object.create(Base.prototype);
  Object.keys(props).forEach(function(k) { C.prototype[k] = props[k]; });
  C.extend = function(p) { return extendClass(C, p); };
  return C;
}
function LTileLayerBase(url, o) { rec('L.tileLayer', url, o); this.url = url; this.options = o; }
LTileLayerBase.prototype = Object.create(LLayerBase.prototype);
function LBounds() { this.points = []; }
LBounds.prototype.extend = function(p) { this.points.push(p); return this; };
LBounds.prototype.isValid = function() { return this.points.length > 0; };
LBounds.prototype.getCenter = function() {
  var la = 0, ln = 0; this.points.forEach(function(p) { la += p.lat; ln += p.lng; });
  return { lat: la / this.points.length, lng: ln / this.points.length };
};
function LMarker(p, o) { rec('L.marker', o.title); this.pos = p; this.options = o; }
LMarker.prototype = Object.create(LLayerBase.prototype);
function LClusterGroup(o) { rec('L.markerClusterGroup', o); this.held = []; }
LClusterGroup.prototype = Object.create(LLayerBase.prototype);
LClusterGroup.prototype.addLayer = function(m) { this.held.push(m); };
LClusterGroup.prototype.removeLayer = function(m) { var i = this.held.indexOf(m); if (i >= 0) this.held.splice(i, 1); };
LClusterGroup.prototype.hasLayer = function(m) { return this.held.indexOf(m) >= 0; };
var L = {
  map: function(el, o) { return new LMap(el, o); },
  latLng: function(a, b) { return { lat: a, lng: b }; },
  latLngBounds: function() { return new LBounds(); },
  icon: function(o) { rec('L.icon', o); return o; },
  marker: function(p, o) { return new LMarker(p, o); },
  tileLayer: function(url, o) { return new LTileLayerBase(url, o); },
  imageOverlay: function(url, b, o) { rec('L.imageOverlay', url, b, o); return new LLayerBase(); },
  polygon: function(path, o) { rec('L.polygon', o.color); var p = new LLayerBase(); p.path = path; return p; },
  control: { layers: function(base, over) { rec('L.control.layers', Object.keys(base)); return new LLayerBase(); } },
  markerClusterGroup: function(o) { return new LClusterGroup(o); },
  DomUtil: {
    remove: function(el) { if (el.parentNode) el.parentNode.removeChild(el); },
    setPosition: function(el, p) { el.style.left = p.x + 'px'; el.style.top = p.y + 'px'; }
  }
};
L.Layer = { extend: function(p) { return extendClass(LLayerBase, p); } };
L.TileLayer = { extend: function(p) { var C = extendClass(LTileLayerBase, p); return C; } };
