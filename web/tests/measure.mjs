// SPDX-License-Identifier: GPL-2.0-or-later
// Measures the web page for docs/web.md, and takes docs/web.png: the sizes of the compiled game,
// the page's load time over fresh profiles, the intro's length on the page's clock, the CPU the
// page takes while the game waits for a key, the speaker's spectrum, and a screenshot of a game
// in progress.
import { execFileSync } from 'node:child_process';
import { readFileSync, statSync, writeFileSync } from 'node:fs';
import { cpus } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { openBrowser, servePage, sourceDir } from './browser.mjs';
import { measureSpeaker } from './speaker_sound.mjs';

const kLoads = 7;
const kIdleMs = 3000;
const siteDir = join(sourceDir, 'build', 'web', 'site');
const docsDir = join(sourceDir, 'docs');
// docs/web.md is written by hand; the measurements go between these two lines.
const kBegin = '<!-- measurements: written by web/measure -->';
const kEnd = '<!-- end of measurements -->';

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The speaker's changes as the device schedules them for its audio worklet (hz 0: silence).
function recordSound() {
  window.soundCalls = [];
  const record = (change) => {
    if ('hz' in change) window.soundCalls.push({ hz: change.hz, at: change.at });
  };
  const { AudioWorkletNode } = window;
  window.AudioWorkletNode = class extends AudioWorkletNode {
    constructor(context, name, options) {
      super(context, name, options);
      options.processorOptions.changes.forEach(record);
      const post = this.port.postMessage.bind(this.port);
      this.port.postMessage = (message) => {
        record(message);
        return post(message);
      };
    }
  };
}

async function waitForKey(page, count) {
  await page.waitForFunction((n) => window.Module.keyWaits >= n, count, { timeout: 60_000 });
}

// Navigation to the title screen's first frame, and to the game asking for the level.
async function loadTimes(url) {
  const firstFrames = [];
  const prompts = [];
  for (let load = 0; load < kLoads; ++load) {
    const browser = await openBrowser();
    const page = await browser.context.newPage();
    await page.goto(url);
    await waitForKey(page, 1);
    firstFrames.push(await page.evaluate(() => window.Module.firstFrameMs));
    prompts.push(await page.evaluate(() => performance.now()));
    await browser.close();
  }
  return { firstFrames, prompts };
}

// One game: the CPU the page takes while the title waits for the level; the intro's length,
// from the title's last beep ending to the grid's first line on the audio clock; and the
// screenshot, with a pair found and a third card turned.
async function playAndShoot(url) {
  const browser = await openBrowser();
  await browser.context.addInitScript(recordSound);
  const page = await browser.context.newPage();
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskSeconds = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((metric) => metric.name === 'TaskDuration').value;
  };
  await page.goto(url);
  await waitForKey(page, 1);
  const idleStart = await taskSeconds();
  await page.waitForTimeout(kIdleMs);
  const idleTaskMs = (await taskSeconds() - idleStart) * 1000;

  await page.keyboard.press('0');
  await waitForKey(page, 2);
  const calls = await page.evaluate(() => window.soundCalls.length);
  await page.keyboard.press('Enter');
  await waitForKey(page, 3);
  const changes = await page.evaluate(() => window.soundCalls);
  const stops = [];
  const starts = [];
  changes.forEach((change, i) => {
    if (i < calls) return;
    if (change.hz === 0) stops.push(change.at);
    else if (i === 0 || changes[i - 1].hz === 0) starts.push(change.at);
  });
  const introMs = (starts[2] - stops[1]) * 1000;

  for (const key of ['Enter', 'ArrowDown', 'Enter', 'ArrowRight', 'Enter']) {
    const count = await page.evaluate(() => window.Module.keyWaits);
    await page.keyboard.press(key);
    await waitForKey(page, count + 1);
  }
  await page.screenshot({ path: join(docsDir, 'web.png') });
  await browser.close();
  return { idleTaskMs, introMs };
}

