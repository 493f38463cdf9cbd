// SPDX-License-Identifier: GPL-2.0-or-later
// The game on a phone, in Chromium emulating one (390 x 844 CSS pixels, touch, device scale 3):
// the page's buttons for a thumb, a tap on the prompt's digit and on a card, a game played to
// its end on the buttons and a name typed in the page's text input, a page that never scrolls,
// and its layout in portrait and landscape (a picture of both: docs/web-phone.png). Then a
// gamepad, through a stand-in for the browser's Gamepad API, on a desktop's page.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import test from 'node:test';

import { kSavedTable, openBrowser, servePage, sourceDir, storedFile } from './browser.mjs';
import { cellMiddle, cursorPixel, pixelAt, Rgb, seedPixel } from './screen.mjs';

const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                 hasTouch: true };
const kLevel0Moves = 110;
const kPrompt = '  >>>>>>>   INTRODUZCA EL GRADO DE DIFICULTAD [0/1/2]:  >>';
// The prompt is row 22 from column 10: the middle of the cell of a digit of its "[0/1/2]".
function digitPixel(digit) {
  const column = 10 + kPrompt.indexOf('[') + 1 + 2 * digit;
  return [(column - 1) * 8 + 4, 21 * 14 + 7];
}

// Polls check (an async function) until it holds; fails with what after timeoutMs.
async function until(check, what, timeoutMs = 20_000) {
  const end = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > end) throw new Error(`timed out: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function openPage(browser, server) {
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => console.log(`page: ${message.text()}`));
  await page.goto(server.url);
  await page.waitForFunction(() => window.Module.keyWaits >= 1);
  return { page, errors };
}

const keyWaits = (page) => page.evaluate(() => window.Module.keyWaits ?? 0);
const shows = async (page, pixel, rgb) =>
  JSON.stringify(await pixelAt(page, ...pixel)) === JSON.stringify(rgb);

// The page's point (CSS pixels) over pixel (x, y) of the game's screen.
async function pagePoint(page, [x, y]) {
  const box = await page.locator('#screen').boundingBox();
  return [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 350];
}

function boxesOverlap(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

// How the page lies out: the screen's box, the buttons' boxes, and whether anything scrolls.
async function layout(page) {
  const boxes = {};
  for (const id of ['screen', 'up', 'down', 'left', 'right', 'enter', 'escape']) {
    boxes[id] = await page.locator(`#${id}`).boundingBox();
  }
  const scrolls = await page.evaluate(() => {
    const root = document.scrollingElement;
    return root.scrollHeight > root.clientHeight || root.scrollWidth > root.clientWidth ||
           window.scrollY !== 0 || window.scrollX !== 0;
  });
  return { boxes, scrolls };
}

function expectThumbLayout({ boxes, scrolls }, viewport, what) {
  assert.ok(!scrolls, `${what}: the page does not scroll`);
  const screen = boxes.screen;
  assert.ok(Math.abs(screen.width * 3 - screen.height * 4) <= 4,
            `${what}: the screen is 4 : 3 (${screen.width} x ${screen.height})`);
  for (const [id, box] of Object.entries(boxes)) {
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width + 0.5 &&
              box.y + box.height <= viewport.height + 0.5, `${what}: ${id} is on the page`);
    if (id === 'screen') continue;
    assert.ok(box.width >= 44 && box.height >= 44, `${what}: ${id} is large enough for a thumb`);
    assert.ok(!boxesOverlap(box, screen), `${what}: ${id} leaves the screen free`);
  }
  return screen;
}

