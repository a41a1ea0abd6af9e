// Reads player configuration documents from standard input with the player's
// own parser and answers each on one line of standard output, for the player
// configuration fuzz target. A document comes as its byte count in decimal,
// a line feed and the UTF-8 bytes. The answer is JSON: the element tree
// ({name, attrs, text, children}, text without leading and trailing XML
// blanks), the node ids and the start node parseConfig gives, or the error.
//
//   node playerconfigreader.mjs PLAYER_SRC_FOLDER

import { pathToFileURL } from 'node:url';
import { join } from 'node:path';

const playerSrc = process.argv[2];
const { parseXml } = await import(pathToFileURL(join(playerSrc, 'xmlreader.js')).href);
const { parseConfig } = await import(pathToFileURL(join(playerSrc, 'config.js')).href);

const blanks = /^[ \t\n\r]+|[ \t\n\r]+$/g;

function tree(el) {
  const attrs = {};
  for (const name of Object.keys(el.attrs)) attrs[name] = el.attrs[name];
  return { name: el.name, attrs, text: el.text.replace(blanks, ''), children: el.children.map(tree) };
}

function answer(text) {
  let root;
  try {
    root = parseXml(text);
  } catch (e) {
    return { error: 'player XML reader: ' + e.message };
  }
  let tour;
  try {
    tour = parseConfig(text);
  } catch (e) {
    return { error: 'player configuration reader: ' + e.message };
  }
  return { tree: tree(root), nodes: tour.nodes.map((n) => n.id), start: tour.start };
}

let pending = Buffer.alloc(0);
process.stdin.on('data', (chunk) => {
  pending = Buffer.concat([pending, chunk]);
  for (;;) {
    const nl = pending.indexOf(10);
    if (nl < 0) return;
    const size = parseInt(pending.subarray(0, nl).toString('latin1'), 10);
    if (pending.length < nl + 1 + size) return;
    const text = pending.subarray(nl + 1, nl + 1 + size).toString('utf8');
    pending = pending.subarray(nl + 1 + size);
    // In ASCII: Qt's JSON reader drops a U+FEFF that starts a string.
    const json = JSON.stringify(answer(text)).replace(/[\u007f-\uffff]/g,
      (c) => '\\u' + c.charCodeAt(0).toString(16).padStart(4, '0'));
    process.stdout.write(json + '\n');
  }
});
process.stdin.on('end', () => process.exit(0));
