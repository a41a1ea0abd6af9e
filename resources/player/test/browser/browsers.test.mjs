/* The browsers the harness opens pages in: the one pages open in by default (Chromium's
   headless shell where the build found it) and the whole browser a program may ask for
   (`full`). Either lets a page do what the desktop browser lets it do unasked, so a case means
   the same visitor in both: the shell alone answers "prompt" for the motion sensors, and the
   gyroscope switch a skin shows would never turn on. */
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, test, tempDir } from '../support/harness.mjs';

let server;
const browsers = {};

before(async () => {
  server = await startServer(tempDir('halvora-browsers-'), { '/page.html': { body: '<p>page</p>', type: 'text/html' } });
  browsers.pages = await launchBrowser();
  browsers.full = await launchBrowser({ full: true });
});

after(async () => {
  for (const b of Object.values(browsers)) await b.close();
  if (server) await server.close();
});

// [row, browser, permission]
const ROWS = [];
for (const kind of ['pages', 'full'])
  for (const name of ['accelerometer', 'gyroscope', 'magnetometer', 'clipboard-write', 'screen-wake-lock'])
    ROWS.push([kind + ': ' + name, kind, name]);

for (const [row, kind, name] of ROWS) {
  test(row + ' is granted unasked', async () => {
    const page = await browsers[kind].context.newPage();
    await page.goto(server.url + '/page.html');
    assert.equal(await page.evaluate(async (n) => (await navigator.permissions.query({ name: n })).state, name), 'granted');
    await page.close();
  });
}

for (const kind of ['pages', 'full']) {
  test(kind + ': a page asking for the orientation sensors is granted them', async () => {
    const page = await browsers[kind].context.newPage();
    await page.goto(server.url + '/page.html');
    assert.equal(await page.evaluate(() => DeviceOrientationEvent.requestPermission()), 'granted');
    await page.close();
  });
}
