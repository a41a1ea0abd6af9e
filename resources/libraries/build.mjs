/* Puts together the script libraries that HTML5 tours carry, under the names the
   HTML5 writer copies them by, and the resource file that embeds them:
   node build.mjs --out DIR --modules DIR --qrc FILE
   DIR/leaflet, leaflet_markercluster, google_markerclusterer, lottie, pdfjs (with
   its own web/viewer.html), threejs/three.min.js, webxr-polyfill. The releases of
   three.js ship no single-file build any more, so it is bundled here (with the names
   of earlier releases that VR skins use, three-compat.mjs), as is the PDF viewer page. */
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { cpSync, mkdirSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const out = resolve(opt('--out', join(here, 'build', '3rdparty')));
const modules = resolve(opt('--modules', join(here, 'node_modules')));
const qrc = opt('--qrc');
const esbuild = await import(pathToFileURL(join(modules, 'esbuild', 'lib', 'main.js')).href);
const pkg = (...p) => join(modules, ...p);

rmSync(out, { recursive: true, force: true });
const copy = (from, to) => { mkdirSync(dirname(join(out, to)), { recursive: true }); cpSync(pkg(...from), join(out, to), { recursive: true }); };

copy(['leaflet', 'dist', 'leaflet.js'], 'leaflet/leaflet.js');
copy(['leaflet', 'dist', 'leaflet.css'], 'leaflet/leaflet.css');
copy(['leaflet', 'dist', 'images'], 'leaflet/images');
copy(['leaflet', 'LICENSE'], 'leaflet/LICENSE');
for (const f of ['leaflet.markercluster.js', 'MarkerCluster.css', 'MarkerCluster.Default.css'])
  copy(['leaflet.markercluster', 'dist', f], 'leaflet_markercluster/' + f);
copy(['leaflet.markercluster', 'MIT-LICENCE.txt'], 'leaflet_markercluster/MIT-LICENCE.txt');
copy(['@googlemaps', 'markerclustererplus', 'dist', 'index.min.js'], 'google_markerclusterer/markerclusterer.js');
copy(['@googlemaps', 'markerclustererplus', 'LICENSE'], 'google_markerclusterer/LICENSE');
copy(['lottie-web', 'build', 'player', 'lottie.min.js'], 'lottie/lottie.min.js');
copy(['lottie-web', 'LICENSE.md'], 'lottie/LICENSE.md');
copy(['webxr-polyfill', 'build', 'webxr-polyfill.min.js'], 'webxr-polyfill/webxr-polyfill.min.js');
copy(['webxr-polyfill', 'LICENSE'], 'webxr-polyfill/LICENSE');

const common = { bundle: true, minify: true, legalComments: 'eof', logLevel: 'warning', absWorkingDir: here,
  nodePaths: [modules] };
await esbuild.build({ ...common, stdin: { contents: "import { THREE } from './three-compat.mjs'; globalThis.THREE = THREE;", resolveDir: here },
  format: 'iife', target: 'es2020', outfile: join(out, 'threejs', 'three.min.js') });
copy(['three', 'LICENSE'], 'threejs/LICENSE');

copy(['pdfjs-dist', 'legacy', 'build', 'pdf.worker.min.mjs'], 'pdfjs/build/pdf.worker.min.mjs');
copy(['pdfjs-dist', 'legacy', 'web', 'pdf_viewer.css'], 'pdfjs/web/pdf_viewer.css');
copy(['pdfjs-dist', 'legacy', 'web', 'images'], 'pdfjs/web/images');
copy(['pdfjs-dist', 'cmaps'], 'pdfjs/web/cmaps');
copy(['pdfjs-dist', 'standard_fonts'], 'pdfjs/web/standard_fonts');
copy(['pdfjs-dist', 'wasm'], 'pdfjs/web/wasm');
copy(['pdfjs-dist', 'LICENSE'], 'pdfjs/LICENSE');
await esbuild.build({ ...common, entryPoints: [join(here, 'pdfviewer', 'viewer.mjs')], format: 'esm', target: 'es2022',
  outfile: join(out, 'pdfjs', 'web', 'viewer.js') });
cpSync(join(here, 'pdfviewer', 'viewer.html'), join(out, 'pdfjs', 'web', 'viewer.html'));
cpSync(join(here, 'pdfviewer', 'viewer.css'), join(out, 'pdfjs', 'web', 'viewer.css'));

const files = [];
const walk = (dir) => { for (const name of readdirSync(dir).sort()) { const p = join(dir, name); if (statSync(p).isDirectory()) walk(p); else files.push(p); } };
walk(out);
if (qrc) {
  const esc = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/"/g, '&quot;');
  const lines = files.map((f) => `    <file alias="${esc(relative(out, f).split('\\').join('/'))}">${esc(f)}</file>`);
  mkdirSync(dirname(resolve(qrc)), { recursive: true });
  writeFileSync(qrc, '<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/resources/3rdparty">\n' + lines.join('\n') + '\n  </qresource>\n</RCC>\n');
}
console.log('Script libraries: ' + out + ' (' + files.length + ' files)');
