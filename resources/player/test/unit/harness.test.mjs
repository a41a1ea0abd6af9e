/* The browser tests' file server: what a browser may keep of its answers. By default nothing,
   so every request reaches the server's record; with `cache`, whole answers only: an error or
   a byte range kept would hide the next request for it. */
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, tempDir } from '../support/harness.mjs';

let root, plain, cached;

before(async () => {
  root = tempDir('halvora-harness-');
  mkdirSync(join(root, 'images'));
  writeFileSync(join(root, 'images', 'a.jpg'), Buffer.alloc(100, 1));
  const extra = { '/page.html': { body: '<p>page</p>', type: 'text/html' } };
  plain = await startServer(root, extra);
  cached = await startServer(root, extra, { cache: true });
});

after(async () => {
  await plain.close();
  await cached.close();
});

// [row, server, path, request headers, status, Cache-Control]
const ROWS = [
  ['a file, by default', () => plain, '/images/a.jpg', {}, 200, 'no-store'],
  ['a page of the program, by default', () => plain, '/page.html', {}, 200, 'no-store'],
  ['a file, kept', () => cached, '/images/a.jpg', {}, 200, 'private, max-age=3600'],
  ['a page of the program, kept', () => cached, '/page.html', {}, 200, 'private, max-age=3600'],
  ['a missing file, never kept', () => cached, '/images/none.jpg', {}, 404, 'no-store'],
  ['a folder, never kept', () => cached, '/images', {}, 404, 'no-store'],
  ['a byte range, never kept', () => cached, '/images/a.jpg', { Range: 'bytes=10-19' }, 206, 'no-store'],
];

for (const [row, server, path, headers, status, control] of ROWS) {
  test(row, async () => {
    const s = server();
    const before = s.requests.length;
    const res = await fetch(s.url + path, { headers });
    await res.arrayBuffer();
    assert.equal(res.status, status);
    assert.equal(res.headers.get('cache-control'), control);
    assert.equal(s.requests.length, before + 1, 'the server records the request');
  });
}
