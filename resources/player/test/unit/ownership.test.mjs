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

test('a write is seen however it is spelt', async (t) => {
  const { mkdtempSync, writeFileSync, rmSync } = await import('node:fs');
  const { tmpdir } = await import('node:os');
  const { join } = await import('node:path');
  // [row, the method of a part other than the camera's, the field it changes]
  const rows = [
    ['dotted', 'this.player.camera.velocity = null;', 'camera.velocity'],
    ['through-a-local', 'const cam = this.player.camera;\n    cam.velocity = null;', 'camera.velocity'],
    ['destructured', 'const { camera } = this.player;\n    camera.velocity = null;', 'camera.velocity'],
    ['destructured-renamed', 'const { camera: c } = this.player;\n    c.velocity.x += 1;', 'camera.velocity'],
    ['destructured-field', 'const { velocity } = this.player.camera;\n    velocity.x = 1;', 'camera.velocity'],
    ['destructured-from-a-local', 'const p = this.player;\n    const { camera } = p;\n    camera.velocity = null;', 'camera.velocity'],
    ['quoted-bracket', "this.player.camera['velocity'] = null;", 'camera.velocity'],
    ['quoted-bracket-on-the-player', "this.player['camera'].velocity = null;", 'camera.velocity'],
    ['named-at-run-time', 'const name = "velocity";\n    this.player.camera[name] = null;', 'camera.*'],
    ['through-a-function', 'clear(this.player.camera);', 'camera.velocity'],
    ['through-a-function-below', 'reset(this.player.camera.velocity);', 'camera.velocity'],
    ['through-an-arrow', 'zero(this.player.camera);', 'camera.velocity'],
    ['through-a-helper-of-a-helper', 'clearTwice(this.player.camera);', 'camera.velocity'],
    ['through-a-method', 'this._stop(this.player.camera);', 'camera.velocity'],
    ['through-a-function-with-a-destructured-part', 'const { camera } = this.player;\n    clear(camera);', 'camera.velocity'],
    ['through-a-function-with-a-field-alias', 'const v = this.player.camera.velocity;\n    reset(v);', 'camera.velocity'],
    ['assigned-onto', 'Object.assign(this.player.camera.velocity, { x: 1 });', 'camera.velocity'],
    // Every operator and form of a write the parser reads.
    ['nullish-assigned', 'this.player.camera.velocity ??= {};', 'camera.velocity'],
    ['or-assigned', 'this.player.camera.velocity ||= {};', 'camera.velocity'],
    ['and-assigned', 'this.player.camera.velocity &&= null;', 'camera.velocity'],
    ['remainder-assigned', 'this.player.camera.velocity.x %= 2;', 'camera.velocity'],
    ['bit-or-assigned', 'this.player.camera.velocity.x |= 1;', 'camera.velocity'],
    ['prefix-increment', '++this.player.camera.velocity.x;', 'camera.velocity'],
    ['prefix-decrement-through-a-local', 'const cam = this.player.camera;\n    --cam.velocity.x;', 'camera.velocity'],
    ['deleted', 'delete this.player.camera.velocity;', 'camera.velocity'],
    ['set-by-reflect', "Reflect.set(this.player.camera, 'velocity', null);", 'camera.velocity'],
    ['set-by-reflect-below', "Reflect.set(this.player.camera.velocity, 'x', 1);", 'camera.velocity'],
    ['defined-as-a-property', "Object.defineProperty(this.player.camera, 'velocity', { value: null });", 'camera.velocity'],
    ['array-destructuring-assignment', '[this.player.camera.velocity] = [null];', 'camera.velocity'],
    ['object-destructuring-assignment', '({ v: this.player.camera.velocity } = { v: null });', 'camera.velocity'],
    ['element-written', 'this.player.camera.velocity[0] = 1;', 'camera.velocity'],
    ['element-destructured-then-written', 'const [first] = this.player.camera.velocity;\n    first.x = 1;', 'camera.velocity'],
    ['element-of-a-for-of', 'for (const v of this.player.camera.velocity) v.x = 1;', 'camera.velocity'],
    ['element-of-a-for-each', 'this.player.camera.velocity.forEach((v) => { v.x = 1; });', 'camera.velocity'],
    ['assigned-by-a-for-of', 'for (this.player.camera.velocity of [1, 2]);', 'camera.velocity'],
    ['unshifted', 'this.player.camera.velocity.unshift(1);', 'camera.velocity'],
    ['sorted', 'this.player.camera.velocity.sort();', 'camera.velocity'],
    ['set-called-optionally', 'this.player.camera.velocity?.set?.(1, 2);', 'camera.velocity'],
    ['changed-through-a-local', 'const v = this.player.camera.velocity;\n    v.push(1);', 'camera.velocity'],
    ['through-a-function-that-sorts', 'order(this.player.camera.velocity);', 'camera.velocity'],
  ];
  const dir = mkdtempSync(join(tmpdir(), 'fieldowners-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  writeFileSync(join(dir, 'halvoraplayer.js'),
    'export class HalvoraPlayer {\n  constructor() {\n    this.camera = new Camera(this);\n    this.other = new Other(this);\n  }\n}\n');
  writeFileSync(join(dir, 'camera.js'), 'export class Camera {\n  constructor(player) {\n    this.player = player;\n    this.velocity = { x: 0 };\n  }\n}\n');
  const helpers = 'function clear(c) {\n  c.velocity = null;\n}\nfunction reset(v) {\n  v.x = 0;\n}\n' +
    'const zero = (c) => { c["velocity"] = null; };\nfunction clearTwice(c) {\n  clear(c);\n}\n' +
    'function order(list) {\n  list?.sort?.();\n}\n';
  for (const [row, body, key] of rows) {
    await t.test(row, () => {
      writeFileSync(join(dir, 'other.js'), helpers + 'export class Other {\n  constructor(player) {\n    this.player = player;\n  }\n' +
        '  _stop(c) {\n    c.velocity = null;\n  }\n  run() {\n    ' + body + '\n  }\n}\n');
      const seen = fieldOwners(dir);
      // The camera sets its own field in its constructor; the row asks about the other part.
      assert.deepEqual([...(seen.get(key)?.written || [])].filter((w) => w !== 'camera.js'), ['other.js'], key + ' is written from other.js');
    });
  }
  await t.test('a read is no write', () => {
    writeFileSync(join(dir, 'other.js'), helpers + 'export class Other {\n  constructor(player) {\n    this.player = player;\n  }\n' +
      '  run() {\n    const { camera } = this.player;\n    const v = camera["velocity"];\n    peek(camera, v);\n    return v.x === 0;\n  }\n}\n' +
      'function peek(c, v) {\n  return c.velocity === v;\n}\n');
    assert.deepEqual([...(fieldOwners(dir).get('camera.velocity')?.written || [])], ['camera.js']);
  });
  await t.test('reads spelt near a write are no write', () => {
    writeFileSync(join(dir, 'other.js'), helpers + 'export class Other {\n  constructor(player) {\n    this.player = player;\n  }\n' +
      '  run() {\n    let total = this.player.camera.velocity?.x ?? 0;\n    for (const v of this.player.camera.velocity) total += v.x;\n' +
      '    const [first] = this.player.camera.velocity;\n    total ||= first.x;\n    const copy = [...this.player.camera.velocity].sort();\n' +
      "    const url = 'http://example.com/' + total; // a \"//\" in a string is no comment\n" +
      '    return [this.player.camera.velocity].length + copy.length + url.length;\n  }\n}\n');
    assert.deepEqual([...(fieldOwners(dir).get('camera.velocity')?.written || [])], ['camera.js']);
  });
});

test('a class copied onto the player is the player: the parts it makes are held and its writes are its file\'s', async (t) => {
  const { mkdtempSync, writeFileSync, rmSync } = await import('node:fs');
  const { tmpdir } = await import('node:os');
  const { join } = await import('node:path');
  const dir = mkdtempSync(join(tmpdir(), 'fieldowners-mixin-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  writeFileSync(join(dir, 'halvoraplayer.js'), 'export class HalvoraPlayer {\n  constructor() {\n    this.camera = new Camera(this);\n' +
    '    this._initCalls();\n  }\n}\n\nmixin(HalvoraPlayer, Calls);\n');
  writeFileSync(join(dir, 'calls.js'), 'export class Calls {\n  _initCalls() {\n    this.count = 0;\n    this.other = new Other(this);\n  }\n\n' +
    '  bump() {\n    this.count++;\n    this.camera.velocity = null;\n  }\n}\n');
  writeFileSync(join(dir, 'camera.js'), 'export class Camera {\n  constructor(player) {\n    this.player = player;\n    this.velocity = { x: 0 };\n  }\n}\n');
  writeFileSync(join(dir, 'other.js'), 'export class Other {\n  constructor(player) {\n    this.player = player;\n    this.shown = false;\n  }\n}\n');
  assert.deepEqual([...heldParts(dir)].sort(), [['camera', 'camera.js'], ['other', 'other.js']], 'the parts the player holds');
  assert.equal(sourceClasses(dir).get('Calls').part, '', 'the copied class is the player');
  const seen = fieldOwners(dir);
  assert.deepEqual([...(seen.get('player.count')?.written || [])], ['calls.js']);
  assert.deepEqual([...(seen.get('camera.velocity')?.written || [])].sort(), ['calls.js', 'camera.js']);
  assert.deepEqual([...(seen.get('other.shown')?.written || [])], ['other.js']);
});