test('the game on a phone', { timeout: 240_000 }, async (t) => {
  const server = await servePage();
  const browser = await openBrowser(kPhone);
  t.after(async () => {
    await browser.close();
    server.stop();
  });
  const { page, errors } = await openPage(browser, server);
  const shots = {};

  await t.test('portrait: the screen as wide as the phone, the buttons below it', async () => {
    assert.ok(await page.evaluate(() => document.body.classList.contains('touch')));
    const screen = expectThumbLayout(await layout(page), kPhone.viewport, 'portrait');
    assert.ok(screen.width >= 380, `the screen fills the width (${screen.width})`);
    const { boxes } = await layout(page);
    assert.ok(boxes.up.y > screen.y + screen.height, 'the arrows below the screen');
    // The help line names what a phone has: a button to play again, not F5.
    assert.ok(await page.locator('#again').isVisible());
    assert.ok(!(await page.getByText('F5: otra partida').isVisible()));
    shots.portrait = await page.screenshot();
  });

  await t.test('a swipe or a pinch over the page scrolls and zooms nothing', async () => {
    const cdp = await browser.context.newCDPSession(page);
    const touch = (type, points) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await touch('touchStart', [{ x: 200, y: 700 }, { x: 150, y: 650 }]);
    for (let step = 1; step <= 5; ++step) {
      await touch('touchMove', [{ x: 200, y: 700 - 100 * step }, { x: 150 - 20 * step, y: 650 }]);
    }
    await touch('touchEnd', []);
    const view = await page.evaluate(() => ({ x: window.scrollX, y: window.scrollY,
                                              scale: window.visualViewport.scale }));
    assert.deepEqual(view, { x: 0, y: 0, scale: 1 });
  });

  await t.test('a tap on the 0 of the prompt chooses level 0', async () => {
    await page.touchscreen.tap(...(await pagePoint(page, digitPixel(0))));
    await until(async () => (await shows(page, cursorPixel(0, 0), Rgb.lightGreen)) &&
                          (await shows(page, seedPixel(5, 5), Rgb.cyan)),
                'the board dealt with its cursor');
  });

  await t.test('a tap on a card walks the cursor there and turns it', async () => {
    await page.touchscreen.tap(...(await pagePoint(page, cellMiddle(2, 1))));
    await until(() => shows(page, cursorPixel(2, 1), Rgb.lightGreen),
                'the cursor on the card tapped');
    await until(async () => !(await shows(page, seedPixel(2, 1), Rgb.cyan)), 'the card turned');
    assert.notDeepEqual(await pixelAt(page, ...cursorPixel(0, 0)), Rgb.lightGreen);
    assert.deepEqual(await pixelAt(page, ...seedPixel(2, 0)), Rgb.cyan, 'the card above it not');
  });

  // Each button is tapped once the game waits for its key, and done when the game waits again.
  async function tap(id) {
    const before = await keyWaits(page);
    await page.locator(`#${id}`).tap();
    await page.waitForFunction((n) => window.Module.keyWaits > n || window.Module.textWanted,
                               before);
  }

  await t.test('the buttons play the game to its end, and the text input takes a name',
               async () => {
    // The card above is the tapped one's pair (a level-0 deal pairs rows 0-1 of each column).
    await tap('up');
    await tap('enter');
    // The walk cost three moves and the step up one; the rest go right and left.
    for (let move = 4; move < kLevel0Moves; ++move) {
      assert.ok(!(await page.evaluate(() => window.Module.textWanted)),
                `no name asked for after ${move} moves`);
      await tap(move % 2 === 0 ? 'right' : 'left');
    }
    await page.waitForFunction(() => window.Module.textWanted);
    const input = page.locator('#text-input');
    assert.ok(await input.isVisible(), 'the text input is offered');
    assert.ok(await input.evaluate((element) => element === document.activeElement),
              'and has the focus that brings up the soft keyboard');
    // What a soft keyboard gives: input events, and Enter as a key.
    await input.fill('PEÑA');
    await input.press('Enter');
    await page.waitForFunction(() => !window.Module.textWanted);
    assert.ok(!(await input.isVisible()), 'the text input goes once the name is entered');
    await page.waitForFunction(() => window.Module.saving === false);
    assert.equal(await page.evaluate(storedFile, kSavedTable), '1 PE\xa5A\r\n0 \r\n0 \r\n\x1a');
    // At the table a tap anywhere on the screen is a key, and the game ends.
    await page.touchscreen.tap(...(await pagePoint(page, [600, 20])));
    await page.waitForFunction(() => window.Module.ended);
    assert.ok(!(await layout(page)).scrolls, 'nothing scrolled meanwhile');
  });

  await t.test('landscape: the screen as tall as fits, the arrows and INTRO beside it',
               async () => {
    const landscape = { width: kPhone.viewport.height, height: kPhone.viewport.width };
    await page.setViewportSize(landscape);
    await page.waitForFunction(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return box.width > box.height * 1.2 && box.height > 250;
    });
    const { boxes } = await layout(page);
    const screen = expectThumbLayout(await layout(page), landscape, 'landscape');
    assert.ok(boxes.right.x + boxes.right.width <= screen.x, 'the arrows left of the screen');
    assert.ok(boxes.enter.x >= screen.x + screen.width, 'INTRO right of the screen');
    shots.landscape = await page.screenshot();
  });

  // The two side by side: docs/web-phone.png when TOLIMOZA_WEB_PHONE_PNG names it, else in build/.
  await t.test('a picture of both', async () => {
    const sheet = await browser.context.newPage();
    await sheet.setViewportSize({ width: 390 + 844 + 3 * 24, height: 844 + 2 * 24 });
    const image = (png) => `data:image/png;base64,${png.toString('base64')}`;
    await sheet.setContent(`<body style="margin:0;background:#444;display:flex;gap:24px;
        padding:24px;align-items:flex-start">
      <img src="${image(shots.portrait)}" style="width:390px;height:844px">
      <img src="${image(shots.landscape)}" style="width:844px;height:390px"></body>`);
    const path = process.env.TOLIMOZA_WEB_PHONE_PNG ?? join(sourceDir, 'build', 'web-phone.png');
    writeFileSync(path, await sheet.screenshot({ scale: 'css' }));
    await sheet.close();
  });

  await t.test('the page raised no errors', () => {
    assert.deepEqual(errors, []);
  });
});

