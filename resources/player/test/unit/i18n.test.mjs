import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Translations } from '../../src/translations.js';
import { clipNear } from '../../src/hotspotlayer.js';

test('translations: JSON text or object, language matching and markers', () => {
  const t = new Translations();
  t.add('{"languages":["de","fr"],"projectLanguage":"en","translations":{"Hello %1":["Hallo %1",""],"Node":["Knoten","Noeud"]}}');
  t.add({ languages: ['de'], translations: { Skin: ['Haut'] } });
  t.add('not json');
  assert.equal(t.projectLanguage, 'en');
  assert.equal(t.match('de-CH'), 'de');
  assert.equal(t.match('FR'), 'fr');
  assert.equal(t.match('it'), 'en');
  t.language = 'de';
  assert.equal(t.translate('Hello %1', ['Welt']), 'Hallo Welt');
  assert.equal(t.translate('Skin'), 'Haut');
  t.language = 'fr';
  assert.equal(t.translate('Hello %1', ['monde']), 'Hello monde', 'an empty translation keeps the source text');
  assert.equal(t.translate('%2 and %1 and %3', ['a', 'b']), 'b and a and %3');
});

test('polygons are clipped at the viewer plane', () => {
  const pts = clipNear([[0, 0, -1], [1, 0, -1], [1, 0, 1], [0, 0, 1]]);
  assert.equal(pts.length, 4);
  assert.ok(pts.every((p) => p[2] <= -0.01 + 1e-12));
  assert.equal(clipNear([[0, 0, 1], [1, 0, 1], [1, 1, 1]]).length, 0);
});
