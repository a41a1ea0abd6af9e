import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fieldOwners, heldParts, sourceClasses } from '../fieldowners.mjs';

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
  const rows = [['camera', 'camera.js'], ['input', 'inputcontrols.js'], ['gyro', 'gyroscope.js'], ['transitions', 'nodetransitions.js'],
    ['clips', 'clipcommands.js'], ['sound', 'mediacommands.js'], ['stage', 'stage.js'], ['polys', 'polygonstyles.js'], ['early', 'earlyread.js'],
    ['loading', 'loadingsign.js'], ['videoPano', 'videopano.js'], ['mediaLayer', 'medialayer.js'], ['hotspotLayer', 'hotspotlayer.js'],
    ['images', 'nodeimages.js'], ['vr', 'vrsession.js'], ['lensflares', 'lensflares.js'], ['contextMenu', 'contextmenu.js'], ['dialogs', 'skindialogs.js'],
    ['translations', 'translations.js'], ['rubber', 'rubberband.js']];
  for (const [part, file] of rows) {
    const own = [...fields.keys()].filter((k) => k.startsWith(part + '.'));
    assert.ok(own.length > 0, 'the player holds its ' + part);
    for (const key of own) assert.deepEqual(writers(key).filter((w) => w !== file), [], key + ' is changed outside ' + file);
  }
  // Every part the player holds is a row, so that a new part cannot be left out.
  assert.deepEqual(rows.map(([part]) => part).sort(), [...heldParts().keys()].sort(), 'the parts the player holds');
});

test('no field of the player or of its parts is changed from two parts: the one that changes it offers a method', () => {
  const shared = [...fields].filter(([, e]) => e.written.size > 1).map(([key, e]) => key + ' from ' + [...e.written].sort().join(', '));
  assert.deepEqual(shared, []);
});

test('every class is seen by the ownership check: held by the player, a base of one it holds, or kept inside one part', () => {
  const classes = sourceClasses();
  // [class, the held class it is a base of, or the part whose field keeps it (its writes count as that field's)]
  const rows = [['PlayerEvents', 'base', 'HalvoraPlayer'], ['ViewMaths', 'base', 'Camera'], ['Renderer', 'field', 'stage.renderer'],
    ['ClipPlayer', 'field', 'clips.clip'], ['VideoClock', 'field', 'clips.clip'], ['BufferSound', 'field', 'mediaLayer.items'],
    ['XmlError', 'thrown', 'the reader']];
  const unheld = [...classes].filter(([, d]) => d.part === undefined).map(([cls]) => cls).sort();
  assert.deepEqual(unheld, rows.map(([cls]) => cls).sort(), 'the classes the player does not hold');
  for (const [cls, how, where] of rows) {
    if (how === 'base') assert.equal(classes.get(where).base, cls, cls + ' is the base of ' + where);
    if (how === 'field') assert.ok(fields.has(where), where + ' is seen');
  }
});
