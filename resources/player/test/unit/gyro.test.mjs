import { test } from 'node:test';
import assert from 'node:assert/strict';
import { orientationView } from '../../src/gyroscope.js';

const near = (got, want, what) => {
  for (const k of Object.keys(want)) assert.ok(Math.abs(got[k] - want[k]) < 1e-9, what + ': ' + k + ' ' + got[k] + ', not ' + want[k]);
};

test('a device held up looks where its back faces, whichever way its screen is turned', () => {
  // [alpha, beta, gamma, screen angle, view]; pan grows to the left (west of north), tilt upwards.
  const rows = [
    ['upright, facing north', 0, 90, 0, 0, { pan: 0, tilt: 0, roll: 0 }],
    ['turned 30 degrees to the left', 30, 90, 0, 0, { pan: 30, tilt: 0, roll: 0 }],
    ['turned 45 degrees to the right', -45, 90, 0, 0, { pan: -45, tilt: 0, roll: 0 }],
    ['facing south', 180, 90, 0, 0, { pan: 180, tilt: 0, roll: 0 }],
    ['tipped back by 30 degrees', 0, 120, 0, 0, { pan: 0, tilt: 30, roll: 0 }],
    ['tipped forward by 30 degrees', 0, 60, 0, 0, { pan: 0, tilt: -30, roll: 0 }],
    ['on its back, facing the sky', 0, 180, 0, 0, { pan: 0, tilt: 90, roll: 0 }],
    // Held sideways, the screen's content turns with it: the view stays level.
    ['sideways, top to the left, facing north', 90, 0, -90, 90, { pan: 0, tilt: 0, roll: 0 }],
    ['sideways, top to the right, facing north', -90, 0, 90, -90, { pan: 0, tilt: 0, roll: 0 }],
    ['sideways, top to the left, facing west', 180, 0, -90, 90, { pan: 90, tilt: 0, roll: 0 }],
    ['sideways, top to the left, turned 30 degrees to the left', 120, 0, -90, 90, { pan: 30, tilt: 0, roll: 0 }],
  ];
  for (const [what, alpha, beta, gamma, screen, want] of rows) near(orientationView(alpha, beta, gamma, screen), want, what);
});

test('a device held sideways with its screen content not turned rolls the view by a quarter turn', () => {
  const left = orientationView(90, 0, -90, 0), right = orientationView(-90, 0, 90, 0);
  near(left, { pan: 0, tilt: 0 }, 'top to the left');
  near(right, { pan: 0, tilt: 0 }, 'top to the right');
  assert.equal(Math.abs(left.roll).toFixed(9), '90.000000000');
  assert.equal(left.roll, -right.roll);
});

test('leaning the device rolls the view by the lean, the other way for the other side', () => {
  const a = orientationView(90, -20, -90, 90), b = orientationView(90, 20, -90, 90);
  near(a, { pan: 0, tilt: 0 }, 'leaning one way');
  near(b, { pan: 0, tilt: 0 }, 'leaning the other way');
  assert.ok(Math.abs(Math.abs(a.roll) - 20) < 1e-9, 'roll ' + a.roll);
  assert.ok(Math.abs(a.roll + b.roll) < 1e-9, 'rolls ' + a.roll + ' and ' + b.roll);
});

test('missing angles count as zero', () => {
  near(orientationView(null, 90, null, undefined), { pan: 0, tilt: 0, roll: 0 }, 'upright without alpha and gamma');
});
