/* A small XML reader for the player configuration document, and the one reading of its
   attribute values.
   It runs the same way in the browser and under Node (unit tests), so it does not use DOMParser.
   Elements become { name, attrs, children, text }; comments, declarations and processing
   instructions are skipped. */

import { XmlError } from './xmlerror.js';

const ENTITIES = { lt: '<', gt: '>', amp: '&', quot: '"', apos: "'" };

export function decodeEntities(s) {
  if (s.indexOf('&') < 0) return s;
  return s.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);/g, (m, e) => {
    if (e[0] === '#') {
      const code = e[1] === 'x' || e[1] === 'X' ? parseInt(e.slice(2), 16) : parseInt(e.slice(1), 10);
      return Number.isFinite(code) ? String.fromCodePoint(code) : m;
    }
    return Object.prototype.hasOwnProperty.call(ENTITIES, e) ? ENTITIES[e] : m;
  });
}

export function parseXml(text) {
  let i = 0;
  const n = text.length;
  const root = { name: '#document', attrs: {}, children: [], text: '' };
  const stack = [root];
  const fail = (msg) => { throw new XmlError(msg + ' at offset ' + i); };
  if (text.charCodeAt(0) === 0xfeff) i = 1;
  while (i < n) {
    const lt = text.indexOf('<', i);
    const top = stack[stack.length - 1];
    if (lt < 0) { top.text += decodeEntities(text.slice(i)); break; }
    if (lt > i) top.text += decodeEntities(text.slice(i, lt));
    i = lt;
    if (text.startsWith('<!--', i)) {
      const e = text.indexOf('-->', i + 4);
      if (e < 0) fail('Unterminated comment');
      i = e + 3;
    } else if (text.startsWith('<![CDATA[', i)) {
      const e = text.indexOf(']]>', i + 9);
      if (e < 0) fail('Unterminated CDATA section');
      top.text += text.slice(i + 9, e);
      i = e + 3;
    } else if (text.startsWith('<?', i)) {
      const e = text.indexOf('?>', i + 2);
      if (e < 0) fail('Unterminated declaration');
      i = e + 2;
    } else if (text.startsWith('<!', i)) {
      const e = text.indexOf('>', i + 2);
      if (e < 0) fail('Unterminated markup declaration');
      i = e + 1;
    } else if (text[i + 1] === '/') {
      const e = text.indexOf('>', i + 2);
      if (e < 0) fail('Unterminated end tag');
      const name = text.slice(i + 2, e).trim();
      if (stack.length < 2 || top.name !== name) fail('Unexpected end tag </' + name + '>');
      stack.pop();
      i = e + 1;
    } else {
      i++;
      const m = /^[^\s/>]+/.exec(text.slice(i, i + 256));
      if (!m) fail('Bad element name');
      const el = { name: m[0], attrs: {}, children: [], text: '' };
      i += m[0].length;
      for (;;) {
        while (i < n && /\s/.test(text[i])) i++;
        if (i >= n) fail('Unterminated start tag');
        if (text[i] === '>') { i++; top.children.push(el); stack.push(el); break; }
        if (text[i] === '/' && text[i + 1] === '>') { i += 2; top.children.push(el); break; }
        const eq = text.indexOf('=', i);
        if (eq < 0) fail('Attribute without value');
        const an = text.slice(i, eq).trim();
        i = eq + 1;
        while (i < n && /\s/.test(text[i])) i++;
        const q = text[i];
        if (q !== '"' && q !== "'") fail('Unquoted attribute value');
        const ve = text.indexOf(q, i + 1);
        if (ve < 0) fail('Unterminated attribute value');
        el.attrs[an] = decodeEntities(text.slice(i + 1, ve));
        i = ve + 1;
      }
    }
  }
  if (stack.length !== 1) throw new XmlError('Unclosed element <' + stack[stack.length - 1].name + '>');
  const docEl = root.children[0];
  if (!docEl) throw new XmlError('Document has no element');
  return docEl;
}

export function child(el, name) {
  if (!el) return null;
  for (const c of el.children) if (c.name === name) return c;
  return null;
}

export function childrenNamed(el, name) {
  return el ? el.children.filter((c) => c.name === name) : [];
}

/* Attribute values as the tour writer writes them; a missing value (undefined, null or, for
   numbers and switches, empty) gives the default, so older or hand-made documents still open. */
export function readNumber(v, def) {
  if (v === undefined || v === null || v === '') return def;
  const x = parseFloat(v);
  return Number.isFinite(x) ? x : def;
}

export function readFlag(v, def) {
  if (v === undefined || v === null || v === '') return def;
  return v === '1' || v === 'true';
}

export function readText(v, def = '') {
  return v === undefined || v === null ? def : String(v);
}

/* A colour written as 0xRRGGBB or #RRGGBB, as [r, g, b]; anything else gives a copy of the
   default (or null where that is the default). */
export function readColor(v, def) {
  const fallback = () => (def ? def.slice() : def);
  if (typeof v !== 'string' || v === '') return fallback();
  let s = v.trim();
  if (s.startsWith('0x') || s.startsWith('0X')) s = s.slice(2);
  else if (s.startsWith('#')) s = s.slice(1);
  if (!/^[0-9a-fA-F]{6}$/.test(s)) return fallback();
  const n = parseInt(s, 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}
