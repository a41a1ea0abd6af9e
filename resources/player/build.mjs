/* Bundles and minifies the player runtime into one script.
   node build.mjs --out FILE [--modules DIR]   (DIR holds node_modules with esbuild)
   The tour writer copies the file into every output, replaces the version placeholder and drops
   every line that starts with two slashes, so the result must hold no such line and only
   Latin-1 characters; both are checked here. */
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { mkdirSync, writeFileSync } from 'node:fs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const out = resolve(opt('--out', join(here, 'build', 'halvora_player_gc.js')));
const modules = resolve(opt('--modules', join(here, 'node_modules')));
const esbuild = await import(pathToFileURL(join(modules, 'esbuild', 'lib', 'main.js')).href);

const result = await esbuild.build({
  entryPoints: [join(here, 'src', 'index.js')],
  bundle: true,
  minify: true,
  format: 'iife',
  target: 'es2020',
  charset: 'ascii',
  legalComments: 'none',
  write: false,
  logLevel: 'warning',
});
let text = result.outputFiles[0].text;
if (!text.endsWith('\n')) text += '\n';
const bad = text.split('\n').findIndex((l) => l.startsWith('//'));
if (bad >= 0) throw new Error('Line ' + (bad + 1) + ' of the runtime starts with //');
if (/[^\x00-\x7f]/.test(text)) throw new Error('The runtime holds characters outside ASCII');
if (!text.includes('Halvora-version-###')) throw new Error('The version placeholder is missing');
mkdirSync(dirname(out), { recursive: true });


writeFileSync(out, text);
console.log('Player runtime: ' + out + ' (' + text.length + ' bytes)');
