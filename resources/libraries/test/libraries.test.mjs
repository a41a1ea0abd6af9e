/* The script libraries as build.mjs put them together: every file the HTML5 writer and the
   page templates name is there, every script parses, and the bundled three.js defines THREE.
   HALVORA_LIBRARIES_DIR names the folder (CTest passes the build's). */
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import vm from 'node:vm';

const dir = process.env.HALVORA_LIBRARIES_DIR;
const skip = !dir && 'needs HALVORA_LIBRARIES_DIR (the built 3rdparty folder); run through CTest';

const NAMED = [
  'leaflet/leaflet.js', 'leaflet/leaflet.css', 'leaflet/images/marker-icon.png',
  'leaflet_markercluster/leaflet.markercluster.js', 'leaflet_markercluster/MarkerCluster.css',
  'leaflet_markercluster/MarkerCluster.Default.css', 'google_markerclusterer/markerclusterer.js',
  'lottie/lottie.min.js', 'pdfjs/web/viewer.html', 'pdfjs/web/viewer.js', 'pdfjs/build/pdf.worker.min.mjs',
  'threejs/three.min.js', 'webxr-polyfill/webxr-polyfill.min.js',
];

test('every library file that tours load is there and parses', { skip }, () => {
  for (const name of NAMED) {
    const file = join(dir, name);
    assert.ok(existsSync(file), name);
    if (/\.m?js$/.test(name)) {
      const check = spawnSync(process.execPath, ['--check', file], { encoding: 'utf8' });
      assert.equal(check.status, 0, name + ': ' + check.stderr);
    }
  }
});

test('the bundled three.js defines the THREE global with its renderer', { skip }, () => {
  const context = vm.createContext({ console });
  context.globalThis = context;
  vm.runInContext(readFileSync(join(dir, 'threejs', 'three.min.js'), 'utf8'), context);
  assert.equal(typeof context.THREE.WebGLRenderer, 'function');
  const pinned = JSON.parse(readFileSync(new URL('../package.json', import.meta.url), 'utf8')).dependencies.three;
  assert.equal(context.THREE.REVISION, pinned.split('.')[1]);
});

test('the bundle keeps the earlier names that VR skin scripts use', { skip }, () => {
  const context = vm.createContext({ console });
  context.globalThis = context;
  vm.runInContext(readFileSync(join(dir, 'threejs', 'three.min.js'), 'utf8'), context);
  const T = context.THREE;
  assert.equal(T.Math.degToRad(180), Math.PI);
  assert.equal(T.Math.radToDeg(Math.PI / 2), 90);
  const plane = new T.PlaneBufferGeometry(2, 0.5);
  assert.ok(plane instanceof T.PlaneGeometry);
  assert.deepEqual([plane.parameters.width, plane.parameters.height, plane.attributes.position.count], [2, 0.5, 4]);
  const texture = new T.Texture();
  texture.encoding = T.sRGBEncoding;
  assert.equal(texture.colorSpace, T.SRGBColorSpace);
  texture.encoding = T.LinearEncoding;
  assert.equal(texture.colorSpace, T.NoColorSpace);
  assert.equal(texture.encoding, T.LinearEncoding);
  // Colours are the skin's to convert, and loaded pictures are sRGB.
  assert.equal(T.ColorManagement.enabled, false);
  assert.equal(new T.Color('#c86400').getHexString(), 'c86400');
  context.document = { createElementNS: () => ({ addEventListener() {}, removeEventListener() {}, set src(v) {} }) };
  assert.equal(new T.TextureLoader().load('picture.png').colorSpace, T.SRGBColorSpace);
});

test('the viewer page loads its own script as a module and names every control the options switch', { skip }, () => {
  const html = readFileSync(join(dir, 'pdfjs', 'web', 'viewer.html'), 'utf8');
  assert.match(html, /<script src="viewer.js" type="module">/);
  for (const id of ['toolbar', 'sidebarToggle', 'viewFind', 'presentationMode', 'secondaryPresentationMode', 'print',
    'secondaryPrint', 'secondaryToolbarToggle', 'openFile', 'download', 'viewBookmark', 'documentProperties', 'viewerContainer'])
    assert.ok(html.includes('id="' + id + '"'), id);
});
