// SPDX-License-Identifier: GPL-2.0-or-later
// The game played in headless Chromium through its web page, as a player would: the title screen,
// the board and its cursor, a pair found with its tune, a game lost with a name entered, and the
// table of best scores read back after the page is loaded again.
import assert from 'node:assert/strict';
import test from 'node:test';

import { kSavedTable, openGamePage, storedFile } from './browser.mjs';
import { cursorPixel, kBoardLeft, kBoardTop, kCellHeight, kCellWidth, pcPitch, pictureOf, pixelAt,
         readCells, Rgb, seedPixel } from './screen.mjs';

const kLevel0Moves = 110;
const kPairTuneHz = [500, 1000, 1500, 2000, 2500, 3000];
const kPairTuneStepMs = 50;
const kTurnBeepHz = 220;

// Every change of the page's speaker as the device scheduled it for its audio worklet (hz 0:
// silence), and every change of a gain (the player's level).
function recordSound() {
  window.soundCalls = [];
  const speakerChange = (change) => {
    if ('hz' in change) window.soundCalls.push({ kind: 'hz', value: change.hz, at: change.at });
  };
  const { AudioWorkletNode } = window;
  window.AudioWorkletNode = class extends AudioWorkletNode {
    constructor(context, name, options) {
      super(context, name, options);
      // The changes scheduled while the worklet loaded go with it.
      options.processorOptions.changes.forEach(speakerChange);
      const post = this.port.postMessage.bind(this.port);
      this.port.postMessage = (message) => {
        speakerChange(message);
        return post(message);
      };
    }
  };
  const { createGain } = BaseAudioContext.prototype;
  BaseAudioContext.prototype.createGain = function () {
    const gain = createGain.call(this);
    const setTargetAtTime = gain.gain.setTargetAtTime.bind(gain.gain);
    gain.gain.setTargetAtTime = (value, at, ...rest) => {
      window.soundCalls.push({ kind: 'gain', value, at });
      return setTargetAtTime(value, at, ...rest);
    };
    return gain;
  };
}

// Whether the page kept the browser from acting on each key as well, key by key.
function recordKeys() {
  window.keysPrevented = [];
  window.addEventListener('keydown', (event) => {
    window.keysPrevented.push([event.key, event.defaultPrevented]);
  });
}

// A cell without its cursor ring.
function cellInside(column, row) {
  return [kBoardLeft + kCellWidth * column + 2, kBoardTop + kCellHeight * row + 2, kCellWidth - 3,
          kCellHeight - 3];
}
// Rows 19 to 21 of the table of best scores, from its column 27 to the frame.
const kTableRows = [26 * 8, 18 * 14, 600 - 26 * 8, 3 * 14];

