import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const SRC = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'src');
const OWNER = 'xmlreader.js';
const sources = readdirSync(SRC).filter((f) => f.endsWith('.js')).sort()
  // Comments blanked, their line breaks kept, so that a copy is named by its line.
  .map((f) => [f, readFileSync(join(SRC, f), 'utf8').replace(/\/\*[\s\S]*?\*\/|\/\/[^\n]*/g, (c) => c.replace(/[^\n]/g, ''))]);

// The reader's rules, each with lines of a copy it finds and lines of callers it leaves.
const RULES = [
  ['a child element picked by its name', /\.children\b[^;\n]*?\.name\s*===/,
    ["(animationEl.children || []).filter((c) => c.name === 'clip')", "for (const c of el.children || []) if (c.name === 'source') urls.push(c);"],
    ["childrenNamed(el, 'source')", "isTour: root.name === 'tour',", 'for (const el of media.children) {']],
  ['a number read from text', /\bparseFloat\(|\bNumber\([^)\n]*\battrs\b/,
    ["const v = parseFloat(attr(el, name, ''));", 'const x = Number(el.attrs.pan);'],
    ['readNumber(a.pan, 0)', 'Number(v)']],
  ['a switch read from an attribute', /(?:\battrs\b|\battr\()[^;\n]*?[!=]==\s*'(?:0|1|true|false)'/,
    ["if (an && an.attrs.useinautorotation === '1') {", "hidepinned: attr(el, 'hidepinned') === '1',"],
    ['readFlag(an.attrs.useinautorotation, false)', "s === 'true' || s === '1'"]],
  ['a colour read from hex digits', /\bparseInt\([^;\n]*?,\s*16\)/,
    ["const n = parseInt(String(f.color).replace(/^0x|^#/, ''), 16);", 'const n = parseInt(m[1], 16);'],
    ["readColor(s, null)", 'parseInt(n, 10) - 1']],
];

test('each rule of reading the document finds its copies and leaves its callers', () => {
  for (const [rule, re, copies, callers] of RULES) {
    for (const line of copies) assert.match(line, re, rule + ' finds ' + line);
    for (const line of callers) assert.doesNotMatch(line, re, rule + ' leaves ' + line);
  }
});

test('the document is read by the reader alone: no other file repeats its rules', () => {
  const copies = [];
  for (const [f, text] of sources.filter(([name]) => name !== OWNER)) {
    text.split('\n').forEach((line, i) => {
      for (const [rule, re] of RULES) if (re.test(line)) copies.push(f + ':' + (i + 1) + ' ' + rule);
    });
  }
  assert.deepEqual(copies, [], 'copies of the reader\'s rules outside ' + OWNER);
});

test('each class of the player is alone in a file named after it', () => {
  const misplaced = [];
  for (const [f, text] of sources) {
    const classes = [...text.matchAll(/^\s*(?:export\s+)?(?:default\s+)?class\s+(\w+)/gm)].map((m) => m[1]);
    const anonymous = (text.match(/=\s*class\b/g) || []).length;
    if (classes.length + anonymous > 1) misplaced.push(f + ' holds ' + (classes.length + anonymous) + ' classes');
    for (const c of classes) if (c.toLowerCase() + '.js' !== f) misplaced.push(c + ' is in ' + f);
  }
  assert.deepEqual(misplaced, []);
  assert.ok(sources.some(([, text]) => /^export class HalvoraPlayer\b/m.test(text)), 'the scan finds the classes');
});
