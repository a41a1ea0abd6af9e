import { test } from 'node:test';
import assert from 'node:assert/strict';
import { BufferSound } from '../../src/buffersound.js';

/* A Web Audio stand-in whose clock the test moves; sources end when told to. */
function fakeAudio(duration = 2) {
  const ctx = {
    currentTime: 0, state: 'running', sources: [],
    createGain: () => ({ gain: { value: 1 }, connect() {}, disconnect() {} }),
    createBufferSource: () => {
      const s = { playbackRate: { value: 1 }, connect() {}, disconnect() {}, started: null, stopped: false,
        start(when, offset) { this.started = offset; }, stop() { this.stopped = true; } };
      ctx.sources.push(s);
      return s;
    },
    resume: () => Promise.resolve(),
  };
  const player = { events: [], triggerEvent(name, a) { this.events.push(name + ':' + a.id); }, _soundsRefused() { this.refused = true; return true; }, _soundsAllowed() { this.allowed = true; } };
  const sound = new BufferSound(player, ctx, 'click', ['click.mp3']);
  sound.buffer = { duration };
  sound.readyState = 4;
  const last = () => ctx.sources[ctx.sources.length - 1];
  const events = () => player.events.filter((e) => !e.startsWith('bufferSoundTimeupdate'));
  return { ctx, player, sound, last, events };
}

test('a buffer sound keeps its place over pause, seeking and dragging, and ends at its end', () => {
  const { ctx, sound, last, events } = fakeAudio(2);
  try {
    sound.play();
    assert.equal(last().started, 0);
    ctx.currentTime = 0.5;
    assert.equal(sound.bufferSoundCurrentTime(), 0.5);
    sound.pause();
    ctx.currentTime = 3;
    assert.deepEqual([sound.paused, sound.currentTime], [true, 0.5]);
    sound.play();
    assert.equal(last().started, 0.5, 'goes on from where it paused');
    ctx.currentTime = 3.25;
    assert.equal(sound.currentTime, 0.75);
    // Dragging shows a place without touching the sound; letting go seeks there.
    sound.bufferSoundSetDragTime(1.5);
    assert.deepEqual([sound.bufferSoundCurrentTime(), ctx.sources.length], [1.5, 2]);
    sound.bufferSoundSetTime(1.5);
    assert.deepEqual([last().started, sound.bufferSoundCurrentTime()], [1.5, 1.5]);
    // The source ending by itself ends the sound; played again it starts over.
    last().onended();
    assert.deepEqual([sound.paused, sound.ended, sound.currentTime], [true, true, 0]);
    sound.play();
    assert.equal(last().started, 0);
    // A seek past the end while playing ends it too.
    sound.bufferSoundSetTime(9);
    assert.deepEqual([sound.paused, sound.ended, sound.currentTime, ctx.sources.length], [true, true, 0, 4]);
    assert.deepEqual(events(), ['bufferSoundPlay:click', 'bufferSoundPause:click', 'bufferSoundPlay:click', 'bufferSoundPlay:click',
      'bufferSoundEnded:click', 'bufferSoundPlay:click', 'bufferSoundEnded:click']);
  } finally {
    sound.dispose();
  }
});

test('a looping buffer sound wraps its time; the rate keeps the place; stop goes back to the start once', () => {
  const { ctx, sound, last, events } = fakeAudio(2);
  try {
    sound.loop = true;
    sound.play();
    assert.equal(last().loop, true);
    ctx.currentTime = 5;
    assert.equal(sound.currentTime, 1);
    sound.playbackRate = 2;
    assert.deepEqual([last().playbackRate.value, sound.currentTime], [2, 1]);
    ctx.currentTime = 5.25;
    assert.equal(sound.currentTime, 1.5);
    sound.stop();
    assert.deepEqual([sound.paused, sound.currentTime, last().stopped], [true, 0, true]);
    sound.stop();
    assert.deepEqual(events(), ['bufferSoundPlay:click', 'bufferSoundStop:click'], 'a stopped sound raises no second stop');
    // Volume and muting work on the gain.
    sound.volume = 0.4;
    assert.equal(sound.gain.gain.value, 0.4);
    sound.muted = true;
    assert.equal(sound.gain.gain.value, 0);
  } finally {
    sound.dispose();
  }
});

test('a buffer sound started while the browser holds sound back asks for the visitor\'s gesture', () => {
  const { ctx, player, sound } = fakeAudio(2);
  try {
    ctx.state = 'suspended';
    sound.play();
    assert.equal(player.refused, true);
  } finally {
    sound.dispose();
  }
});
