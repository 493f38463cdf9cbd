// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the game's screen from the page: the 640 x 350 frame that the device puts on its own
// canvas (Module.frameCanvas) before it is scaled onto the page.

// The PC's standard colours that the tests look for.
export const Rgb = {
  black: [0x00, 0x00, 0x00],
  cyan: [0x00, 0xaa, 0xaa],
  lightGreen: [0x55, 0xff, 0x55],
};

// The pitch the PC's timer plays for hz: the nearest whole divisor of its 1193182 Hz.
export function pcPitch(hz) {
  return 1193182 / Math.floor(1193182 / hz);
}

// The RGBA bytes of a rectangle of the frame, row by row.
function pixelsOf(page, x, y, width, height) {
  return page.evaluate(([...box]) => {
    const context = window.Module.frameCanvas.getContext('2d');
    return Array.from(context.getImageData(...box).data);
  }, [x, y, width, height]);
}

// A rectangle's pixels as one string (to compare two rectangles), its colours from the darkest,
// how many of its pixels are lit (not black) and how many there are.
function describe(rgba) {
  const colours = new Map();
  let lit = 0;
  for (let i = 0; i < rgba.length; i += 4) {
    const rgb = [rgba[i], rgba[i + 1], rgba[i + 2]];
    colours.set(rgb.join(','), rgb);
    if (rgb.some((level) => level !== 0)) ++lit;
  }
  const brightness = (rgb) => rgb[0] + rgb[1] + rgb[2];
  const sorted = [...colours.values()].sort((a, b) => brightness(a) - brightness(b));
  return { pixels: rgba.join(','), colours: sorted, lit, count: rgba.length / 4 };
}

export async function pixelAt(page, x, y) {
  return (await pixelsOf(page, x, y, 1, 1)).slice(0, 3);
}

export async function pictureOf(page, x, y, width, height) {
  return describe(await pixelsOf(page, x, y, width, height));
}

// The text cells (8 x 14 pixels) of one console row, from column first to last (from 1).
export async function readCells(page, row, first, last) {
  const width = (last - first + 1) * 8;
  const strip = await pixelsOf(page, (first - 1) * 8, (row - 1) * 14, width, 14);
  const cells = [];
  for (let cell = 0; cell <= last - first; ++cell) {
    const rgba = [];
    for (let y = 0; y < 14; ++y) {
      const start = (y * width + cell * 8) * 4;
      rgba.push(...strip.slice(start, start + 8 * 4));
    }
    cells.push(describe(rgba));
  }
  return cells;
}

// The board: its frame's top left corner and a cell's size.
export const kBoardLeft = 200;
export const kBoardTop = 60;
export const kCellWidth = 32;
export const kCellHeight = 25;

// The cursor's rectangle is the ring of pixels just inside a cell's grid lines.
export function cursorPixel(column, row) {
  return [kBoardLeft + kCellWidth * column + 1, kBoardTop + kCellHeight * row + 1];
}
// Where the fills start: cyan on a face-down card, black on a face-up one.
export function seedPixel(column, row) {
  return [kBoardLeft + kCellWidth * column + 3, kBoardTop + kCellHeight * row + 3];
}
// The middle of a cell.
export function cellMiddle(column, row) {
  return [kBoardLeft + kCellWidth * column + kCellWidth / 2,
          kBoardTop + kCellHeight * row + kCellHeight / 2];
}
