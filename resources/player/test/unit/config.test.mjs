import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import { mkdtempSync, rmSync } from 'node:fs';
import { parseConfig, parsePolyString } from '../../src/config.js';
import { readColor } from '../../src/xmlreader.js';
import { parseXml } from '../../src/xmlreader.js';
import { makeTour } from '../make_fixtures.mjs';

test('a tour document gives its nodes, start node, inputs, hotspots and user data', () => {
  const dir = mkdtempSync(join(tmpdir(), 'halvora-cfg-'));
  try {
    makeTour(dir);
    const tour = parseConfig(readFileSync(join(dir, 'pano.xml'), 'utf8'));
    assert.equal(tour.isTour, true);
    assert.equal(tour.start, 'equi');
    assert.deepEqual(tour.nodes.map((n) => n.id), ['equi', 'cube']);
    const equi = tour.nodeById.get('equi');
    assert.equal(equi.input.kind, 'cube');
    assert.equal(equi.input.faceUrls[2], 'images/equi_o_2.png');
    assert.equal(equi.input.previewUrls[5], 'images/equi_o_preview_5.png');
    assert.ok(Math.abs(equi.input.tileScale - 138 / 128) < 1e-6);
    assert.equal(equi.userdata.information, 'Info text');
    assert.equal(equi.userdata.description, 'A & B');
    assert.deepEqual(equi.userdata.tags, ['outdoor', 'start']);
    assert.equal(equi.customProps.rating, '5');
    assert.equal(equi.hotspots.points[0].url, '{cube}');
    assert.equal(equi.hotspots.points[0].target, '30/4/80');
    assert.equal(equi.hotspots.polys[0].vertices.length, 3);
    assert.equal(equi.hotspots.polys[0].backgroundColor, null, 'default colours come from the polygon style');
    assert.equal(equi.view.min.fov, 30);
    assert.equal(equi.view.min.fovPixel, null);
    assert.equal(tour.nodeById.get("cube").view.min.fovPixel, 2);
    assert.equal(equi.control.simulatemass, false);
    assert.equal(equi.control.invertcontrol, true);
    assert.equal(equi.transition.type, 'crossdissolve');
    const cube = tour.nodeById.get('cube');
    assert.equal(cube.input.kind, 'multires');
    assert.equal(cube.input.tileUrl, 'tiles/cube/cf_%c/l_%l/c_%x/tile_%y.png');
    assert.deepEqual(cube.input.levels.map((l) => [l.width, l.preload]), [[1024, false], [512, false], [256, true]]);
    assert.equal(cube.input.overlap, 1);
    assert.equal(cube.input.levelBias, 0.4);
    assert.equal(cube.input.previewStrip, true);
    assert.deepEqual(cube.input.previewColor, [128, 128, 128]);
    assert.equal(cube.view.max.tilt, 45);
    assert.equal(tour.customProperties[0].variablename, 'rating');
    assert.equal(tour.projectUserdata.title, 'Test tour');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a single panorama document, missing attributes and bad documents', () => {
  const t = parseConfig('<?xml version="1.0" encoding="UTF-8"?>\n<panorama id="n1" appversion="7.0.7" apprev="1">' +
    '<customproperty variablename="x" variabletype="0" propertytype="1" defaultvalue="d"/>' +
    '<input tilesize="512" tilescale="1.019531" tile0url="a_0.jpg" tile1url="a_1.jpg" tile2url="a_2.jpg" tile3url="a_3.jpg" tile4url="a_4.jpg" tile5url="a_5.jpg"/>' +
    '<view fovmode="2"><start pan="10" tilt="5" fov="70"/></view>' +
    '<hotspots><hotspot id="h" pan="1" tilt="2"><custompropertyvalue variablename="x" value="v"/></hotspot>' +
    '<polyhotspot id="p"><polystring>10/20|x/5|30/40|1/2/3|50/60</polystring></polyhotspot></hotspots>' +
    '<projectuserdata title="Single"/></panorama>');
  assert.equal(t.isTour, false);
  assert.equal(t.start, 'n1', 'the only node is the start node');
  const n = t.nodes[0];
  assert.equal(n.view.fovMode, 2);
  assert.equal(n.view.max.fov, 120);
  assert.equal(n.control.sensitivity, 8, 'a missing control element means the defaults');
  assert.equal(n.control.simulatemass, true);
  assert.equal(n.hotspots.points[0].customProps.x, 'v');
  assert.deepEqual(n.hotspots.polys[0].vertices, [{ pan: 10, tilt: 20 }, { pan: 30, tilt: 40 }, { pan: 50, tilt: 60 }]);
  assert.equal(t.projectUserdata.title, 'Single');
  assert.equal(t.customProperties[0].propertytype, 1);
  assert.throws(() => parseConfig('<tour><panorama id="a"></tour>'), /end tag|Unclosed/);
  assert.throws(() => parseConfig('<skin/>'), /Not a player configuration/);
});

test('polygon text, colours and XML entities', () => {
  assert.deepEqual(parsePolyString('10/20||x/5|1/2/3|30/40'), [{ pan: 10, tilt: 20 }, { pan: 30, tilt: 40 }]);
  assert.deepEqual(parsePolyString(''), []);
  assert.deepEqual(readColor('0x0a0B0c', [0, 0, 0]), [10, 11, 12]);
  assert.deepEqual(readColor('bad', [1, 2, 3]), [1, 2, 3]);
  const el = parseXml('<a t="&lt;&#65;&#x42;&amp;&quot;"><!-- c --><![CDATA[x<y]]></a>');
  assert.equal(el.attrs.t, '<AB&"');
  assert.equal(el.text, 'x<y');
});
