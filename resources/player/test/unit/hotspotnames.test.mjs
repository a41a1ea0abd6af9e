/* The name every hotspot has for assistive technology, checked as a law over generated hotspots
   (fast-check, from the player's test tools): never empty; the title's text where it has one;
   else a link to a node of the tour by that node's title, a link to the web by its host, and any
   other hotspot by its description or its kind. */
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
const KIND_NAMES = { ht_info: 'Information', ht_image: 'Picture', ht_video_file: 'Video', ht_video_url: 'Video', ht_pdf: 'Document' };

// Texts without markup (markup's text is the page's to parse), blank ones among them.
const text = () => fc.oneof(fc.constantFrom('', ' ', '\t\n'), fc.string({ maxLength: 12 }).filter((s) => !/[<&]/.test(s)));
const hotspot = () => fc.record({
  title: text(),
  description: text(),
  skinid: fc.constantFrom('ht_node', 'ht_url', 'ht_info', 'ht_image', 'ht_video_file', 'ht_video_url', 'ht_pdf', '', 'my_template'),
  url: fc.oneof(fc.constantFrom('{hall}', '{room}', '{yard}', '{gone}', '{$(goback)}', '', 'media/clip.mp4', 'mailto:a@example.org'),
    fc.webUrl({ validSchemes: ['http', 'https'] })),
});

test('every hotspot has a name, by its title, its link or its kind', { skip }, () => {
  fc.assert(fc.property(hotspot(), (h) => {
    const name = hotspotName(player, h);
    assert.equal(typeof name, 'string');
    assert.notEqual(name.trim(), '', 'a name for ' + JSON.stringify(h));
    const title = h.title.trim(), description = h.description.trim();
    if (title) return assert.equal(name, title);
    const node = /^\{(.*)\}$/.exec(h.url);
    const isNode = h.skinid === 'ht_node' || (!KIND_NAMES[h.skinid] && h.skinid !== 'ht_url' && !!node);
    const isWeb = h.skinid === 'ht_url' || (!KIND_NAMES[h.skinid] && h.skinid !== 'ht_node' && !node && /^[a-z][a-z0-9+.-]*:/i.test(h.url));
    if (isNode && node && node[1] === '$(goback)') return assert.equal(name, 'Back');
    if (isNode && node && player.getNodeTitle(node[1])) return assert.equal(name, player._(player.getNodeTitle(node[1])));
    if (isWeb && /^https?:\/\/[^/?#]+/i.test(h.url)) return assert.equal(name, new URL(h.url).hostname);
    if (description) return assert.equal(name, description);
    const kind = KIND_NAMES[h.skinid] || (isNode ? 'Go to another view' : isWeb ? 'Link' : 'Hotspot');
    assert.equal(name, kind);
  }), { numRuns: 500 });
});

test('the names of the hotspots users leave untitled, by kind', () => {
  const rows = [
    ['node link to a titled node, translated', { skinid: 'ht_node', url: '{room}' }, 'Wohnzimmer'],
    ['node link to an untitled node', { skinid: 'ht_node', url: '{yard}' }, 'Go to another view'],
    ['node link back', { skinid: 'ht_node', url: '{$(goback)}' }, 'Back'],
    ['web link', { skinid: 'ht_url', url: 'https://www.example.org/house?x=1' }, 'www.example.org'],
    ['web link without a host', { skinid: 'ht_url', url: 'mailto:a@example.org' }, 'Link'],
    ['information with words', { skinid: 'ht_info', description: 'Some words' }, 'Some words'],
    ['picture', { skinid: 'ht_image', url: 'images/a.png' }, 'Picture'],
    ['video file, not named by the page\'s host', { skinid: 'ht_video_file', url: 'media/clip.mp4' }, 'Video'],
    ['polygon to a node', { url: '{hall}' }, 'Entrance hall'],
    ['polygon to the web', { url: 'http://example.com/' }, 'example.com'],
    ['nothing at all', {}, 'Hotspot'],
    ['a title of spaces', { title: '  ', skinid: 'ht_pdf' }, 'Document'],
  ];
  for (const [row, h, want] of rows) assert.equal(hotspotName(player, h), want, row);
});
