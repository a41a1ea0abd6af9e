import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fieldOwners } from '../fieldowners.mjs';

const fields = fieldOwners();
const writers = (key) => [...(fields.get(key)?.written || [])].sort();

test('the view state is changed by the camera alone, and never as the player\'s own field', () => {
  assert.deepEqual(writers('camera.state'), ['camera.js'], 'the camera changes the view state');
  for (const name of ['state', 'anim', 'projAnim', 'velocity', 'defaultView', 'autorotate', 'lastActivity', '_afterMove']) {
    assert.deepEqual(writers('player.' + name), [], 'player.' + name + ' is changed from outside the camera');
    for (const w of writers('camera.' + name)) assert.equal(w, 'camera.js', 'camera.' + name + ' is changed from ' + w);
  }
});

test('the frame is marked for drawing through invalidate(), the stage alone holding the mark', () => {
  assert.deepEqual(writers('player._dirty'), []);
  assert.deepEqual(writers('stage.dirty'), ['stage.js']);
});

test('each part of the player changes only its own state', () => {
  // [the name the player holds the part by, the file of its class]
  const rows = [['camera', 'camera.js'], ['input', 'input.js'], ['gyro', 'gyro.js'], ['transitions', 'transitions.js'],
    ['clips', 'clips.js'], ['sound', 'mediacommands.js'], ['stage', 'stage.js'], ['polys', 'hotspots.js'], ['early', 'earlyread.js'],
    ['loading', 'loadingsign.js']];
  for (const [part, file] of rows) {
    const own = [...fields.keys()].filter((k) => k.startsWith(part + '.'));
    assert.ok(own.length > 0, 'the player holds its ' + part);
    for (const key of own) assert.deepEqual(writers(key).filter((w) => w !== file), [], key + ' is changed outside ' + file);
  }
});
