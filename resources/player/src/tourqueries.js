/* What skins ask of the tour: its nodes and their user data and custom properties, the
   hotspots, their values and the active one, and the maps and floor plans holding a node.
   Copied onto the player (see halvoraplayer.js): `this` is the player. */

import { mapType, mapDetails, mapIds, nodeLatLng, mapCoords, mapsHolding, distance } from './maps.js';
import { hotspotName } from './hotspotlayer.js';

const EMPTY_HOTSPOT = Object.freeze({ id: '', title: '', description: '', url: '', target: '', skinid: '', pan: 0, tilt: 0 });

function emptyHotspot() {
  return { ...EMPTY_HOTSPOT };
}

export class TourQueries {
  /* No hotspot active, no hotspot value set. */
  _initTourQueries() {
    this.hotspotValues = new Map();
    this.hotspot = emptyHotspot();
  }

  getCurrentNode() { return this.node ? this.node.id : ''; }

  _ids() { return this.tour ? this.tour.nodes.map((n) => n.id) : []; }

  getNodeIds() { return this._ids(); }
  getNodesCount() { return this.tour ? this.tour.nodes.length : 0; }
  getIsTour() { return !!(this.tour && (this.tour.isTour || this.tour.nodes.length > 1)); }
  getStartNode() { return this.tour ? this.tour.start : ''; }
  getBasePath() { return this.basePath; }

  getNextNode() {
    const ids = this._ids();
    const i = ids.indexOf(this.getCurrentNode());
    return ids.length ? ids[(i + 1) % ids.length] : '';
  }

  getPrevNode() {
    const ids = this._ids();
    const i = ids.indexOf(this.getCurrentNode());
    return ids.length ? ids[(i - 1 + ids.length) % ids.length] : '';
  }

  getLastVisitedNode() { return this.history.length ? this.history[this.history.length - 1] : ''; }
  nodeVisited(id) { return this.visited.has(String(id)); }
  getNodeTitle(id) { const ud = this.getNodeUserdata(id); return ud.title || ''; }

  _nodeOf(id) {
    if (!this.tour) return null;
    if (id === undefined || id === null || id === '') return this.node;
    if (id === '_first') return this.tour.nodes[0] || null;
    return this.tour.nodeById.get(String(id)) || null;
  }

  getNodeUserdata(id) {
    if (id === '_master') return { ...(this.tour ? this.tour.projectUserdata : {}), tags: this.tour ? this.tour.projectUserdata.tags.slice() : [] };
    const n = this._nodeOf(id);
    if (!n) return { nodeid: '', title: '', description: '', author: '', copyright: '', comment: '', datetime: '', source: '', information: '', tags: [], latitude: '', longitude: '', customnodeid: '' };
    return { ...n.userdata, tags: n.userdata.tags.slice() };
  }

  getCustomPropertyDefaultValue(name) {
    const def = this.tour && this.tour.customProperties.find((c) => c.variablename === name);
    if (def) return def.defaultvalue;
    const v = this.variables.get(name);
    if (v && v.customProperty && v.customProperty.defaultValue !== undefined) return v.customProperty.defaultValue;
    return v ? v.initial : '';
  }

  getNodeUserdataPropValue(id, name) {
    const n = this._nodeOf(id);
    if (n && Object.prototype.hasOwnProperty.call(n.customProps, name)) return n.customProps[name];
    return this.getCustomPropertyDefaultValue(name);
  }

  _findHotspot(nodeId, hsId) {
    const n = this._nodeOf(nodeId);
    if (!n) return null;
    return n.hotspots.points.find((h) => h.id === hsId) || n.hotspots.polys.find((h) => h.id === hsId) || null;
  }

  /* A label of a skin's hotspot template as it shows, or where it says nothing (an empty
     title), the hotspot's name (see hotspotName), `kind` the template's: no control of a hotspot
     goes unnamed. */
  hotspotLabel(hotspot, label, kind = '') {
    const shown = label === undefined || label === null ? '' : String(label);
    return shown.trim() ? shown : hotspotName(this, hotspot || {}, kind);
  }

  getHotspot(id) {
    const h = this._findHotspot(null, String(id));
    if (!h) return emptyHotspot();
    const o = { ...h };
    delete o.customProps;
    return o;
  }

  getPointHotspotIds() { return this.node ? this.node.hotspots.points.map((h) => h.id) : []; }

  getHotspotPropValue(nodeId, hsId, name) {
    const key = (nodeId || this.getCurrentNode()) + '\u0001' + hsId + '\u0001' + name;
    if (this.hotspotValues.has(key)) return this.hotspotValues.get(key);
    const h = this._findHotspot(nodeId, hsId);
    if (h && Object.prototype.hasOwnProperty.call(h.customProps, name)) return h.customProps[name];
    return this.getCustomPropertyDefaultValue(name);
  }

  setHotspotPropValue(nodeId, hsId, name, value) {
    const key = (nodeId || this.getCurrentNode()) + '\u0001' + hsId + '\u0001' + name;
    if (this.hotspotValues.get(key) === value) return;
    this.hotspotValues.set(key, value);
    this.triggerEvent('varchanged_' + name, { id: hsId, value });
    this.triggerEvent('hotspotsupdated');
  }

  setActiveHotspot(h) {
    const next = h || emptyHotspot();
    if (next === this.hotspot || (next.id === this.hotspot.id && next.id === '')) { this.hotspot = next; return; }
    this.hotspot = next.customProps ? (() => { const o = { ...next }; delete o.customProps; return o; })() : next;
    this.triggerEvent('activehotspotchanged');
  }

  getNodeDistance(a, b) { return distance(this.getNodeLatLng(a), this.getNodeLatLng(b)); }

  /* ---------- maps and floor plans (see maps.js) ---------- */

  getMapType(id) { return mapType(this.tour, id); }
  getMapDetails(id) { return mapDetails(this.tour, id); }
  getFloorplanIDs() { return mapIds(this.tour, 'file'); }
  getMapIDs() { return mapIds(this.tour); }
  hasMap() { return mapIds(this.tour, 'web').length > 0; }
  hasFloorplan() { return mapIds(this.tour, 'file').length > 0; }
  getNodeLatLng(id) { return nodeLatLng(this._nodeOf(id)); }
  getNodeMapCoords(id, mapId) { const c = mapCoords(this.tour, this._nodeOf(id), mapId); return c ? [c.y, c.x] : []; }
  getNodeMapCoordsInPercent(id, mapId) { const c = mapCoords(this.tour, this._nodeOf(id), mapId); return c ? [c.xPercent, c.yPercent] : []; }
  getMapsContainingNode(id) { return mapsHolding(this.tour, this._nodeOf(id)); }
  getMapContainingNode(id) { const l = this.getMapsContainingNode(id); return l.length ? l[0] : ''; }
}
