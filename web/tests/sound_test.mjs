// SPDX-License-Identifier: GPL-2.0-or-later
// The page's speaker rendered by headless Chromium at 48 kHz and measured as the desktop's sound
// is (speaker_sound.mjs): nothing aliases at any pitch the game plays, the harmonics are an
// ideal square wave's up to 20 kHz at the speaker's level, each step of pitch lasts what the
// game timed, and the tone starts and stops without a click, out of and into true silence.
import assert from 'node:assert/strict';
import test from 'node:test';

import { openGamePage } from './browser.mjs';
import { kPeak, kPitchesHz, kSampleRate, kStepMs, measureSpeaker } from './speaker_sound.mjs';

const kStepFrames = (kStepMs / 1000) * kSampleRate;
// The voice's fades, over which a start rises and a stop falls.
const kFadeFrames = 72;

test('the speaker in a browser', { timeout: 120_000 }, async (t) => {
  const { page, errors, url } = await openGamePage(t);
  await page.goto(url);
  // The game waits for a key: the title's beeps are over, and the speaker has no context yet.
  await page.waitForFunction(() => window.Module.keyWaits >= 1);
  const { steps, samples } = await measureSpeaker(page);
  const label = (step) => `${step.hz.toFixed(2)} Hz`;

  await t.test('one tone, a step at each pitch', () => {
    assert.deepEqual(steps.map((step) => step.tone), steps.map(() => 0));
    assert.equal(steps.length, kPitchesHz.length);
    steps.forEach((step, i) => {
      assert.ok(Math.abs(step.hz / kPitchesHz[i] - 1) < 1e-4, `${label(step)}, ${kPitchesHz[i]}`);
    });
  });

  await t.test('aliases (and any offset) under -80 dB, harmonics within 0.5 dB of a square\'s',
               () => {
    for (const step of steps) {
      assert.ok(step.alias_db < -80, `${label(step)}: ${step.alias_db} dB`);
      assert.ok(step.harmonic_error_db.length >= 3, label(step));
      step.harmonic_error_db.forEach((error, i) => {
        assert.ok(Math.abs(error) <= 0.5, `${label(step)}, harmonic ${2 * i + 1}: ${error} dB`);
      });
    }
  });

  await t.test('each step lasts what the game timed, the whole tone to the sample', () => {
    const tone = steps.at(-1).end - steps[0].start;
    assert.ok(Math.abs(tone - kPitchesHz.length * kStepFrames) <= 1, `${tone} frames`);
    for (const step of steps) {
      const ms = ((step.end - step.start) / kSampleRate) * 1000;
      assert.ok(Math.abs(ms - kStepMs) < 0.1, `${label(step)}: ${ms} ms`);
    }
  });

  await t.test('it fades in and out without a click, from and to true silence', () => {
    const start = Math.round(steps[0].start);
    const stop = Math.round(steps.at(-1).end);
    const largest = (from, to) => samples.subarray(from, to)
      .reduce((most, sample) => Math.max(most, Math.abs(sample)), 0);
    assert.equal(largest(0, start + 1), 0, 'silence before the tone');
    assert.equal(largest(stop + kFadeFrames + 1, samples.length), 0, 'silence after it');
    // A quarter of a millisecond into the start, and before the end of the stop's fade, the
    // wave is still under half its level: no step of the whole level at once.
    const quarterMs = kSampleRate / 4000;
    assert.ok(largest(start, start + quarterMs) < kPeak / 2, 'the start');
    assert.ok(largest(stop + kFadeFrames - quarterMs, stop + kFadeFrames + 1) < kPeak / 2,
              'the stop');
    assert.ok(largest(start, stop) <= kPeak * 1.01, 'the level');
  });

  assert.deepEqual(errors, []);
});
