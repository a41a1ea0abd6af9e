/* The console on a home where the window never ran, exporting the bundled sample with the full
   skin and its VR skin: the run succeeds, the page carries the script libraries VR needs, and in
   headless Chromium on the WebXR emulation runtime (iwer) the VR button's entry builds the VR
   skin, without a failed request or a script error. A screenshot is kept. */
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { existsSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { startServer, launchBrowser, waitFor, artifactsDir, MODULES } from '../../resources/player/test/support/harness.mjs';
import { buildSampleTour, sampleSkip, strayRequests } from './visitor.mjs';

const skip = sampleSkip;
let work, server, browser, iwer;

before(async () => {
  if (skip) return;
  work = buildSampleTour('halvora-console-vr-', (text) => text.replace('<skinfile>venis</skinfile>',
    '<skinfile>venis</skinfile><vrskinfile>venis_vr</vrskinfile><webvr><enabled>1</enabled></webvr>'));
  const esbuild = createRequire(join(MODULES, 'index.js'))('esbuild');
  const bundle = await esbuild.build({
    stdin: { contents: "import { XRDevice, metaQuest3 } from 'iwer'; window.IWER = { XRDevice, metaQuest3 };", resolveDir: MODULES },
    bundle: true, format: 'iife', target: 'es2020', write: false, nodePaths: [MODULES], logLevel: 'warning',
  });
  iwer = bundle.outputFiles[0].text + ';window.xrDevice = new IWER.XRDevice(IWER.metaQuest3, { stereoEnabled: true, ipd: 0 });' +
    'xrDevice.installRuntime({ forceInstall: true });';
  server = await startServer(join(work, 'tour', 'output'));
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

test('the console on a fresh home writes a VR tour that enters VR', { skip }, async () => {
  const output = join(work, 'tour', 'output');
  assert.ok(existsSync(join(output, 'skin_vr.js')), 'the VR skin is written');
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1000, height: 700 });
  await page.addInitScript(iwer);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + '/index.html');
  await waitFor(page, () => window.pano && pano.getCurrentNode() && pano.hasVR(), null, 30000);
  const button = page.locator('[role="button"][aria-label="Enter VR"]');
  await button.click();
  await waitFor(page, () => pano.isInVR() && pano.vr.lastEyes === 2, null, 30000);
  await waitFor(page, () => window.THREE && window.vrSkin && vrSkin.vrSkinAdded && !!pano.getSkinGroup().getObjectByName('vr_node_menu'));
  await page.screenshot({ path: join(artifactsDir(), 'console_vr_tour_in_vr.png') });
  assert.deepEqual(strayRequests(server), [], 'no request failed');
  assert.deepEqual(errors, []);
  await page.close();
});
