/* Who reads and who writes the player's state: for every field of the player object and of the
   parts it holds, the parts of the source that touch it and those that assign to it.
   node test/fieldowners.mjs [--list]
   A class's `this` is the player where the class is copied onto the player's prototype
   (mixin(HalvoraPlayer, ...) in halvoraplayer.js) or the player extends it, the part the player
   holds it as (this.NAME = new Class(...) in halvoraplayer.js or in a class copied onto the
   player) where it is one, and the subclass's where a held class extends it; `player`,
   `this.player` and local names bound to any of these reach the same objects. A part of the
   source is a file, a base class counting with the file of its subclass. A write is an
   assignment to the field or to anything below it, Object.assign onto it, or a change to the
   collection it holds. A write counts however it is spelt: through a local name (`const x =
   this.player.camera`, or destructured, `const { camera, state: s } = this.player`), by bracket
   (`obj['field']` is `obj.field`; `obj[name]`, a field named at run time, is the field `*`), or
   through a function or method that writes its parameter, called with the field or its object.
   The writes are found by a JavaScript parser (acorn, of the player's test tools), not by the
   spelling of an operator: every assignment operator, ++ and -- either side, delete, a
   destructuring assignment, a method that changes a collection (called optionally or not),
   Object.assign, Object.defineProperty and Reflect.set onto the field, and a write through an
   element a for...of, forEach or array destructuring takes from it.
   The line count of halvoraplayer.js comes last. */
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const HERE = dirname(fileURLToPath(import.meta.url));
const SRC = join(HERE, '..', 'src');
const MODULES = process.env.HALVORA_NODE_MODULES || join(HERE, '..', 'node_modules');
if (!existsSync(join(MODULES, 'acorn')))
  throw new Error('the ownership check needs acorn of the player\'s test tools (HALVORA_NODE_MODULES, or npm ci in resources/player)');
const acorn = createRequire(join(MODULES, 'index.js'))('acorn');
const PARSE = { ecmaVersion: 'latest', sourceType: 'module', allowReturnOutsideFunction: true, allowSuperOutsideMethod: true,
  allowAwaitOutsideFunction: true, allowImportExportEverywhere: true, allowHashBang: true };

// Words an array literal may follow.
const LEADING = new Set(['return', 'typeof', 'case', 'in', 'of', 'yield', 'await', 'delete', 'void', 'throw', 'else', 'do',
  'instanceof', 'new']);
// Methods that change the collection they are called on.
const MUTATORS = new Set(['set', 'add', 'delete', 'clear', 'push', 'pop', 'splice', 'shift', 'unshift', 'sort', 'reverse', 'fill',
  'copyWithin']);
// Calls that write a named field of their first argument (the second, a string), or the whole of it.
const FIELD_WRITERS = new Set(['Reflect.set', 'Reflect.defineProperty', 'Reflect.deleteProperty', 'Object.defineProperty']);
const WHOLE_WRITERS = new Set(['Object.assign', 'Object.defineProperties', 'Reflect.setPrototypeOf', 'Object.setPrototypeOf']);
const ITERATORS = new Set(['forEach', 'map', 'filter', 'some', 'every', 'find', 'findIndex', 'flatMap', 'findLast']);

