/* The name every hotspot has for assistive technology, checked as a law over generated hotspots
   (fast-check, from the player's test tools): never empty; the title's text where it has one;
   else a link to a node of the tour by that node's title, a link to the web by its host, and any
   other hotspot by its description or its kind, the skin template's where it says one. */
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { hotspotName } from '../../src/hotspotlayer.js';

const MODULES = process.env.HALVORA_NODE_MODULES || '';
const skip = !existsSync(join(MODULES, 'fast-check')) && 'needs fast-check of the player\'s test tools (HALVORA_NODE_MODULES)';
const fc = skip ? null : createRequire(join(MODULES, 'index.js'))('fast-check');

// A tour of three nodes, one of them untitled; the player's calls the naming uses.
const TITLES = { hall: 'Entrance hall', room: 'Living room', yard: '' };
const player = { _: (t) => (t === 'Living room' ? 'Wohnzimmer' : t), getNodeTitle: (id) => TITLES[id] || '' };
const KIND_NAMES = { node: 'Go to another view', url: 'Link', info: 'Information', image: 'Picture', video: 'Video', pdf: 'Document' };

// Texts without markup (markup's text is the page's to parse), blank ones among them.
const text = () => fc.oneof(fc.constantFrom('', ' ', '\t\n'), fc.string({ maxLength: 12 }).filter((s) => !/[<&]/.test(s)));
const hotspot = () => fc.record({
  title: text(),
  description: text(),
  url: fc.oneof(fc.constantFrom('{hall}', '{room}', '{yard}', '{gone}', '{$(goback)}', '', 'media/clip.mp4', 'mailto:a@example.org'),
    fc.webUrl({ validSchemes: ['http', 'https'] })),
});
// The kind a skin's template says, or none (the player's own hotspots, a template of another id).
const kind = () => fc.constantFrom('', ...Object.keys(KIND_NAMES));

test('every hotspot has a name, by its title, its link or its kind', { skip }, () => {
  fc.assert(fc.property(hotspot(), kind(), (h, k) => {
    const name = hotspotName(player, h, k);
    assert.equal(typeof name, 'string');
    assert.notEqual(name.trim(), '', 'a name for ' + JSON.stringify([h, k]));
    const title = h.title.trim(), description = h.description.trim();
    if (title) return assert.equal(name, title);
    const node = /^\{(.*)\}$/.exec(h.url);
    const link = k || (node ? 'node' : /^[a-z][a-z0-9+.-]*:/i.test(h.url) ? 'url' : '');
    if (link === 'node' && node && node[1] === '$(goback)') return assert.equal(name, 'Back');
    if (link === 'node' && node && player.getNodeTitle(node[1])) return assert.equal(name, player._(player.getNodeTitle(node[1])));
    if (link === 'url' && /^https?:\/\/[^/?#]+/i.test(h.url)) return assert.equal(name, new URL(h.url).hostname);
    if (description) return assert.equal(name, description);
    assert.equal(name, KIND_NAMES[link] || 'Hotspot');
  }), { numRuns: 500 });
});

test('the names of the hotspots users leave untitled, by kind', () => {
  const rows = [
    ['node link to a titled node, translated', { url: '{room}' }, 'node', 'Wohnzimmer'],
    ['node link to an untitled node', { url: '{yard}' }, 'node', 'Go to another view'],
    ['node link back', { url: '{$(goback)}' }, 'node', 'Back'],
    ['web link', { url: 'https://www.example.org/house?x=1' }, 'url', 'www.example.org'],
    ['web link without a host', { url: 'mailto:a@example.org' }, 'url', 'Link'],
    ['information with words', { description: 'Some words' }, 'info', 'Some words'],
    ['picture', { url: 'images/a.png' }, 'image', 'Picture'],
    ['video on the web, named as a video', { url: 'https://example.org/clip.mp4' }, 'video', 'Video'],
    ['polygon to a node', { url: '{hall}' }, '', 'Entrance hall'],
    ['polygon to the web', { url: 'http://example.com/' }, '', 'example.com'],
    ['nothing at all', {}, '', 'Hotspot'],
    ['a title of spaces', { title: '  ' }, 'pdf', 'Document'],
  ];
  for (const [row, h, k, want] of rows) assert.equal(hotspotName(player, h, k), want, row);
});
