// SPDX-License-Identifier: GPL-2.0-or-later
// The page's settings panel in headless Chromium: the English texts and the comforts, kept in the
// browser's storage and passed to the game as it starts; without them the game is its own.
import assert from 'node:assert/strict';
import test from 'node:test';

import { openGamePage } from './browser.mjs';
import { pixelAt, readCells } from './screen.mjs';

const lightBlue = [0x55, 0x55, 0xff];
// Colour 0 once the status panel has set it to red 2 of 63.
const nearBlack = [8, 0, 0];
const white = [0xff, 0xff, 0xff];

// How many pixels of a cell read by readCells have the colour.
function countOf(cell, rgb) {
  const levels = cell.pixels.split(',').map(Number);
  let count = 0;
  for (let i = 0; i < levels.length; i += 4) {
    count += levels[i] === rgb[0] && levels[i + 1] === rgb[1] && levels[i + 2] === rgb[2];
  }
  return count;
}

function storedTable() {
  return new Promise((resolve, reject) => {
    const opening = indexedDB.open('/tolimoza');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const names = opening.result.objectStoreNames;
      if (!names.contains('FILE_DATA')) return resolve(null);
      const reading = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA')
        .get('/tolimoza/result.dat');
      reading.onerror = () => reject(reading.error);
      reading.onsuccess = () => {
        const contents = reading.result?.contents;
        resolve(contents ? String.fromCharCode(...contents) : null);
      };
    };
  });
}

test('the settings panel', { timeout: 180_000 }, async (t) => {
  const { page, errors, url } = await openGamePage(t);

  const keyWaits = () => page.evaluate(() => window.Module.keyWaits ?? 0);
  async function press(key) {
    const before = await keyWaits();
    await page.keyboard.press(key);
    await page.waitForFunction((n) => window.Module.keyWaits > n || window.Module.ended, before);
  }
  async function started() {
    await page.waitForFunction(() => window.Module?.keyWaits >= 1);
  }
  // A setting changed on the panel starts the game again with it.
  async function toggle(id) {
    await Promise.all([page.waitForEvent('load'), page.click(`#${id}`)]);
    await started();
  }
  const titleRow = (row) => readCells(page, row, 10, 67).then((cells) =>
    cells.map((cell) => cell.pixels).join('|'));

  await page.goto(url);
  await started();
  const spanish = { instructions: await titleRow(13), blocks: await titleRow(7) };
  assert.equal(await page.evaluate(() => localStorage.getItem('tolimoza-settings')), null);

  await t.test('English texts: the title screen in English, its blocks the same', async () => {
    await toggle('english');
    assert.notEqual(await titleRow(13), spanish.instructions);
    assert.equal(await titleRow(7), spanish.blocks);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.ok(await page.evaluate(() => document.getElementById('english').checked));
    await toggle('english');  // and back
    assert.equal(await titleRow(13), spanish.instructions);
  });

  await t.test('comforts: Escape at the prompt ends the game and writes nothing', async () => {
    await toggle('comfort');
    assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('tolimoza-settings'))),
                     { comfort: true, language: 'es' });
    await press('Escape');
    assert.ok(await page.evaluate(() => window.Module.ended), 'Escape ended the game');
    assert.equal(await page.evaluate(storedTable), null);
  });

  await t.test('comforts: a bold cursor, the name seen as it is typed, another game',
               async () => {
    await page.reload();
    await started();
    await press('0');
    await press('Enter');
    // Two white rings just inside the first cell's lines.
    assert.deepEqual(await pixelAt(page, 201, 61), white);
    assert.deepEqual(await pixelAt(page, 202, 62), white);
    // A pair, then the rest of the 110 moves: the table asks for a name for 1 point.
    await press('Enter');
    await press('ArrowDown');
    await press('Enter');
    for (let move = 1; move < 110; ++move) await press(move % 2 === 1 ? 'ArrowRight' : 'ArrowLeft');
    await press('E');
    await press('V');
    // Row 19: "1", two blanks, then the name from column 30 in the table's light blue.
    const cells = await readCells(page, 19, 30, 33);
    assert.deepEqual(cells[0].colours, [nearBlack, lightBlue], 'E shows');
    assert.deepEqual(cells[1].colours, [nearBlack, lightBlue], 'V shows');
    assert.deepEqual(cells[3].colours, [nearBlack], 'nothing after them');
    // After them, the cursor blinks on the page's canvas: an underline at the cell's scan lines
    // 11 and 12, in the text's light blue.
    const cursorLit = () => page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const across = canvas.width / 640;
      const down = canvas.height / 350;
      const [red, green, blue] = canvas.getContext('2d').getImageData(
        Math.floor((31 * 8 + 4) * across), Math.floor((18 * 14 + 11) * down), 1, 1).data;
      return red === 0x55 && green === 0x55 && blue === 0xff;
    });
    const seen = new Set();
    for (let look = 0; look < 40 && seen.size < 2; ++look) {
      seen.add(await cursorLit());
      await page.waitForTimeout(50);
    }
    assert.equal(seen.size, 2, 'the cursor blinks');
    await press('Enter');
    await page.waitForFunction(() => window.Module.saving === false);
    assert.equal(await page.evaluate(storedTable), '1 EV\r\n0 \r\n0 \r\n\x1a');
    await press('x');
    // ¿Otra partida? (S/N) under the table; S starts again from the title screen.
    const question = await readCells(page, 23, 36, 55);
    const yellow = [0xff, 0xff, 0x55];
    assert.ok(question.filter((cell) => countOf(cell, yellow) > 0).length >= 15,
              'the question shows');
    await press('s');
    assert.equal(await page.evaluate(() => window.Module.ended ?? false), false);
    assert.equal(await titleRow(7), spanish.blocks);
    assert.equal(await titleRow(13), spanish.instructions);
  });

  await t.test('the page raised no errors', () => {
    assert.deepEqual(errors, []);
  });
});