// A stand-in for navigator.getGamepads: one standard gamepad whose buttons and stick the test
// sets through window.pad.
function standInGamepad() {
  const pad = { index: 0, id: 'stand-in', mapping: 'standard', connected: true,
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
                axes: [0, 0, 0, 0] };
  window.pad = pad;
  navigator.getGamepads = () => [pad];
  window.plugInPad = () => {
    const event = new Event('gamepadconnected');
    event.gamepad = pad;
    window.dispatchEvent(event);
  };
}

test('a gamepad in the browser', { timeout: 120_000 }, async (t) => {
  const server = await servePage();
  const browser = await openBrowser();
  t.after(async () => {
    await browser.close();
    server.stop();
  });
  await browser.context.addInitScript(standInGamepad);
  const { page, errors } = await openPage(browser, server);

  // Sets the pad as the player holds it, and waits until the game waits for a key again.
  async function hold(change) {
    const before = await keyWaits(page);
    await page.evaluate(change);
    await page.waitForFunction((n) => window.Module.keyWaits > n || window.Module.ended, before);
  }
  const setButton = (index, pressed) =>
    page.evaluate(([i, p]) => { window.pad.buttons[i].pressed = p; }, [index, pressed]);

  for (const key of ['0', 'Enter']) {
    const before = await keyWaits(page);
    await page.keyboard.press(key);
    await page.waitForFunction((n) => window.Module.keyWaits > n, before);
  }
  await page.evaluate(() => window.plugInPad());

  await t.test('the d-pad steps, the south button turns a card', async () => {
    await hold(() => { window.pad.buttons[15].pressed = true; });  // right
    await setButton(15, false);
    assert.deepEqual(await pixelAt(page, ...cursorPixel(1, 0)), Rgb.lightGreen);
    await hold(() => { window.pad.buttons[0].pressed = true; });   // south
    await setButton(0, false);
    assert.notDeepEqual(await pixelAt(page, ...seedPixel(1, 0)), Rgb.cyan);
  });

  await t.test('the stick steps beyond its dead zone only', async () => {
    await page.evaluate(() => { window.pad.axes[1] = 0.3; });  // within the dead zone
    await hold(() => { window.pad.axes[1] = 0.9; });           // down
    await page.evaluate(() => { window.pad.axes[1] = 0; });
    assert.deepEqual(await pixelAt(page, ...cursorPixel(1, 1)), Rgb.lightGreen);
    assert.notDeepEqual(await pixelAt(page, ...cursorPixel(1, 2)), Rgb.lightGreen);
  });

  await t.test('Back leaves the game, and any button leaves the table', async () => {
    await hold(() => { window.pad.buttons[8].pressed = true; });   // back: Escape
    await setButton(8, false);
    await hold(() => { window.pad.buttons[3].pressed = true; });   // north: any key
    assert.ok(await page.evaluate(() => window.Module.ended));
  });

  await t.test('the page raised no errors', () => {
    assert.deepEqual(errors, []);
  });
});
