/* The tour's maps and floor plans as skins ask for them: by id, or the first web map
   ("_firstmap") or floor plan ("_firstfloorplan"), and where a node is on them. */

import { D2R } from './geometry.js';
import { readNumber } from './xmlreader.js';

/* The map of `id`, or null. */
export function mapOf(tour, id) {
  if (!tour) return null;
  const maps = tour.maps;
  if (id === '_firstmap') return maps.find((m) => m.type === 'web') || null;
  if (id === '_firstfloorplan') return maps.find((m) => m.type === 'file') || null;
  return maps.find((m) => m.id === id) || null;
}

/* "file" for a floor plan, else "web". */
export function mapType(tour, id) {
  if (id === '_firstfloorplan') return 'file';
  const m = mapOf(tour, id);
  return m && m.type === 'file' ? 'file' : 'web';
}

/* A copy of the map's settings ({} for none). */
export function mapDetails(tour, id) {
  const m = mapOf(tour, id);
  return m ? JSON.parse(JSON.stringify(m)) : {};
}

/* The ids of the tour's maps, of one type ("web", "file") or all. */
export function mapIds(tour, type) {
  return tour ? tour.maps.filter((m) => !type || m.type === type).map((m) => m.id) : [];
}

/* The node's latitude and longitude, or [] where it has none. */
export function nodeLatLng(n) {
  if (!n) return [];
  const lat = readNumber(n.userdata.latitude, NaN), lng = readNumber(n.userdata.longitude, NaN);
  if (!Number.isFinite(lat) || !Number.isFinite(lng) || lat === 0 || lng === 0) return [];
  return [lat, lng];
}

/* Where the node is on the map, or null. */
export function mapCoords(tour, n, mapId) {
  const m = mapOf(tour, mapId);
  if (!n || !m) return null;
  return n.mapcoords.find((c) => c.mapid === m.id) || null;
}

/* The ids of the maps the node is on. */
export function mapsHolding(tour, n) {
  if (!n || !tour) return [];
  return tour.maps.filter((m) => n.mapcoords.some((c) => c.mapid === m.id)).map((m) => m.id);
}

/* The distance in metres between two [latitude, longitude] points on the earth; 0 where one is missing. */
export function distance(pa, pb) {
  if (pa.length < 2 || pb.length < 2) return 0;
  const r = 6371000;
  const la1 = pa[0] * D2R, la2 = pb[0] * D2R, dl = (pb[1] - pa[1]) * D2R;
  const x = Math.sin((la2 - la1) / 2) ** 2 + Math.cos(la1) * Math.cos(la2) * Math.sin(dl / 2) ** 2;
  return 2 * r * Math.asin(Math.min(1, Math.sqrt(x)));
}