// The speaker's sound as the browser renders it: its worst aliasing and its harmonics' largest
// difference from an ideal square wave's, over the pitches measured.
async function speakerSpectrum(url) {
  const browser = await openBrowser();
  const page = await browser.context.newPage();
  await page.goto(url);
  await waitForKey(page, 1);
  const { steps } = await measureSpeaker(page);
  await browser.close();
  const worst = steps.reduce((most, step) => (step.alias_db > most.alias_db ? step : most));
  const harmonicDb = Math.max(...steps.flatMap((step) => step.harmonic_error_db.map(Math.abs)));
  return { aliasDb: worst.alias_db, aliasHz: worst.hz, harmonicDb, pitches: steps.length };
}

function sizeLine(file) {
  const bytes = readFileSync(join(siteDir, file));
  const kib = (n) => (n / 1024).toFixed(1);
  return `| ${file} | ${statSync(join(siteDir, file)).size} | ${kib(bytes.length)} KiB | ` +
         `${kib(gzipSync(bytes, { level: 9 }).length)} KiB |`;
}

const server = await servePage();
try {
  const { firstFrames, prompts } = await loadTimes(server.url);
  const { idleTaskMs, introMs } = await playAndShoot(server.url);
  const speaker = await speakerSpectrum(server.url);
  const version = (name) => execFileSync('dpkg-query', ['-W', '-f=${Version}', name],
                                         { encoding: 'utf8' });
  const chromium = version('chromium');
  const emscripten = version('emscripten');
  const ms = (values) => `${median(values).toFixed(0)} ms (${Math.min(...values).toFixed(0)}` +
                         `–${Math.max(...values).toFixed(0)})`;
  const table = `Made by \`web/measure\` on ${cpus().length} cores: Chromium ${chromium}, headless;
Debian's emscripten ${emscripten}; the page served from the same machine.

| file | bytes | size | gzip -9 |
| --- | --- | --- | --- |
${sizeLine('tolimoza.wasm')}
${sizeLine('tolimoza.js')}
${sizeLine('speaker_voice.wasm')}
${sizeLine('speaker_processor.js')}
${sizeLine('index.html')}

| from navigation to | median (range) of ${kLoads} loads, each with a fresh profile |
| --- | --- |
| the first frame: the game fetched, compiled and started, the stored scores read | ${ms(firstFrames)} |
| the difficulty prompt, after the title's beeps and pauses (2.35 s of them) | ${ms(prompts)} |

| what | one run |
| --- | --- |
| the intro, 500 pauses of 1 ms with the rings: from the title's last beep to the grid's first line | ${introMs.toFixed(0)} ms |
| the page's CPU time while the game waits for a key (the cursor blinking), over ${kIdleMs / 1000} s | ${idleTaskMs.toFixed(0)} ms |
| the speaker rendered at 48 kHz, ${speaker.pitches} pitches of 100–3000 Hz: its aliasing (the energy away from the odd harmonics, against the fundamental's) at the worst pitch (goal ≤ −80 dB) | ${speaker.aliasDb.toFixed(1).replace('-', '−')} dB at ${speaker.aliasHz.toFixed(0)} Hz |
| its harmonics up to 20 kHz against an ideal square wave's, the largest difference (goal ≤ 0.5 dB) | ${speaker.harmonicDb.toFixed(2)} dB |
`;
  const docPath = join(docsDir, 'web.md');
  const doc = readFileSync(docPath, 'utf8');
  const begin = doc.indexOf(kBegin) + kBegin.length;
  const finish = doc.indexOf(kEnd);
  if (begin < kBegin.length || finish < begin) throw new Error(`${docPath} has no ${kBegin}`);
  writeFileSync(docPath, `${doc.slice(0, begin)}\n${table}\n${doc.slice(finish)}`);
  console.log(table);
} finally {
  server.stop();
}
