import { test } from 'node:test';
import assert from 'node:assert/strict';
import { parseXml, readNumber, readFlag, readText, readColor } from '../../src/xmlreader.js';
import { readMediaItems } from '../../src/media.js';
import { parseClips, animationSettings } from '../../src/animation.js';

// [row, the attribute's value (undefined: not written), as a number with default 7, as a switch
//  with default false, then with default true, as a text with default 'd']
const VALUES = [
  ['whole number', '12', 12, false, false, '12'],
  ['fraction', '12.5', 12.5, false, false, '12.5'],
  ['leading blank', ' 7.25', 7.25, false, false, ' 7.25'],
  ['unit after the digits', '3px', 3, false, false, '3px'],
  ['exponent', '1e2', 100, false, false, '1e2'],
  ['not a number', 'abc', 7, false, false, 'abc'],
  ['empty', '', 7, false, true, ''],
  ['not written', undefined, 7, false, true, 'd'],
  ['one', '1', 1, true, true, '1'],
  ['zero', '0', 0, false, false, '0'],
  ['true', 'true', 7, true, true, 'true'],
  ['false', 'false', 7, false, false, 'false'],
  ['upper-case true', 'TRUE', 7, false, false, 'TRUE'],
];

test('an attribute value reads as a number, a switch and a text by the one rule', () => {
  for (const [row, v, number, flagOff, flagOn, text] of VALUES) {
    assert.equal(readNumber(v, 7), number, row + ': number');
    assert.equal(readFlag(v, false), flagOff, row + ': switch off by default');
    assert.equal(readFlag(v, true), flagOn, row + ': switch on by default');
    assert.equal(readText(v, 'd'), text, row + ': text');
  }
  assert.equal(readNumber(null, 7), 7, 'null');
  assert.equal(readFlag(null, true), true, 'null');
  assert.equal(readText(null), '', 'null');
});

test('a colour reads from 0xRRGGBB or #RRGGBB, anything else gives the default', () => {
  const rows = [
    ['0x prefix', '0x0a0B0c', [10, 11, 12]],
    ['upper-case prefix', '0X102030', [16, 32, 48]],
    ['hash prefix', '#ff8000', [255, 128, 0]],
    ['bare digits', '00ff00', [0, 255, 0]],
    ['blanks round it', ' 0x010203 ', [1, 2, 3]],
    ['three digits', '0xfff', [9, 8, 7]],
    ['not hex', '0xgg0000', [9, 8, 7]],
    ['empty', '', [9, 8, 7]],
    ['not written', undefined, [9, 8, 7]],
    ['a number', 0xff0000, [9, 8, 7]],
  ];
  for (const [row, v, rgb] of rows) {
    const def = [9, 8, 7];
    const got = readColor(v, def);
    assert.deepEqual(got, rgb, row);
    if (got !== null) assert.notEqual(got, def, row + ': the default is handed out as a copy');
  }
  assert.equal(readColor('bad', null), null, 'null as the default');
});

const written = (name, v) => (v === undefined ? '' : ' ' + name + '="' + v + '"');

test('the media and animation readers read each attribute value as the one rule does', () => {
  for (const [row, v] of VALUES) {
    const media = parseXml('<media><image url="a.jpg"' + written('hidepinned', v) + written('handcursor', v) +
      written('startmutedmobile', v) + written('nodechangekeep', v) + written('pan', v) + written('poster', v) + '/></media>');
    const [m] = readMediaItems(media, '', '').items;
    for (const key of ['hidepinned', 'handcursor', 'startMutedMobile', 'keep']) assert.equal(m[key], readFlag(v, false), row + ': media ' + key);
    assert.equal(m.pan, readNumber(v, 0), row + ': media pan');
    assert.equal(m.poster, readText(v), row + ': media poster');

    const animation = parseXml('<animation' + written('syncanimationwithvideo', v) + written('clipsrandom', v) + '>' +
      '<clip' + written('cliptitle', v) + written('length', v) + '><keyframe property="0"' + written('time', v) + ' value="1"/></clip></animation>');
    const settings = animationSettings(animation);
    assert.equal(settings.syncWithVideo, readFlag(v, false), row + ': animation syncanimationwithvideo');
    assert.equal(settings.clipsRandom, readFlag(v, false), row + ': animation clipsrandom');
    const [clip] = parseClips(animation);
    assert.equal(clip.clipTitle, readText(v), row + ': clip title');
    assert.equal(clip.length, readNumber(v, 100), row + ': clip length');
    assert.equal(clip.tracks.pan[0].time, readNumber(v, 0), row + ': keyframe time');
  }
});
