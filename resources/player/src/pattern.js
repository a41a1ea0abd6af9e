/* Tile address patterns: "%" + zeros + letter, as the tiler names its files.
   Integer values print in decimal (plus one for an upper-case letter); text values print as
   they are (upper-case letter: digits shifted by one, other characters upper-cased); the
   result is padded with "0" to the number of zeros plus one. */

export function expandPattern(pattern, values) {
  let out = '';
  let i = 0;
  const n = pattern.length;
  while (i < n) {
    const p = pattern.indexOf('%', i);
    if (p < 0) { out += pattern.slice(i); break; }
    out += pattern.slice(i, p);
    let j = p + 1;
    let k = 0;
    while (j < n && pattern[j] === '0') { k++; j++; }
    let text = '';
    if (j < n) {
      const letter = pattern[j];
      j++;
      const lower = letter.toLowerCase();
      const upper = letter !== lower;
      if (Object.prototype.hasOwnProperty.call(values, lower)) {
        const v = values[lower];
        if (typeof v === 'number') {
          text = String(upper ? v + 1 : v);
        } else {
          text = String(v);
          if (upper) {
            text = Array.from(text, (ch) => (ch >= '0' && ch <= '9' ? String.fromCharCode(ch.charCodeAt(0) + 1) : ch.toUpperCase())).join('');
          }
        }
      }
    }
    while (text.length < k + 1) text = '0' + text;
    out += text;
    i = j;
  }
  return out;
}

/* Placeholder values of one tile: face index 0..11 (6..11 the second eye), level index
   (0 = largest) of a pyramid with levelCount levels, column and row. */
export function tileValues(face, levelIndex, levelCount, x, y) {
  const suffix = face > 5 ? 'l' : '';
  return {
    c: String(face % 6) + suffix,
    s: 'frblud'[face % 6] + suffix,
    r: levelIndex,
    l: levelCount - 1 - levelIndex,
    x,
    y,
  };
}

export function tileUrl(pattern, face, levelIndex, levelCount, x, y) {
  return expandPattern(pattern, tileValues(face, levelIndex, levelCount, x, y));
}

/* The preview strip: all six faces stacked, named like a tile of face 6. */
export function previewStripUrl(pattern, levelCount) {
  return expandPattern(pattern, { c: 6, s: 'p', r: levelCount - 1, l: 0, x: 0, y: 0 });
}
