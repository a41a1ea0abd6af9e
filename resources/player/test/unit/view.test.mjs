import { test } from 'node:test';
import assert from 'node:assert/strict';
import { parseView } from '../../src/viewmaths.js';

test('a view given as text takes the parts it has and leaves the others to the node', () => {
  // The start views of links and hotspot targets: "pan/tilt/fov/projection", any part empty.
  const rows = [
    ['10/20/30', { pan: 10, tilt: 20, fov: 30, projection: undefined }],
    ['10/20/30/4', { pan: 10, tilt: 20, fov: 30, projection: 4 }],
    [' 10 / -5 ', { pan: 10, tilt: -5, fov: undefined, projection: undefined }],
    ['/20', { pan: undefined, tilt: 20, fov: undefined, projection: undefined }],
    ['//60/9', { pan: undefined, tilt: undefined, fov: 60, projection: 9 }],
    ['north/20/wide', { pan: undefined, tilt: 20, fov: undefined, projection: undefined }],
    ['0/0', { pan: 0, tilt: 0, fov: undefined, projection: undefined }],
    // A link may name only the projection it opens in.
    ['///4', { pan: undefined, tilt: undefined, fov: undefined, projection: 4 }],
    ['///9', { pan: undefined, tilt: undefined, fov: undefined, projection: 9 }],
  ];
  for (const [text, want] of rows) assert.deepEqual(parseView(text), want, JSON.stringify(text));
});

test('text without a pan, tilt, field of view or projection is no view', () => {
  for (const text of ['', '   ', '/', ' / / ', 'x/y/z', '///', '///x', undefined, null, 42]) assert.equal(parseView(text), null, JSON.stringify(text));
});
