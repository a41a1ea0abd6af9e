import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { HalvoraPlayer } from '../../src/halvoraplayer.js';
import { PolygonStyles } from '../../src/polygonstyles.js';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..', '..');

/* Every player.NAME( the C++ sources under `dir` write into generated scripts. */
function calls(dir) {
  const names = new Set();
  const walk = (d) => {
    for (const f of readdirSync(d)) {
      const p = join(d, f);
      if (statSync(p).isDirectory()) walk(p);
      else if (/\.(cpp|h)$/.test(f)) for (const m of readFileSync(p, 'utf8').matchAll(/\bplayer\.([A-Za-z_]\w*)\(/g)) names.add(m[1]);
    }
  };
  walk(join(root, dir));
  return [...names].sort();
}

test('the player answers every call the skin generators put into skin scripts', () => {
  for (const dir of ['src/skin/generator', 'src/skin/vr']) {
    const names = calls(dir);
    assert.ok(names.length > 0, 'calls found in ' + dir);
    const missing = names.filter((n) => typeof HalvoraPlayer.prototype[n] !== 'function');
    assert.deepEqual(missing, [], 'called from ' + dir);
  }
});

test('a skin shows, hides and toggles single polygon hotspots, each drawn again', () => {
  const p = Object.create(HalvoraPlayer.prototype);
  let drawn = 0;
  p.invalidate = () => { drawn++; };
  p.polys = new PolygonStyles(p);
  // [call, id, polygons shown after it]
  const rows = [['showOnePolyHotspot', 'a', ['a']], ['toggleOnePolyHotspot', 'b', ['a', 'b']], ['toggleOnePolyHotspot', 'a', ['b']],
    ['hideOnePolyHotspot', 'b', []], ['hideOnePolyHotspot', 'b', []], ['toggleOnePolyHotspot', 7, ['7']]];
  rows.forEach(([call, id, want], i) => {
    p[call](id);
    assert.deepEqual([...p.polys.shown].sort(), want, call + '(' + id + ')');
    assert.equal(drawn, i + 1);
  });
});
