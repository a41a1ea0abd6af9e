import { test } from 'node:test';
import assert from 'node:assert/strict';
import { flareRings } from '../../src/lensflares.js';

const WHITE = [255, 255, 255];

test('every lens flare type from 1 to 11 has a look of its own; an unknown type looks like type 1', () => {
  const looks = new Map();
  for (let type = 1; type <= 11; type++) {
    const rings = flareRings(type, WHITE);
    assert.ok(rings.length >= 3, 'type ' + type);
    assert.ok(rings.some((r) => r.k === 0), 'type ' + type + ' lights its source');
    const key = JSON.stringify(rings);
    assert.ok(!looks.has(key), 'type ' + type + ' looks like type ' + looks.get(key));
    looks.set(key, type);
  }
  assert.deepEqual(flareRings(12, WHITE), flareRings(1, WHITE));
});

test('the suns and spotlights take the colour their name gives; the other types the flare\'s own colour', () => {
  // The brightest ring at the source of a white flare.
  const source = (type, rgb = WHITE) => flareRings(type, rgb).filter((r) => r.k === 0).sort((a, b) => b.alpha - a.alpha)[0].rgb;
  const table = [
    [3, ([r, g, b]) => Math.min(r, g, b) === 255, 'bright sun: white'],
    [4, ([r, , b]) => r > b + 20, 'warm sun: red over blue'],
    [5, ([r, , b]) => b > r, 'cool sun: blue over red'],
    [6, ([r, g, b]) => r > g && g > b + 60, 'golden spotlight'],
    [7, ([r, , b]) => b > r + 100, 'blue spotlight'],
    [8, ([r, g, b]) => r > g + 100 && r > b + 100, 'red spotlight'],
  ];
  for (const [type, ok, what] of table) assert.ok(ok(source(type)), what + ': ' + source(type));
  for (const type of [1, 2, 9, 10, 11]) {
    assert.ok(flareRings(type, [10, 200, 30]).every((r) => r.rgb.join() === '10,200,30'), 'type ' + type);
  }
  // A tint works on the flare's colour: a red flare's blue spotlight is dark.
  assert.ok(Math.max(...source(7, [200, 0, 0])) < 80);
});
