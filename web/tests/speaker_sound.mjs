// SPDX-License-Identifier: GPL-2.0-or-later
// The page's speaker as the browser renders it, measured as the desktop's recording is: the
// page's own sound code (its start on a key, its scheduling on the audio clock, the player's
// level at its default) given an OfflineAudioContext at 48 kHz in place of the AudioContext it
// asks for, and played one tone stepping through the game's pitches; the samples rendered go to
// bench/speaker_tones, built for Node.js by the web preset.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { sourceDir } from './browser.mjs';
import { pcPitch } from './screen.mjs';

export const kSampleRate = 48000;
// Pitches the game plays, at its whole divisors of the PC's timer, from the lowest to the
// highest; low and high in turn, so that the zero crossings place each change of pitch within a
// fraction of a sample.
export const kPitchesHz = [100, 3000, 120, 2500, 150, 2000, 200, 1500, 220, 1000, 300, 777, 500]
  .map(pcPitch);
// Each step long enough for the analysis' 65536 points past its edges.
export const kStepMs = 1400;
// The page's speaker at the player's default level: its peaks, edges' ringing included.
export const kPeak = 0.08;
const kTailMs = 100;

// Run in the page, once the game waits for a key: the sound as 32-bit floats, in base64.
async function render({ pitches, stepMs, tailMs, sampleRate }) {
  const frames = Math.ceil(((pitches.length * stepMs + tailMs) / 1000 + 0.1) * sampleRate);
  const offline = new OfflineAudioContext(1, frames, sampleRate);
  window.AudioContext = function () { return offline; };
  _tolimoza_web_start_audio(0);
  pitches.forEach((hz, i) => _tolimoza_web_speaker(i * stepMs, hz));
  _tolimoza_web_speaker(pitches.length * stepMs, 0);
  await TolimozaSpeaker.loaded;
  const samples = (await offline.startRendering()).getChannelData(0);
  const bytes = new Uint8Array(samples.buffer);
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(text);
}

// The steps bench/speaker_tones finds, each {tone, start, end, hz, alias_db, harmonic_error_db},
// with the rendered samples.
export async function measureSpeaker(page) {
  const base64 = await page.evaluate(render, { pitches: kPitchesHz, stepMs: kStepMs,
                                               tailMs: kTailMs, sampleRate: kSampleRate });
  const samples = new Float32Array(new Uint8Array(Buffer.from(base64, 'base64')).buffer);
  const folder = mkdtempSync(join(tmpdir(), 'tolimoza-speaker-'));
  try {
    const file = join(folder, 'speaker.raw');
    writeFileSync(file, Buffer.from(samples.buffer));
    const tool = join(sourceDir, 'build', 'web', 'tools', 'speaker_tones.js');
    const lines = execFileSync(process.execPath, [tool, file, String(kPeak)],
                               { encoding: 'utf8', maxBuffer: 1 << 24 });
    return { steps: lines.trim().split('\n').map((line) => JSON.parse(line)), samples };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
