/* Who reads and who writes the player's state: for every field of the player object and of the
   parts it holds, the parts of the source that touch it and those that assign to it.
   node test/fieldowners.mjs [--list]
   A class's `this` is the player where the class is copied onto the player's prototype or
   the player extends it, the part the player holds it as (this.NAME = new Class(...) in
   halvoraplayer.js) where it is one, and the subclass's where a held class extends it; `player`,
   `this.player` and local names bound to any of these reach the same objects. A part of the
   source is a file, a base class counting with the file of its subclass. A write is an
   assignment to the field or to anything below it, Object.assign onto it, or a change to the
   collection it holds. The line count of halvoraplayer.js comes last. */
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const SRC = join(dirname(fileURLToPath(import.meta.url)), '..', 'src');
const WRITE = '\\s*(=(?!=)|[-+*/]=|\\+\\+|--|\\.(?:set|add|delete|clear|push|pop|splice|shift)\\()?';

/* The source without comments, cut at its top-level classes: { facade (halvoraplayer.js), segments
   ([file, class or null, text]), classOf (class to { file, base }), held (class to the name the
   player holds it by, '' for the player's own) }. */
function readSource(src) {
  const files = readdirSync(src).filter((f) => f.endsWith('.js')).sort();
  const text = new Map(files.map((f) => [f, readFileSync(join(src, f), 'utf8').replace(/\/\*[\s\S]*?\*\/|\/\/[^\n]*/g, '')]));
  const facade = text.get('halvoraplayer.js') || '';
  const segments = [];
  const classOf = new Map();
  for (const [f, t] of text) {
    const starts = [...t.matchAll(/^(?:export )?class (\w+)(?: extends (\w+))?/gm)];
    segments.push([f, null, t.slice(0, starts.length ? starts[0].index : t.length)]);
    starts.forEach((m, i) => {
      classOf.set(m[1], { file: f, base: m[2] });
      segments.push([f, m[1], t.slice(m.index, i + 1 < starts.length ? starts[i + 1].index : t.length)]);
    });
  }
  const held = new Map([['HalvoraPlayer', '']]);
  for (const m of facade.matchAll(/this\.(\w+) = new (\w+)\(/g)) if (classOf.has(m[2])) held.set(m[2], m[1]);
  return { facade, segments, classOf, held };
}

/* The parts the player holds: Map of the name it holds each by to the file of its class. */
export function heldParts(src = SRC) {
  const { classOf, held } = readSource(src);
  return new Map([...held].filter(([, part]) => part).map(([cls, part]) => [part, classOf.get(cls).file]));
}

/* Every class of the source: Map of its name to { file, base, part } (part: the name the player
   holds it by, '' for the player, undefined where the player does not hold it). */
export function sourceClasses(src = SRC) {
  const { classOf, held } = readSource(src);
  return new Map([...classOf].map(([cls, d]) => [cls, { ...d, part: held.get(cls) }]));
}

/* Map of "object.field" (object: player, or the name the player holds a part by) to
   { touched: Set(part), written: Set(part) }. */
export function fieldOwners(src = SRC) {
  const { facade, segments, classOf, held } = readSource(src);
  const mixed = new Set();
  for (const m of facade.matchAll(/mixin\(HalvoraPlayer,([^)]*)\)/g)) for (const c of m[1].split(',')) mixed.add(c.trim());
  const subOf = (name) => [...classOf].find(([, d]) => d.base === name)?.[0];
  const selfOf = (name) => {
    for (let c = name; c; c = subOf(c)) {
      if (mixed.has(c)) return '';
      if (held.has(c)) return held.get(c);
    }
    return null;
  };
  const partOf = (file, name) => {
    let f = file;
    for (let c = name && subOf(name); c; c = subOf(c)) f = classOf.get(c).file;
    return f;
  };
  const parts = new Set([...held.values()].filter((p) => p));

  const fields = new Map();
  const note = (obj, name, part, write) => {
    if (name === 'player') return; // the way back to the player, not state
    const key = (obj || 'player') + '.' + name;
    if (!fields.has(key)) fields.set(key, { touched: new Set(), written: new Set() });
    const e = fields.get(key);
    e.touched.add(part);
    if (write) e.written.add(part);
  };

  for (const [file, cls, t] of segments) {
    const self = cls ? selfOf(cls) : null;
    const part = partOf(file, cls);
    // Receivers: an expression and the object it reaches ('' the player, else a part's name).
    const recv = [['this\\.player', ''], ['player', '']];
    if (self !== null) recv.push(['this', self]);
    for (const p of parts) {
      recv.push(['this\\.player\\.' + p, p], ['player\\.' + p, p]);
      if (self === '') recv.push(['this\\.' + p, p]);
    }
    const fieldAlias = [];
    for (const [expr, obj] of recv.slice()) {
      for (const m of t.matchAll(new RegExp('(?:const|let) (\\w+) = ' + expr + '(?:\\.(\\w+))?;', 'g'))) {
        if (m[2] === undefined) recv.push([m[1], obj]);
        else if (!(obj === '' && parts.has(m[2]))) fieldAlias.push([m[1], obj, m[2], m.index]);
      }
    }
    recv.sort((a, b) => b[0].length - a[0].length);
    for (const [expr, obj] of recv) {
      const re = new RegExp('(?<![\\w.$])' + expr + '\\.(\\w+)(?![\\w(])((?:\\.\\w+|\\[[^\\]]*\\])*)' + WRITE, 'g');
      for (const m of t.matchAll(re)) {
        // A part reached through the player is an object of its own, not a field.
        if (obj === '' && parts.has(m[1]) && !(m[2] === '' && m[3])) continue;
        note(obj, m[1], part, !!m[3]);
      }
      for (const m of t.matchAll(new RegExp('Object\\.assign\\(' + expr + '\\.(\\w+)', 'g'))) note(obj, m[1], part, true);
    }
    // A local name holds for the rest of its method (up to the next line closing a method).
    for (const [alias, obj, field, at] of fieldAlias) {
      const end = t.indexOf('\n  }\n', at);
      const scope = t.slice(at, end < 0 ? t.length : end);
      const re = new RegExp('(?<![\\w.$])' + alias + '(?:\\.\\w+|\\[[^\\]]*\\])+\\s*(?:=(?!=)|[-+*/]=|\\+\\+|--)');
      if (re.test(scope) || new RegExp('Object\\.assign\\(' + alias + '[,)]').test(scope)) note(obj, field, part, true);
    }
  }
  return fields;
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const fields = fieldOwners();
  const shared = [...fields].filter(([, e]) => e.touched.size >= 2);
  const multi = [...fields].filter(([, e]) => e.written.size >= 2);
  if (process.argv.includes('--list')) {
    for (const [k, e] of shared) console.log('touched from ' + [...e.touched].join(', ') + ': ' + k);
    for (const [k, e] of multi) console.log('written from ' + [...e.written].join(', ') + ': ' + k);
  }
  console.log('fields shared between parts: ' + shared.length);
  console.log('fields written from two or more parts: ' + multi.length);
  for (const [k, e] of multi.sort((a, b) => b[1].written.size - a[1].written.size).slice(0, 6)) console.log('  ' + k + ' from ' + e.written.size);
  console.log('halvoraplayer.js lines: ' + (readFileSync(join(SRC, 'halvoraplayer.js'), 'utf8').match(/\n/g) || []).length);
}
