/* Who reads and who writes the player's state: for every field of the player object and of the
   parts it holds, the source files that touch it and those that assign to it.
   node test/fieldowners.mjs [--list]
   A file's `this` is the player where its class is copied onto the player's prototype, the
   part the player holds it as (this.NAME = new Class(...) in player.js) where it is one, and
   the subclass's where another class extends it; `player`, `this.player` and local names
   bound to any of these reach the same objects. A write is an assignment to the field or to
   anything below it, Object.assign onto it, or a change to the collection it holds. The line
   count of player.js comes last. */
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const src = join(dirname(fileURLToPath(import.meta.url)), '..', 'src');
const files = readdirSync(src).filter((f) => f.endsWith('.js')).sort();
const text = new Map(files.map((f) => [f, readFileSync(join(src, f), 'utf8').replace(/\/\*[\s\S]*?\*\/|\/\/[^\n]*/g, '')]));
const facade = text.get('player.js');

const classOf = new Map();
for (const [f, t] of text) for (const m of t.matchAll(/^export class (\w+)(?: extends (\w+))?/gm)) classOf.set(m[1], { file: f, base: m[2] });
const mixed = new Set();
for (const m of facade.matchAll(/mixin\(HalvoraPlayer,([^)]*)\)/g)) for (const c of m[1].split(',')) mixed.add(c.trim());
const held = new Map();
for (const m of facade.matchAll(/this\.(\w+) = new (\w+)\(/g)) if (classOf.has(m[2])) held.set(m[2], m[1]);

/* The object a file's `this` is ('' for the player, else the name the player holds it by). */
function selfOf(file) {
  for (const [name, c] of classOf) {
    if (c.file !== file) continue;
    if (file === 'player.js' || mixed.has(name)) return '';
    if (held.has(name)) return held.get(name);
    for (const [sub, d] of classOf) if (d.base === name && held.has(sub)) return held.get(sub);
  }
  return null;
}
const parts = new Set(held.values());

const fields = new Map(); // "object.field" -> { touched: Set(file), written: Set(file) }
const note = (obj, name, file, write) => {
  const key = (obj || 'player') + '.' + name;
  if (!fields.has(key)) fields.set(key, { touched: new Set(), written: new Set() });
  const e = fields.get(key);
  e.touched.add(file);
  if (write) e.written.add(file);
};

for (const [file, t] of text) {
  const self = selfOf(file);
  // Receivers: an expression and the object it reaches ('' player, 'camera' its camera, ...).
  const recv = [['this\\.player', ''], ['player', '']];
  if (self !== null) recv.push(['this', self]);
  for (const p of parts) {
    recv.push(['this\\.player\\.' + p, p], ['player\\.' + p, p]);
    if (self === '') recv.push(['this\\.' + p, p]);
  }
  // Local names bound to a receiver, or to one of its fields.
  const fieldAlias = [];
  for (const [expr, obj] of recv.slice()) {
    for (const m of t.matchAll(new RegExp('(?:const|let) (\\w+) = ' + expr + '(?:\\.(\\w+))?;', 'g'))) {
      if (m[2] === undefined) recv.push([m[1], obj]);
      else if (!parts.has(m[2]) || obj !== '') fieldAlias.push([m[1], obj, m[2], m.index]);
    }
  }
  recv.sort((a, b) => b[0].length - a[0].length);
  for (const [expr, obj] of recv) {
    const re = new RegExp('(?<![\\w.$])' + expr + '\\.(\\w+)(?![\\w(])((?:\\.\\w+|\\[[^\\]]*\\])*)\\s*(=(?!=)|[-+*/]=|\\+\\+|--|\\.(?:set|add|delete|clear|push|pop|splice|shift)\\()?', 'g');
    for (const m of t.matchAll(re)) {
      if (parts.has(m[1]) && !(obj === '' && m[2] === '' && m[3])) continue; // a part, not a field
      note(obj, m[1], file, !!m[3]);
    }
    for (const m of t.matchAll(new RegExp('Object\\.assign\\(' + expr + '\\.(\\w+)', 'g'))) note(obj, m[1], file, true);
  }
  // A local name holds for the rest of its method (up to the next line closing a method).
  for (const [alias, obj, field, at] of fieldAlias) {
    const end = t.indexOf('\n  }\n', at);
    const scope = t.slice(at, end < 0 ? t.length : end);
    const re = new RegExp('(?<![\\w.$])' + alias + '(?:\\.\\w+|\\[[^\\]]*\\])+\\s*(?:=(?!=)|[-+*/]=|\\+\\+|--)', 'g');
    if (re.test(scope) || new RegExp('Object\\.assign\\(' + alias + '[,)]').test(scope)) note(obj, field, file, true);
  }
}

const shared = [...fields].filter(([, e]) => e.touched.size >= 2);
const multi = [...fields].filter(([, e]) => e.written.size >= 2);
if (process.argv.includes('--list')) {
  for (const [k, e] of shared) console.log('touched from ' + [...e.touched].join(', ') + ': ' + k);
  for (const [k, e] of multi) console.log('written from ' + [...e.written].join(', ') + ': ' + k);
}
console.log('fields shared between files: ' + shared.length);
console.log('fields written from two or more files: ' + multi.length);
for (const [k, e] of multi.sort((a, b) => b[1].written.size - a[1].written.size).slice(0, 6)) console.log('  ' + k + ' from ' + e.written.size);
console.log('player.js lines: ' + (readFileSync(join(src, 'player.js'), 'utf8').match(/\n/g) || []).length);
