import { test } from 'node:test';
import assert from 'node:assert/strict';

// A page stand-in: every fetch and every decode waits until the test settles it.
const pending = { fetches: [], decodes: [] };
globalThis.window = globalThis;
globalThis.document = { baseURI: 'http://127.0.0.1/tour/' };
globalThis.createImageBitmap = (blob) => new Promise((resolve) => pending.decodes.push({ url: blob.url, done: () => resolve({ width: 512, height: 512, url: blob.url }) }));
globalThis.fetch = (url) => new Promise((resolve) => pending.fetches.push({ url, done: () => resolve({ ok: true, blob: async () => ({ url }) }) }));

const { NodeImages, framePlanes } = await import('../../src/nodeimages.js');

const flush = () => new Promise((r) => setTimeout(r, 0));
const IDENTITY = [1, 0, 0, 0, 1, 0, 0, 0, 1];

/* One cube node of a 1024 level (2 x 2 tiles a face) over a 512 preloaded one; the renderer
   only counts uploads, each taking `uploadMs`. */
function makeNode(uploadMs = 0) {
  const uploads = [];
  const renderer = {
    createTexture(img) {
      const t = performance.now();
      while (performance.now() - t < uploadMs) { /* a slow software upload */ }
      uploads.push(img.url);
      return { url: img.url };
    },
    deleteTexture() {},
  };
  const node = {
    input: { kind: 'multires', tileSize: 512, overlap: 0, tileUrl: 'tiles/c%c/l%l/%y_%x.jpg', levelBias: 0, levelBiasHiDpi: 0,
      levels: [{ width: 1024, height: 1024 }, { width: 512, height: 512, preload: true }], altInputs: [] },
    view: {},
  };
  const images = new NodeImages(node, renderer, '', '', () => {});
  // A wide view straight ahead, tall enough on screen to want the 1024 level.
  const frame = () => images.frame(IDENTITY, 1.6, 1, 1000, 1);
  return { images, uploads, frame, renderer };
}

async function settleFetches() {
  const list = pending.fetches.splice(0);
  for (const f of list) f.done();
  await flush();
  return list.map((f) => f.url);
}

async function settleDecodes() {
  const list = pending.decodes.splice(0);
  for (const d of list) d.done();
  await flush();
  return list.map((d) => d.url);
}

test('a tile decoding frees its connection for the next request and still counts as loading', async () => {
  const { images, frame } = makeNode();
  frame();
  const first = pending.fetches.length;
  const waiting = images.wanted.length;
  assert.ok(first > 0 && waiting > 0, 'more is wanted than goes out at once');
  await settleFetches();
  // The bytes are in and decoding; the next requests go out without waiting for the decoder.
  assert.equal(pending.decodes.length, first);
  assert.equal(pending.fetches.length, Math.min(first, waiting), 'the freed connections are used again');
  frame();
  assert.ok(images.stats.loading >= first, 'tiles being decoded are still loading');
  // Everything arrives, decodes and uploads: nothing is left loading.
  for (let i = 0; i < 20 && (pending.fetches.length || pending.decodes.length); i++) {
    await settleFetches();
    await settleDecodes();
  }
  // Once the view is sharp, uploads run in a task after each frame.
  for (let i = 0; i < 20 && images.decoded.length; i++) { frame(); await flush(); }
  frame();
  assert.equal(images.stats.loading, 0);
  assert.ok(images.isComplete());
  images.dispose();
});

test('until the view is first sharp its tiles upload in one frame; later the frame budget holds', async () => {
  const { images, uploads, frame } = makeNode(8);
  frame();
  for (let i = 0; i < 20 && (pending.fetches.length || pending.decodes.length); i++) {
    await settleFetches();
    await settleDecodes();
  }
  // All the view's tiles are decoded now; one frame puts them up, slow uploads and all.
  const before = uploads.length;
  frame();
  assert.ok(images.isComplete(), 'the first frame after decoding is sharp');
  assert.ok(uploads.length - before >= 2, 'several tiles went up in that frame');
  // Once sharp, a burst of decoded tiles spreads over frames again (one 8 ms upload a frame),
  // in a task after the frame rather than within it.
  assert.ok(images.decoded.length >= 2, 'tiles out of view wait');
  await flush();
  const n = uploads.length;
  frame();
  assert.equal(uploads.length, n, 'nothing uploads within a frame of a sharp view');
  await flush();
  assert.equal(uploads.length - n, 1);
  images.dispose();
});