test('the game in a browser', { timeout: 180_000 }, async (t) => {
  const { page, errors, url } = await openGamePage(t, [recordSound, recordKeys]);

  const keyWaits = () => page.evaluate(() => window.Module.keyWaits ?? 0);
  // The game empties the type-ahead queue before it reads a key, as it did on the PC, so each
  // key is pressed once the game waits for it, and is done when the game waits again.
  const cdp = await page.context().newCDPSession(page);
  // A key of another layout than playwright's: the character as a keyboard would type it.
  async function typeCharacter(character) {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: character, text: character });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
  }
  async function press(key) {
    const before = await keyWaits();
    await (key.length === 1 && key > '~' ? typeCharacter(key) : page.keyboard.press(key));
    await page.waitForFunction((n) => window.Module.keyWaits > n || window.Module.ended, before);
  }
  async function load() {
    await page.goto(url);
    await page.waitForFunction(() => window.Module.keyWaits >= 1);
  }
  const soundCalls = () => page.evaluate(() => window.soundCalls);
  let tableShown = null;

  await t.test('the screen fills a 4 : 3 box with whole multiples of its pixels', async () => {
    await load();
    const shown = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      return { width: box.width, height: box.height, across: canvas.width / 640,
               down: canvas.height / 350 };
    });
    const size = `${shown.width} x ${shown.height}`;
    assert.ok(Math.abs(shown.width * 3 - shown.height * 4) <= 4, size);
    assert.ok(Number.isInteger(shown.across) && Number.isInteger(shown.down) && shown.across >= 1,
              `the canvas holds ${shown.across} x ${shown.down} times the frame`);
  });

  await t.test('the title screen shows its lines of ▓ in light green', async () => {
    // Rows 7 and 11: three blanks from column 10, then 57 cells of ▓.
    for (const row of [7, 11]) {
      const cells = await readCells(page, row, 10, 60);
      assert.ok(cells.slice(0, 3).every((cell) => cell.lit === 0), `row ${row} starts blank`);
      const shade = cells[3];
      assert.ok(shade.lit > 0.5 * shade.count && shade.lit < 0.9 * shade.count,
                `row ${row}: a dark shade lights most of its cell, not all`);
      assert.deepEqual(shade.colours, [Rgb.black, Rgb.lightGreen]);
      const same = cells.slice(3).every((cell) => cell.pixels === shade.pixels);
      assert.ok(same, `row ${row}: every cell shows ▓`);
    }
  });

  await t.test('the answer 0 and Enter start a game on a face-down board', async () => {
    await press('0');
    await press('Enter');
    assert.deepEqual(await pixelAt(page, ...cursorPixel(0, 0)), Rgb.lightGreen);
    for (let column = 0; column < 6; ++column) {
      for (let row = 0; row < 6; ++row) {
        assert.deepEqual(await pixelAt(page, ...seedPixel(column, row)), Rgb.cyan,
                         `cell ${column},${row} face down`);
      }
    }
  });

  await t.test('F8, F9, F10 and the mute button set the sound, shown over the screen, not in it',
               async () => {
    const waits = await keyWaits();
    const screens = () => page.evaluate(() => [window.Module.frameCanvas.toDataURL(),
                                               document.getElementById('screen').toDataURL()]);
    const before = await screens();
    const gainsBefore = (await soundCalls()).length;
    const level = () => page.evaluate(() => window.Module.soundLevel);
    const box = () => page.evaluate(() => {
      const shown = document.getElementById('sound-level');
      return shown && !shown.hidden ? shown.textContent : null;
    });
    const pressed = () => page.evaluate(
        () => document.getElementById('mute').getAttribute('aria-pressed'));

    await page.keyboard.press('F9');
    await page.keyboard.press('F9');
    assert.deepEqual(await level(), { volume: 30, muted: false, gain: 0.36 });
    assert.match(await box(), /\u25AE{3}\u25AF{7}$/u);
    await page.keyboard.press('F8');
    assert.deepEqual(await level(), { volume: 30, muted: true, gain: 0 });
    assert.equal(await pressed(), 'true');
    assert.match(await box(), /\u2715/u);
    await page.click('#mute');
    assert.deepEqual(await level(), { volume: 30, muted: false, gain: 0.36 });
    assert.equal(await pressed(), 'false');
    await page.keyboard.press('F10');
    assert.deepEqual(await level(), { volume: 40, muted: false, gain: 0.64 });
    // The audio follows each change: the level's own gain, and none of the speaker's tones.
    const gains = (await soundCalls()).slice(gainsBefore).map((call) => call.value);
    assert.deepEqual(gains.map((gain) => Math.round(gain * 100) / 100),
                     [0.64, 0.36, 0, 0.36, 0.64]);

    assert.deepEqual(await screens(), before, 'the box is over the screen, not on its canvas');
    assert.equal(await keyWaits(), waits, 'the game never saw those keys');
    await page.waitForFunction(() => document.getElementById('sound-level').hidden);
    // Enter goes to the game again, not to the button clicked.
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'mute');
  });

  await t.test('Enter turns a card and the arrow keys move the cursor', async () => {
    await press('Enter');
    assert.notDeepEqual(await pixelAt(page, ...seedPixel(0, 0)), Rgb.cyan);
    await press('ArrowDown');
    assert.notDeepEqual(await pixelAt(page, ...cursorPixel(0, 0)), Rgb.lightGreen);
    assert.deepEqual(await pixelAt(page, ...cursorPixel(0, 1)), Rgb.lightGreen);
    await press('ArrowRight');
    assert.deepEqual(await pixelAt(page, ...cursorPixel(1, 1)), Rgb.lightGreen);
    assert.notDeepEqual(await pixelAt(page, ...cursorPixel(0, 1)), Rgb.lightGreen);
    await press('ArrowLeft');
    assert.deepEqual(await pixelAt(page, ...cursorPixel(0, 1)), Rgb.lightGreen);
    // The keys the game took did nothing else; Tab is the browser's, and the game never sees it.
    const waits = await keyWaits();
    await page.keyboard.press('Tab');
    const keys = await page.evaluate(() => window.keysPrevented);
    assert.deepEqual(keys.at(-1), ['Tab', false]);
    assert.ok(keys.slice(0, -1).every(([, prevented]) => prevented), JSON.stringify(keys));
    assert.equal(await keyWaits(), waits);
  });

  await t.test('the second card of a column is its pair: both show it, and tune 2 plays',
               async () => {
    // The clock's reading stands still while a level-0 deal is made, so every column holds
    // its pairs in rows 0-1, 2-3 and 4-5.
    const soundBefore = (await soundCalls()).length;
    await press('Enter');
    const top = await pictureOf(page, ...cellInside(0, 0));
    const second = await pictureOf(page, ...cellInside(0, 1));
    assert.ok(top.colours.length > 1, 'a picture is drawn');
    assert.ok(second.pixels === top.pixels, 'the same picture');

    const calls = (await soundCalls()).slice(soundBefore);
    const tones = calls.filter((call) => call.kind === 'hz' && call.value !== 0);
    assert.deepEqual(tones.map((tone) => tone.value),
                     [kTurnBeepHz, ...kPairTuneHz].map(pcPitch));
    const times = calls.map((call) => call.at);
    assert.deepEqual(times, [...times].sort((a, b) => a - b), 'scheduled in order');
    // The tune's six steps, from its first tone to the silence after its last.
    const first = tones[1].at;
    const silence = calls.find((call) => call.kind === 'hz' && call.value === 0 &&
                                         call.at > first);
    const lengthMs = (silence.at - first) * 1000;
    const expectedMs = kPairTuneHz.length * kPairTuneStepMs;
    assert.ok(Math.abs(lengthMs - expectedMs) < 50, `tune 2 lasts ${lengthMs} ms`);
  });

  await t.test('a game lost with one pair asks for a name and keeps it in the table',
               async () => {
    // Down, Right and Left so far; the rest of the moves go right and left, from column 0.
    for (let move = 3; move < kLevel0Moves; ++move) {
      await press(move % 2 === 1 ? 'ArrowRight' : 'ArrowLeft');
    }
    // Typed as the PC typed it: Ñ is byte 0xA5 of code page 437 on screen and in the file.
    for (const key of ['P', 'E', 'Ñ', 'A', 'Enter']) await press(key);
    tableShown = await pictureOf(page, ...kTableRows);
    await page.waitForFunction(() => window.Module.saving === false);
    // The table as the game writes it, kept in the browser's IndexedDB.
    const stored = await page.evaluate(storedFile, kSavedTable);
    assert.equal(stored, `1 PE\xa5A\r\n0 \r\n0 \r\n\x1a`);
    await press('x');
    assert.ok(await page.evaluate(() => window.Module.ended), 'a key ends the program');
  });

  await t.test('after a reload, Escape shows the table as it was saved', async () => {
    await load();
    assert.equal(await page.evaluate(() => window.Module.soundLevel.volume), 40,
                 'the sound level as it was left');
    await press('0');
    await press('Enter');
    await press('Escape');
    const table = await pictureOf(page, ...kTableRows);
    assert.ok(table.pixels === tableShown.pixels, 'the table as it was shown before');
    // The new entry heads it: the row with the name differs from an empty row below it.
    const [x, y, width] = kTableRows;
    const entry = await pictureOf(page, x, y, width, 14);
    const empty = await pictureOf(page, x, y + 14, width, 14);
    assert.ok(entry.pixels !== empty.pixels, 'the first entry is not empty');
  });

  await t.test('the page raised no errors', () => {
    assert.deepEqual(errors, []);
  });
});
