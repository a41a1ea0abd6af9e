// Drives headless Chromium against the preview window's server that
// tst_servedoriginsbrowser runs, opening every page by the shared address the
// Open button and the server window give (http://127.0.0.1:port/...):
// - a page of folder A lands on A's own origin and reads A's files, but not
//   folder B's (by path, on the shared host or on B's origin), nor the root
//   index or the callbacks, and registers for A's reloads only;
// - a script in an SVG of A does not run at all, though the picture shows;
// - the real player with a generated skin runs under the pages' policy
//   without one refusal;
// - the root index names no local path.
// Argument: a JSON object with the addresses. Prints "OK" when every check
// passes; any failure throws.
import { writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import assert from 'node:assert/strict';

const cfg = JSON.parse(process.argv[2]);
const { launchBrowser, pageHtml, waitFor } = await import(join(cfg.root, 'resources', 'player', 'test', 'support', 'harness.mjs'));

async function control(what) {
  const res = await fetch(cfg.shared + what);
  return (await res.text()).trim();
}

const browser = await launchBrowser();
mkdirSync(cfg.artifacts, { recursive: true });
// Every refusal a page's policy makes, and every script error.
await browser.context.addInitScript(() => {
  window.violations = [];
  document.addEventListener('securitypolicyviolation', (e) => window.violations.push(e.violatedDirective + ' ' + e.blockedURI));
});

try {
  // A page of folder A.
  const page = await browser.context.newPage();
  page.on('console', (m) => console.error('probe console: ' + m.text()));
  await page.goto(cfg.shared + '/' + cfg.a + '~t1/probe.html');
  assert.equal(new URL(page.url()).host, cfg.aHost, 'the page is on its folder\'s origin');
  await waitFor(page, () => window.results !== undefined);
  const r = await page.evaluate(() => window.results);
  console.error(JSON.stringify(r));
  assert.equal(r.own.status, 200, 'the page reads its own folder');
  assert.equal(r.own.text, 'OWN-A');
  assert.equal(r.otherByPath.status, 404, 'another folder by path on this origin');
  assert.equal(r.otherByPath.secret, false);
  assert.ok(r.otherOnSharedHost.error, 'another folder on the shared host');
  assert.ok(r.otherOrigin.error, 'another folder on its own origin');
  assert.ok(r.rootIndex.error, 'the root index');
  assert.equal(r.callbacksHere.status, 404, 'no callback answers on a folder\'s origin');
  assert.ok(r.callbacksOnSharedHost.error, 'the callbacks on the shared host');
  assert.equal(r.picture, 200, 'an SVG of the folder shows as a picture');
  assert.notEqual(r.frame.includes('SECRET'), true, 'another folder in a frame');
  assert.equal(r.registerOther, 'open');
  assert.equal(r.registerOwn, 'open');
  await new Promise((done) => setTimeout(done, 500));
  assert.equal(await control('/test/open?prefix=' + cfg.b), '0', 'no registration for another folder');
  assert.equal(await control('/test/open?prefix=' + cfg.a), '1', 'the registration for its own folder');
  await page.screenshot({ path: join(cfg.artifacts, 'origin-probe.png') });
  await page.close();

  // A script in an SVG of folder A, opened as a document.
  const svg = await browser.context.newPage();
  const answer = await svg.goto(cfg.shared + '/' + cfg.a + '~t2/evil.svg');
  assert.equal(new URL(svg.url()).host, cfg.aHost, 'the SVG is on its folder\'s origin');
  assert.match(answer.headers()['content-security-policy'] || '', /^sandbox;/);
  assert.equal(answer.headers()['x-content-type-options'], 'nosniff');
  await new Promise((done) => setTimeout(done, 800));
  const ran = await svg.evaluate(() => [document.documentElement.getAttribute('data-ran'),
    document.documentElement.getAttribute('data-read')]);
  assert.deepEqual(ran, [null, null], 'the SVG\'s script never runs');
  assert.equal(await control('/test/count?prefix=' + cfg.b), '0', 'the SVG registered for nothing');
  await svg.screenshot({ path: join(cfg.artifacts, 'origin-svg.png') });
  await svg.close();

  // The real player and a generated skin under the pages' policy.
  if (cfg.tourDir) {
    writeFileSync(join(cfg.tourDir, 'index.html'), pageHtml({ skin: true, config: 'tour.xml',
      scripts: ['3rdparty/lottie/lottie.min.js'] }));
    const tour = await browser.context.newPage();
    const errors = [];
    tour.on('pageerror', (e) => errors.push(e.message));
    const refused = [];
    tour.on('console', (m) => { if (/Content Security Policy/.test(m.text())) refused.push(m.text()); });
    tour.on('requestfailed', (q) => errors.push(q.url() + ' ' + q.failure().errorText));
    const tourAnswer = await tour.goto(cfg.shared + '/' + cfg.t + '~t3/index.html');
    assert.equal(new URL(tour.url()).host, cfg.tHost);
    assert.match(tourAnswer.headers()['content-security-policy'] || '', /^default-src \*/);
    try {
      await waitFor(tour, () => window.pano && pano.getCurrentNode() !== '' && window.skin !== undefined, undefined, 30000);
    } catch (e) {
      console.error('tour errors: ' + JSON.stringify(errors) + ' refused: ' + JSON.stringify(refused));
      throw e;
    }
    await tour.evaluate(() => new Promise((done) => setTimeout(done, 1000)));
    const violations = await tour.evaluate(() => window.violations);
    assert.deepEqual(violations, [], 'the tour meets no refusal');
    assert.deepEqual(refused, []);
    assert.deepEqual(errors, []);
    await tour.screenshot({ path: join(cfg.artifacts, 'origin-tour.png') });
    await tour.close();
  }

  // The root index: the folders by name, no local path.
  const index = await browser.context.newPage();
  await index.goto(cfg.shared + '/');
  const text = await index.evaluate(() => document.body.innerText);
  assert.ok(text.includes('(' + cfg.a + ')'), text);
  assert.ok(!text.includes(cfg.localRoot), 'the root index names no local path');
  await index.screenshot({ path: join(cfg.artifacts, 'origin-root-index.png') });
  await index.close();
  console.log('OK');
} finally {
  await browser.close();
}
