/* Opens a tour written by the HTML5 writer whose skin holds a Leaflet web map on OpenStreetMap tiles,
   in headless Chromium with the real player and Leaflet. The tile host of the skin ("{s}.tile.test",
   a generator setting) is mapped by --host-resolver-rules to a small HTTPS server on 127.0.0.1 with
   a test certificate, which answers every tile with --tile and records the requests.
   node webmapbrowser.mjs --harness FILE --dir FOLDER --page NAME --shots PREFIX --key K --cert C --tile PNG
   Steps: start (node n1), second (node n2 opened: the map follows it), german (the language switched), grown (the element 900 wide),
   failed (the page again with the tile host answering errors). */
import { createServer } from 'node:https';
import { readFileSync } from 'node:fs';
import { opt, runPage } from './browserpage.mjs';

const tiles = [];
const tile = readFileSync(opt('--tile'));
// Set for the last step: the host answers every tile with an error.
let failing = false;
const tileServer = createServer({ key: readFileSync(opt('--key')), cert: readFileSync(opt('--cert')) }, (req, res) => {
  if (failing) {
    res.writeHead(503, { 'Content-Type': 'text/plain', 'Access-Control-Allow-Origin': '*' });
    res.end('down');
    return;
  }
  tiles.push({ host: (req.headers.host || '').split(':')[0], path: req.url });
  res.writeHead(200, { 'Content-Type': 'image/png', 'Cache-Control': 'no-store', 'Access-Control-Allow-Origin': '*' });
  res.end(tile);
});
await new Promise((ok) => tileServer.listen(0, '127.0.0.1', ok));
const port = tileServer.address().port;

const result = { errors: [], shots: {}, steps: {} };
function look() {
  const m = skin._map;
  const box = m.getBoundingClientRect();
  const pins = {};
  for (const id of Object.keys(m.fhGoogleMarkerArray)) {
    const pin = m.fhGoogleMarkerArray[id];
    const p = m.fhMap.latLngToContainerPoint(pin.getLatLng());
    const r = pin._icon.getBoundingClientRect();
    pins[id] = { node: [box.left + p.x, box.top + p.y], tip: [r.left + r.width / 2, r.top + r.height * 41 / 44],
      alt: pin._icon.alt, title: pin._icon.title, current: pin._icon.getAttribute('aria-current') };
  }
  return { node: pano.getCurrentNode(), zoom: m.fhMap.getZoom(), centre: [box.left + box.width / 2, box.top + box.height / 2], pins };
}
const tilesReady = () => {
  const t = [...document.querySelectorAll('.leaflet-tile')];
  return t.length > 0 && t.every((i) => i.complete && i.naturalWidth > 0);
};
await runPage(result, async (page, { waitFor, shot, settle, sleep }) => {
  await waitFor(page, () => window.pano && pano.getCurrentNode() === 'n1' && window.skin && skin._map && skin._map.fhMapNotLoaded === false
    && skin._map.fhGoogleMarkerArray.n1 && skin._map.fhGoogleMarkerArray.n1._icon);
  await waitFor(page, tilesReady, undefined, 15000);
  await sleep(200);
  await settle();
  result.steps.start = await page.evaluate(look);
  await shot('start');
  await page.evaluate(() => pano.openNext('{n2}'));
  await waitFor(page, () => pano.getCurrentNode() === 'n2');
  await waitFor(page, tilesReady, undefined, 15000);
  await sleep(200);
  await settle();
  result.steps.second = await page.evaluate(look);
  await shot('second');
  // The visitor switches to German: the pins take the node titles' German names.
  await page.evaluate(() => pano.setLanguage('de'));
  await waitFor(page, () => pano.getLanguage() === 'de');
  await settle();
  result.steps.german = { ...(await page.evaluate(look)), language: await page.evaluate(() => pano.getLanguage()) };
  await page.evaluate(() => pano.setLanguage('en'));
  await waitFor(page, () => pano.getLanguage() === 'en');
  // The player grows and with it the map (75 % of its width); the map fills its new area.
  await page.evaluate(() => { document.getElementById('container').style.width = '1200px'; });
  await waitFor(page, () => skin._map.getBoundingClientRect().width > 890);
  await waitFor(page, tilesReady, undefined, 15000);
  await sleep(300);
  await settle();
  result.steps.grown = await page.evaluate(look);
  await shot('grown');
  // The tile host down: the map says so in its box.
  failing = true;
  await page.reload();
  await waitFor(page, () => window.skin && skin._map && skin._map.fhTileNoteDiv && skin._map.fhTileNoteDiv.textContent !== '', undefined, 15000);
  await settle();
  result.steps.failed = await page.evaluate(() => {
    const note = skin._map.fhTileNoteDiv, box = skin._map.getBoundingClientRect(), r = note.getBoundingClientRect();
    return { note: note.textContent, role: note.getAttribute('role'), shown: note.checkVisibility(),
      inBox: r.left >= box.left && r.right <= box.right && r.top >= box.top && r.bottom <= box.bottom };
  });
  await shot('failed');
}, { launch: { args: ['--host-resolver-rules=MAP *.tile.test 127.0.0.1:' + port, '--ignore-certificate-errors'] },
  state: () => ({ node: window.pano && pano.getCurrentNode(), loaded: window.skin && skin._map && !skin._map.fhMapNotLoaded,
    tiles: document.querySelectorAll('.leaflet-tile').length, width: window.skin && skin._map && skin._map.style.width,
    box: window.skin && skin._map && skin._map.getBoundingClientRect().width }) });
tileServer.closeAllConnections();
await new Promise((ok) => tileServer.close(ok));
result.tiles = tiles;
process.stdout.write(JSON.stringify(result));