/* The text of an expression as the receivers spell it: no blanks, ?. as a plain dot. */
function pathText(t, node) {
  return t.slice(node.start, node.end).replace(/\s+/g, '').replace(/\?\.(?=[[(])/g, '').replace(/\?\./g, '.');
}

function walk(node, visit) {
  if (!node || typeof node.type !== 'string') return;
  visit(node);
  for (const key of Object.keys(node)) {
    const v = node[key];
    if (Array.isArray(v)) for (const c of v) walk(c, visit);
    else if (v && typeof v.type === 'string') walk(v, visit);
  }
}

/* The members a pattern assigns to (a destructuring target), as nodes. */
function patternMembers(p, out = []) {
  if (!p) return out;
  if (p.type === 'MemberExpression') out.push(p);
  else if (p.type === 'ObjectPattern') for (const q of p.properties) patternMembers(q.type === 'RestElement' ? q.argument : q.value, out);
  else if (p.type === 'ArrayPattern') for (const q of p.elements) patternMembers(q, out);
  else if (p.type === 'RestElement') patternMembers(p.argument, out);
  else if (p.type === 'AssignmentPattern') patternMembers(p.left, out);
  else if (p.type === 'ParenthesizedExpression') patternMembers(p.expression, out);
  return out;
}

/* The local names a pattern binds. */
function patternNames(p, out = []) {
  if (!p) return out;
  if (p.type === 'Identifier') out.push(p.name);
  else if (p.type === 'ObjectPattern') for (const q of p.properties) patternNames(q.type === 'RestElement' ? q.argument : q.value, out);
  else if (p.type === 'ArrayPattern') for (const q of p.elements) patternNames(q, out);
  else if (p.type === 'RestElement') patternNames(p.argument, out);
  else if (p.type === 'AssignmentPattern') patternNames(p.left, out);
  return out;
}

/* What a text writes, as the parser reads it: { targets: [{ text, start, kind }] (kind 'assign' for
   a write to the path itself, 'change' for a change to what it holds, 'rebind' for a plain name
   given a new value), elements: [{ name, from, start }] (a local name bound to an element of the
   path `from`) }; null when the text does not parse. */
const parsed = new Map();
function writesOf(t) {
  if (parsed.has(t)) return parsed.get(t);
  let ast;
  try {
    ast = acorn.parse(t, PARSE);
  } catch {
    parsed.set(t, null);
    return null;
  }
  const targets = [];
  const elements = [];
  const target = (node, kind) => {
    if (node.type === 'ChainExpression') node = node.expression;
    if (node.type === 'ParenthesizedExpression') node = node.expression;
    if (node.type === 'Identifier' && kind === 'assign') kind = 'rebind';
    if (node.type === 'MemberExpression' || node.type === 'Identifier' || node.type === 'ThisExpression')
      targets.push({ text: pathText(t, node), start: node.start, kind });
  };
  walk(ast, (n) => {
    if (n.type === 'AssignmentExpression') {
      if (n.left.type === 'ObjectPattern' || n.left.type === 'ArrayPattern') for (const m of patternMembers(n.left)) target(m, 'assign');
      else target(n.left, 'assign');
    } else if (n.type === 'UpdateExpression') target(n.argument, 'assign');
    else if (n.type === 'UnaryExpression' && n.operator === 'delete') target(n.argument, 'assign');
    else if ((n.type === 'ForOfStatement' || n.type === 'ForInStatement') && n.left.type !== 'VariableDeclaration') {
      for (const m of patternMembers(n.left)) target(m, 'assign');
    } else if (n.type === 'CallExpression') {
      const callee = n.callee.type === 'ChainExpression' ? n.callee.expression : n.callee;
      if (callee.type !== 'MemberExpression') return;
      const name = callee.computed ? (callee.property.type === 'Literal' ? String(callee.property.value) : null) : callee.property.name;
      const whole = pathText(t, callee);
      const [first, second] = n.arguments;
      if (FIELD_WRITERS.has(whole) && first) {
        const obj = pathText(t, first);
        const key = second && second.type === 'Literal' && /^[A-Za-z_$][\w$]*$/.test(String(second.value)) ? '.' + second.value : '[k]';
        targets.push({ text: obj + key, start: first.start, kind: 'assign' });
      } else if (WHOLE_WRITERS.has(whole) && first) target(first, 'change');
      else if (name && MUTATORS.has(name)) target(callee.object, 'change');
      if (name && ITERATORS.has(name) && first && /Function/.test(first.type) && first.params[0])
        for (const local of patternNames(first.params[0])) elements.push({ name: local, from: pathText(t, callee.object), start: n.start });
    } else if (n.type === 'ForOfStatement' && n.left.type === 'VariableDeclaration') {
      for (const local of patternNames(n.left.declarations[0].id)) elements.push({ name: local, from: pathText(t, n.right), start: n.start });
    } else if (n.type === 'VariableDeclarator' && n.id.type === 'ArrayPattern' && n.init) {
      for (const local of patternNames(n.id)) elements.push({ name: local, from: pathText(t, n.init), start: n.start });
    }
  });
  const found = { targets, elements };
  parsed.set(t, found);
  return found;
}

/* A file without its comments, as the parser finds them (a "//" in a string is none). */
function withoutComments(raw, file) {
  const comments = [];
  try {
    acorn.parse(raw, { ...PARSE, onComment: (block, body, start, end) => comments.push([start, end]) });
  } catch (e) {
    throw new Error(file + ' does not parse: ' + e.message);
  }
  let out = '';
  let at = 0;
  for (const [start, end] of comments) {
    out += raw.slice(at, start);
    at = end;
  }
  return out + raw.slice(at);
}

/* The source without comments, cut at its top-level classes: { segments ([file, class or null,
   text]), classOf (class to { file, base }), mixed (the classes copied onto the player), held
   (class to the name the player holds it by, '' for the player's own and those copied onto it) }. */
function readSource(src) {
  const files = readdirSync(src).filter((f) => f.endsWith('.js')).sort();
  // A quoted name in brackets is the same field as the dotted one: obj['f'] reads as obj.f.
  // (A bracket after a name, a call or another bracket; an array literal of one string stays.)
  const dotted = (t) => t.replace(/([\w$\])])(\s*)\[\s*(['"`])([A-Za-z_$][\w$]*)\3\s*\]/g, (all, before, gap, q, name, at) => {
    const word = t.slice(0, at + before.length).match(/[\w$]+$/);
    return word && LEADING.has(word[0]) ? all : before + '.' + name;
  });
  const text = new Map(files.map((f) => [f, dotted(withoutComments(readFileSync(join(src, f), 'utf8'), f))]));
  const facade = text.get('halvoraplayer.js') || '';
  const segments = [];
  const classOf = new Map();
  for (const [f, t] of text) {
    const starts = [...t.matchAll(/^(?:export )?class (\w+)(?: extends (\w+))?/gm)];
    segments.push([f, null, t.slice(0, starts.length ? starts[0].index : t.length), 0]);
    starts.forEach((m, i) => {
      classOf.set(m[1], { file: f, base: m[2] });
      segments.push([f, m[1], t.slice(m.index, i + 1 < starts.length ? starts[i + 1].index : t.length), m.index]);
    });
  }
  const mixed = new Set();
  for (const m of facade.matchAll(/mixin\(HalvoraPlayer,([^)]*)\)/g)) for (const c of m[1].split(',')) mixed.add(c.trim());
  // The player's own code: its class and the classes copied onto it.
  const own = segments.filter(([f, cls]) => f === 'halvoraplayer.js' || mixed.has(cls)).map(([, , t]) => t).join('\n');
  const held = new Map([['HalvoraPlayer', ''], ...[...mixed].map((c) => [c, ''])]);
  for (const m of own.matchAll(/this\.(\w+) = new (\w+)\(/g)) if (classOf.has(m[2])) held.set(m[2], m[1]);
  return { segments, classOf, mixed, held, text };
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

const KEYWORDS = new Set(['if', 'for', 'while', 'switch', 'catch', 'function', 'return', 'with']);

/* The text from an opening bracket at `at` to its closing one, both left out. */
function bracketed(t, at) {
  const open = t[at];
  const close = { '(': ')', '{': '}', '[': ']' }[open];
  let depth = 0;
  for (let i = at; i < t.length; i++) {
    if (t[i] === open) depth++;
    else if (t[i] === close && --depth === 0) return t.slice(at + 1, i);
  }
  return t.slice(at + 1);
}

/* The parts of a list split at its top-level commas. */
function topLevelItems(list) {
  const out = [];
  let depth = 0;
  let from = 0;
  for (let i = 0; i < list.length; i++) {
    const c = list[i];
    if ('([{'.includes(c)) depth++;
    else if (')]}'.includes(c)) depth--;
    else if (c === ',' && depth === 0) { out.push(list.slice(from, i).trim()); from = i + 1; }
  }
  if (list.slice(from).trim()) out.push(list.slice(from).trim());
  return out;
}

/* paramWrites by the spelling of the writes, for a piece of text that does not parse. */
function spelledWrites(body, param) {
  const assign = '\\s*(?:=(?!=)|(?:\\?\\?|\\|\\||&&|[-+*/%|&^]|\\*\\*|<<|>>>?)=|\\+\\+|--)';
  const change = '\\??\\.(?:' + [...MUTATORS].join('|') + ')\\??\\.?\\(';
  const at = '(?<![\\w.$])' + param;
  const fields = new Set();
  for (const m of body.matchAll(new RegExp(at + '(?:\\.(\\w+)|(\\[[^\\]]*\\]))((?:\\.\\w+|\\[[^\\]]*\\])*)(?:' + assign + '|' + change + ')', 'g'))) fields.add(m[1] ?? '*');
  if (new RegExp(at + '(?:' + change + ')').test(body)) fields.add('');
  for (const m of body.matchAll(new RegExp('Object\\.assign\\(' + param + '(?:\\.(\\w+))?[,)]', 'g'))) fields.add(m[1] ?? '');
  return fields.size ? fields : null;
}

/* The fields of its parameter a body changes, or null: the first name below it ('*' for one
   named at run time, '' for the object itself, as Object.assign(p, ...) does). */
function paramWrites(body, param, helpers) {
  const fields = new Set();
  // A method's body alone: a constructor's calls super(), a generator's yields.
  const writes = writesOf(body) || writesOf('(' + body + ')') || writesOf('class C extends B {\nconstructor() {\n' + body + '\n}\n}')
    || writesOf('async function* f() {\n' + body + '\n}');
  // A piece the definition finder cut wrongly (it reads definitions by their shape, not by the
  // parser) is read by the spelling of its writes.
  if (!writes) return spelledWrites(body, param);
  const below = new RegExp('^' + param + '(?:\\.(\\w+)|(\\[[^\\]]*\\]))(?:\\.\\w+|\\[[^\\]]*\\])*$');
  for (const { text, kind } of writes.targets) {
    const m = text.match(below);
    if (m) fields.add(m[1] ?? '*');
    else if (text === param && kind === 'change') fields.add('');
  }
  // Through an element it takes from its parameter.
  for (const { name, from } of writes.elements) {
    const m = from.match(new RegExp('^' + param + '(?:\\.(\\w+)|(\\[[^\\]]*\\]))?(?:\\.\\w+|\\[[^\\]]*\\])*$'));
    if (m && writes.targets.some((w) => w.kind !== 'rebind' && new RegExp('^' + name + '(?:[.[]|$)').test(w.text) && (w.text !== name || w.kind === 'change')))
      fields.add(m[1] ?? (m[2] ? '*' : ''));
  }
  // Handed on to another helper that changes it.
  for (const [name, writes] of helpers) {
    for (const m of body.matchAll(new RegExp('(?<![\\w$])(?:this\\.)?' + name + '\\(', 'g'))) {
      if (body[m.index - 1] === '.' && !body.startsWith('this.', m.index)) continue;
      const args = topLevelItems(bracketed(body, m.index + m[0].length - 1));
      writes.forEach((fs, i) => {
        const a = args[i] || '';
        const below = a.match(new RegExp('^' + param + '(?:\\.(\\w+)|\\[[^\\]]*\\])(?:\\.\\w+|\\[[^\\]]*\\])*$'));
        if (a === param) for (const f of fs) fields.add(f);
        else if (below) fields.add(below[1] ?? '*');
      });
    }
  }
  return fields.size ? fields : null;
}

/* The expression an arrow function without braces returns, however many lines it takes. */
function arrowBody(t, at) {
  try {
    const node = acorn.parseExpressionAt(t, at, PARSE);
    return t.slice(at, node.end);
  } catch {
    return t.slice(at).split('\n')[0];
  }
}

/* Functions and methods that change a parameter: Map of the name to a Map of the parameter's
   place to the fields it changes (see paramWrites). A helper that hands its parameter to
   another counts too. */
function writingHelpers(segments) {
  const defs = [];
  for (const [, , t] of segments) {
    const re = /(?:function\s+(\w+)\s*\(|(?:const|let)\s+(\w+)\s*=\s*(?:function\s*)?\(|^[ \t]+(?:static\s+|async\s+)*(\w+)\s*\()/gm;
    for (const m of t.matchAll(re)) {
      const name = m[1] || m[2] || m[3];
      if (KEYWORDS.has(name)) continue;
      const paren = m.index + m[0].length - 1;
      const params = bracketed(t, paren);
      const after = paren + params.length + 2;
      const rest = t.slice(after);
      const head = rest.match(/^\s*(=>)?\s*(\{)?/);
      if (!head[1] && !head[2]) continue; // a call, not a definition
      const bodyAt = after + head[0].length - 1;
      const body = head[2] ? bracketed(t, bodyAt) : arrowBody(t, after + head[0].length);
      const names = topLevelItems(params).map((p) => p.replace(/=.*$/s, '').trim());
      defs.push([name, names, body]);
    }
  }
  const helpers = new Map();
  for (let round = 0, grew = true; grew && round < 8; round++) {
    grew = false;
    for (const [name, names, body] of defs) {
      const writes = helpers.get(name) || new Map();
      names.forEach((p, i) => {
        if (!/^\w+$/.test(p)) return;
        const fs = paramWrites(body, p, helpers);
        if (!fs) return;
        const had = writes.get(i) || new Set();
        for (const f of fs) if (!had.has(f)) { had.add(f); grew = true; }
        writes.set(i, had);
      });
      if (writes.size) helpers.set(name, writes);
    }
  }
  return helpers;
}

/* Map of "object.field" (object: player, or the name the player holds a part by) to
   { touched: Set(part), written: Set(part) }. */
export function fieldOwners(src = SRC) {
  const { segments, classOf, mixed, held, text } = readSource(src);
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

  const helpers = writingHelpers(segments);
  const fields = new Map();
  const note = (obj, name, part, write) => {
    if (name === 'player') return; // the way back to the player, not state
    const key = (obj || 'player') + '.' + name;
    if (!fields.has(key)) fields.set(key, { touched: new Set(), written: new Set() });
    const e = fields.get(key);
    e.touched.add(part);
    if (write) e.written.add(part);
  };

  for (const [file, cls, t, offset] of segments) {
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
    // A local name is a receiver (or a field) too, and a name bound to it in turn.
    const alias = (local, obj, field, at) => {
      if (field === undefined) recv.push([local, obj]);
      else if (obj === '' && parts.has(field)) recv.push([local, field]);
      else fieldAlias.push([local, obj, field, at]);
    };
    for (let r = 0; r < recv.length; r++) {
      const [expr, obj] = recv[r];
      for (const m of t.matchAll(new RegExp('(?:const|let|var) (\\w+) = ' + expr + '(?:\\.(\\w+))?;', 'g'))) {
        if (m[2] === undefined || !(obj === '' && parts.has(m[2]))) alias(m[1], obj, m[2], m.index);
        else recv.push([m[1], m[2]]);
      }
      // const { a, b: c, d = 1 } = expr;
      for (const m of t.matchAll(new RegExp('(?:const|let|var) \\{([^}]*)\\} = ' + expr + '(?:\\.(\\w+))?;', 'g'))) {
        const [from, below] = m[2] === undefined ? [obj, undefined] : obj === '' && parts.has(m[2]) ? [m[2], undefined] : [obj, m[2]];
        for (const item of topLevelItems(m[1])) {
          const d = item.match(/^(\w+)\s*(?::\s*(\w+))?/);
          if (!d || item.startsWith('...')) continue;
          if (below === undefined) alias(d[2] || d[1], from, d[1], m.index);
          else fieldAlias.push([d[2] || d[1], from, below, m.index]);
        }
      }
    }
    recv.sort((a, b) => b[0].length - a[0].length);
    // The file is parsed whole (a segment alone may export what another defines); the segment
    // takes what lies in it, placed from its own start.
    const whole = writesOf(text.get(file));
    if (!whole) throw new Error(file + ' does not parse');
    const inside = (list) => list.filter((w) => w.start >= offset && w.start < offset + t.length).map((w) => ({ ...w, start: w.start - offset }));
    const writes = { targets: inside(whole.targets), elements: inside(whole.elements) };
    // The field (or '*', one named at run time) of obj a path reaches through expr, with what lies below it.
    const reach = (text, expr) => text.match(new RegExp('^' + expr + '(?:\\.(\\w+)|(\\[[^\\]]*\\]))((?:\\.\\w+|\\[[^\\]]*\\])*)$'));
    // A local name bound to an element of a field (for...of, forEach, array destructuring).
    for (const { name, from, start } of writes.elements) {
      for (const [expr, obj] of recv) {
        const m = reach(from, expr);
        if (!m || (obj === '' && m[1] && parts.has(m[1]))) continue;
        fieldAlias.push([name, obj, m[1] ?? '*', start]);
      }
    }
    for (const [expr, obj] of recv) {
      const re = new RegExp('(?<![\\w.$])' + expr + '\\.(\\w+)(?![\\w(])', 'g');
      for (const m of t.matchAll(re)) {
        // A part reached through the player is an object of its own, not a field.
        if (obj === '' && parts.has(m[1])) continue;
        note(obj, m[1], part, false);
      }
      // A field named at run time: expr[name].
      if (new RegExp('(?<![\\w.$])' + expr + '\\[').test(t)) note(obj, '*', part, false);
      // What the parser finds written: the field, a path below it, or the part itself.
      for (const { text } of writes.targets) {
        const m = reach(text, expr);
        if (!m) continue;
        if (m[2]) note(obj, '*', part, true);
        else if (!(obj === '' && parts.has(m[1]) && m[3] !== '')) note(obj, m[1], part, true);
      }
      // Handed to a function or method that changes it.
      for (const [name, writes] of helpers) {
        for (const m of t.matchAll(new RegExp('(?<![\\w$])(?:this\\.)?' + name + '\\(', 'g'))) {
          if (t[m.index - 1] === '.' && !t.startsWith('this.', m.index)) continue;
          const args = topLevelItems(bracketed(t, m.index + m[0].length - 1));
          writes.forEach((fs, i) => {
            const a = args[i] || '';
            // The argument is the field or a path below it, not what a call returns.
            const below = a.match(new RegExp('^' + expr + '(?:\\.(\\w+)|\\[[^\\]]*\\])(?:\\.\\w+|\\[[^\\]]*\\])*$'));
            if (a === expr.replace(/\\/g, '')) {
              for (const f of fs) if (f) note(obj, f, part, true);
            } else if (below) {
              const f = below[1] ?? '*';
              if (obj === '' && parts.has(f) && a === expr.replace(/\\/g, '') + '.' + f) { for (const g of fs) if (g) note(f, g, part, true); }
              else note(obj, f, part, true);
            }
          });
        }
      }
    }
    // A local name holds for the rest of its method (up to the next line closing a method).
    for (const [alias, obj, field, at] of fieldAlias) {
      const end = t.indexOf('\n  }\n', at);
      const stop = end < 0 ? t.length : end;
      const scope = t.slice(at, stop);
      const below = new RegExp('^' + alias + '(?:\\.\\w+|\\[[^\\]]*\\])+$');
      let written = writes.targets.some(({ text, start, kind }) => start >= at && start < stop
        && (below.test(text) || (text === alias && kind === 'change')));
      for (const [name, writes] of helpers) {
        for (const m of scope.matchAll(new RegExp('(?<![\\w$])(?:this\\.)?' + name + '\\(', 'g'))) {
          if (scope[m.index - 1] === '.' && !scope.startsWith('this.', m.index)) continue;
          const args = topLevelItems(bracketed(scope, m.index + m[0].length - 1));
          writes.forEach((fs, i) => {
            const a = args[i] || '';
            if ((a === alias && [...fs].some((f) => f)) || new RegExp('^' + alias + '(?:\\.\\w+|\\[[^\\]]*\\])+$').test(a)) written = true;
          });
        }
      }
      if (written) note(obj, field, part, true);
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