test('textures not drawn yet are drawn once off screen after the frames of a sharp view, a few at a time', async () => {
  const { images, uploads, frame, renderer } = makeNode();
  const fresh = new Set();
  const primed = [];
  renderer.fresh = fresh;
  const create = renderer.createTexture;
  renderer.createTexture = (img) => { const t = create(img); fresh.add(t); return t; };
  renderer.prime = (max, textures = null) => {
    const list = [...(textures || fresh)].filter((t) => fresh.has(t)).slice(0, max);
    for (const t of list) fresh.delete(t);
    primed.push(list.length);
    return fresh.size;
  };
  frame();
  await flush();
  for (let i = 0; i < 20 && (pending.fetches.length || pending.decodes.length); i++) {
    await settleFetches();
    await settleDecodes();
  }
  assert.equal(primed.length, 0, 'nothing is primed while the view is not sharp');
  // This frame uploads the view's tiles at once and is sharp; the priming follows it.
  frame();
  assert.ok(images.isComplete());
  const made = uploads.length;
  assert.ok(made >= 2);
  assert.equal(primed.length, 0, 'nothing is primed within the frame');
  await flush();
  assert.equal(primed.length, 1);
  assert.ok(primed[0] >= 1 && primed[0] <= 1 + (uploads.length - made) + 1, 'the new uploads and one earlier texture at most');
  // With the view still, what is left is primed over the next frames' time, until none is left.
  for (let i = 0; i < 200 && fresh.size; i++) await new Promise((r) => setTimeout(r, 5));
  for (let i = 0; i < 40 && (images.decoded.length || fresh.size); i++) { frame(); await new Promise((r) => setTimeout(r, 20)); }
  assert.equal(fresh.size, 0, 'every texture is primed in the end');
  assert.ok(primed.every((k) => k <= 3), 'a few a frame: ' + primed.join(','));
  images.dispose();
});

test('the cube map\'s fixed face views ask for the tiles of the level each frame needs', async () => {
  // The same frames with face views marked fixed and unmarked: the tiles asked for must agree,
  // also after the level changes between frames.
  const { CUBE_MAP_FACES } = await import('../../src/geometry.js');
  const cone = { dir: [0, 0, -1], angle: 1.2 };
  const asked = (fixed, heights) => {
    const { images } = makeNode();
    const out = [];
    for (const cssH of heights) {
      images.frameViews(CUBE_MAP_FACES.map((rot, i) => ({ rot, tanH: 1, tanV: 1, cssH, dpr: 1, cone, ...(fixed ? { fixed: i } : {}) })));
      out.push([...pending.fetches.splice(0).map((f) => f.url), ...images.wanted.map((e) => e.key)]);
    }
    images.dispose();
    return out;
  };
  for (const [name, heights] of [['finer level next', [200, 2000]], ['coarser level next', [2000, 200]], ['same level', [2000, 2000]]]) {
    const plain = asked(false, heights);
    assert.ok(plain.some((list) => list.some((k) => /l1|^0\//.test(k))), name + ': the finer level is asked for');
    assert.deepEqual(asked(true, heights), plain, name);
  }
  pending.decodes.splice(0);
});

test('a decoded frame goes up as its planes only where the renderer can turn them to the same colours', async () => {
  const layouts = [];
  const frame = (over = {}) => ({
    format: 'I444', colorSpace: { fullRange: true, matrix: 'smpte170m' }, visibleRect: { width: 4, height: 2 },
    copyTo: async (buf, opts) => { buf.fill(7); layouts.push(opts.layout); return opts.layout; }, ...over,
  });
  for (const [what, f, max, planes] of [
    ['a JPEG without chroma subsampling', frame(), 8192, true],
    ['the older name of its matrix', frame({ colorSpace: { fullRange: true, matrix: 'bt470bg' } }), 8192, true],
    ['chroma at half size', frame({ format: 'I420' }), 8192, false],
    ['a picture with alpha', frame({ format: 'RGBA' }), 8192, false],
    ['limited range', frame({ colorSpace: { fullRange: false, matrix: 'smpte170m' } }), 8192, false],
    ['another matrix', frame({ colorSpace: { fullRange: true, matrix: 'bt709' } }), 8192, false],
    ['planes stacked taller than a texture', frame({ visibleRect: { width: 4, height: 3 } }), 8, false],
    ['no renderer for planes', frame(), 0, false],
  ]) {
    const p = framePlanes(f, max);
    assert.equal(!!p, planes, what);
    if (p) {
      const got = await p;
      assert.deepEqual([got.width, got.height, got.planes.length, got.planes[0]], [4, 2, 24, 7], what);
      // Y, Cb and Cr one after the other, rows packed: one texture of three planes stacked.
      assert.deepEqual(layouts.at(-1), [{ offset: 0, stride: 4 }, { offset: 8, stride: 4 }, { offset: 16, stride: 4 }], what);
    }
  }
});
