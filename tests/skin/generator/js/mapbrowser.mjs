/* Opens a tour written by the HTML5 writer whose skin holds a Leaflet floor plan (clustered pins)
   and a simple floor plan, in headless Chromium with the real player and Leaflet; the plan tiles
   and level images come from the tour folder on 127.0.0.1. Reports where the pins' tips and the
   nodes lie on screen, the clusters, the shown plan, and screenshots (the test reads their pixels).
   node mapbrowser.mjs --harness FILE --dir FOLDER --page NAME --shots PREFIX [--mode template]
   Steps: start (node n1 on plan A), west (the view turned to pan 90), clicked (the pin of n2 clicked), planb (node n3 opened). With
   --mode template the plan's markers are clones of a template: start, second (node n2), zoomed. */
import { opt, runPage } from './browserpage.mjs';

const result = { errors: [], shots: {}, steps: {} };

// What the page shows of both maps: per pin its tip (the default pin's, row 41 of its 44) and the node's
// point on screen, the clusters, and the simple plan's pins and radar.
function look() {
  const m = skin._map;
  const box = m.getBoundingClientRect();
  const pins = {};
  for (const id of Object.keys(m.fhGoogleMarkerArray)) {
    const pin = m.fhGoogleMarkerArray[id];
    const onMap = m.fhMap.hasLayer(pin) && !m.fhLeafjsMarkerCluster.hasLayer(pin);
    const entry = { onMap, inCluster: m.fhLeafjsMarkerCluster.hasLayer(pin) };
    const p = m.fhMap.latLngToContainerPoint(pin.getLatLng());
    entry.node = [box.left + p.x, box.top + p.y];
    if (pin._icon) {
      const r = pin._icon.getBoundingClientRect();
      entry.tip = [r.left + r.width / 2, r.top + r.height * 41 / 44];
    }
    pins[id] = entry;
  }
  const s = skin._simple;
  // The plan's own box, inside the element beside the pins' room.
  const sbox = skin._simple__mapdiv.getBoundingClientRect();
  const simplePins = {};
  for (const id of Object.keys(s.fhSimpleFloorplanMarkerArray)) {
    const r = s.fhSimpleFloorplanMarkerArray[id].getBoundingClientRect();
    simplePins[id] = [r.left + r.width / 2, r.top + r.height * 41 / 44];
  }
  const radar = s.fhRadar.radarElement ? s.fhRadar.radarElement.getBoundingClientRect() : null;
  return { node: pano.getCurrentNode(), mapId: m.fhMapId, zoom: m.fhMap.getZoom(), pins, simplePins,
    simpleBox: [sbox.left, sbox.top], simpleSize: [sbox.width, sbox.height], simpleRadar: radar && [radar.left + radar.width / 2, radar.top + radar.height / 2],
    radarColor: m.fhRadar.poly ? m.fhRadar.poly.options.fillColor : null };
}

const tilesReady = () => {
  const tiles = [...document.querySelectorAll('.leaflet-tile')];
  return tiles.length > 0 && tiles.every((t) => t.complete) && tiles.some((t) => t.naturalWidth > 0);
};

// Template markers: per clone the bottom centre of its root (its anchor) and the node's point,
// and whether its "on" part shows.
function lookClones() {
  const m = skin._map;
  const box = m.getBoundingClientRect();
  const clones = {};
  for (const id of Object.keys(m.fhMarkerArray)) {
    const overlay = m.fhMarkerArray[id];
    const r = overlay._clone.getBoundingClientRect();
    const p = m.fhMap.latLngToContainerPoint(overlay._pos);
    const on = overlay._clone.querySelector('.fhskin') || null;
    clones[id] = { anchor: [r.left + r.width / 2, r.bottom], node: [box.left + p.x, box.top + p.y],
      on: on ? on.style.visibility : null };
  }
  return { node: pano.getCurrentNode(), zoom: m.fhMap.getZoom(), clones };
}

if (opt('--mode') === 'template') {
  const srv = await runPage(result, async (page, { waitFor, shot, settle, sleep }) => {
    await waitFor(page, () => window.pano && pano.getCurrentNode() === 'n1' && window.skin && skin._map && skin._map.fhMapNotLoaded === false
      && skin._map.fhMarkerArray.n1 && skin._map.fhMarkerArray.n2);
    await waitFor(page, tilesReady, undefined, 15000);
    await sleep(300);
    await settle();
    result.steps.start = await page.evaluate(lookClones);
    await shot('template_start');
    await page.evaluate(() => pano.openNext('{n2}'));
    await waitFor(page, () => pano.getCurrentNode() === 'n2');
    await sleep(300);
    await settle();
    result.steps.second = await page.evaluate(lookClones);
    await shot('template_second');
    // Zoomed in, the clones stay on their nodes.
    await page.evaluate(() => skin._map.fhMap.setZoom(9, { animate: false }));
    await waitFor(page, () => skin._map.fhMap.getZoom() === 9);
    await waitFor(page, tilesReady, undefined, 15000);
    await sleep(300);
    await settle();
    result.steps.zoomed = await page.evaluate(lookClones);
    await shot('template_zoomed');
  }, { state: () => ({ node: window.pano && pano.getCurrentNode(), loaded: window.skin && skin._map && !skin._map.fhMapNotLoaded }) });
  process.stdout.write(JSON.stringify(result));
  process.exit(0);
}

const server = await runPage(result, async (page, { waitFor, shot, settle, sleep }) => {
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'n1' && window.skin && skin._map && skin._map.fhMapNotLoaded === false
    && skin._map.fhGoogleMarkerArray.n1 && skin._map.fhGoogleMarkerArray.n1._icon && skin._simple.fhMapNotLoaded === false
    && skin._simple__img.complete && skin._simple__img.naturalWidth > 0);
  await waitFor(page, tilesReady, undefined, 15000);
  await sleep(300);
  await settle();
  result.steps.start = await page.evaluate(look);
  await shot('start');

  // Turned to pan 90 (west), both cones follow the view.
  await page.evaluate(() => pano.setPan(90));
  await waitFor(page, () => skin._map.fhRadar.lastPan === 90 && skin._simple.fhRadar.lastPan === 90);
  await settle();
  await shot('west');
  await page.evaluate(() => pano.setPan(0));
  await waitFor(page, () => skin._map.fhRadar.lastPan === 0 && skin._simple.fhRadar.lastPan === 0);
  await settle();

  const tip = result.steps.start.pins.n2.tip;
  await page.mouse.click(tip[0], tip[1] - 20);
  await waitFor(page, () => pano.getCurrentNode() === 'n2');
  await sleep(300);
  await settle();
  result.steps.clicked = await page.evaluate(look);
  await shot('clicked');

  await page.evaluate(() => pano.openNext('{n3}'));
  await waitFor(page, () => pano.getCurrentNode() === 'n3' && skin._map.fhMapId === 'planB' && skin._map.fhMapNotLoaded === false
    && skin._simple.fhMapId === 'planB');
  await waitFor(page, tilesReady, undefined, 15000);
  await sleep(300);
  await settle();
  result.steps.planb = await page.evaluate(look);
  await shot('planb');
}, { state: () => ({ node: window.pano && pano.getCurrentNode(), map: window.skin && skin._map && skin._map.fhMapId,
    loaded: window.skin && skin._map && !skin._map.fhMapNotLoaded, tiles: document.querySelectorAll('.leaflet-tile').length }) });
result.requested = server.requests.map((r) => r.path).filter((p) => p.indexOf('/maptiles/') >= 0);
process.stdout.write(JSON.stringify(result));
