// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics mode itself, the clipped pixel and span setters every shape uses, and the
// straight shapes: lines and boxes.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/services/graphics.h"
#include "platform/state/raster_internal.h"
#include "platform/state/screen.h"

namespace platform {

// Draws into the screen's raster, with the clipping kept in PlotPixel and PlotSpan so that lines
// and boxes can run past the edges. Neither setter masks the colour or reports a change: DrawLine
// and DrawBox reduce the colour once with DrawnColour and call ScreenChanged once, after their
// last pixel. The two mode functions reset the state of the mode they enter and leave the other
// mode's contents alone.
void PlotPixel(int x, int y, std::uint8_t colour) {
  if (OnScreen(x, y)) TheScreen().raster[RasterIndex(x, y)] = colour;
}

void PlotSpan(int x1, int x2, int y, std::uint8_t colour) {
  if (y < 0 || y >= kScreenHeight) return;
  const int left = std::max(x1, 0);
  const int right = std::min(x2, kScreenWidth - 1);
  // A span wholly off one side ends up with its ends crossed: x1 = -9 and x2 = -2 give left 0 and
  // right -2.
  if (left > right) return;
  auto row = TheScreen().raster.begin() + RasterIndex(0, y);
  std::fill(row + left, row + right + 1, colour);
}

void SetGraphicsMode() {
  Screen& screen = TheScreen();
  screen.mode = DisplayMode::Graphics;
  screen.raster.fill(0);
  screen.backgroundRgb = 0;
  screen.text = GraphicsText{};
  // The record of written glyphs goes together with the pixels, because TextShownAt compares the
  // two.
  screen.written = WrittenText{};
  ScreenChanged();
}

void RestoreTextMode() {
  Screen& screen = TheScreen();
  screen.mode = DisplayMode::Text;
  screen.console = Console{};
  ScreenChanged();
}

std::uint16_t GetPixel(std::uint16_t x, std::uint16_t y) {
  return OnScreen(x, y) ? TheScreen().raster[RasterIndex(x, y)] : 0;
}

void DrawLine(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
              std::uint16_t colour) {
  // Always drawn from the same end, so that a line looks the same whichever way it was given.
  std::pair<int, int> from{x1, y1};
  std::pair<int, int> to{x2, y2};
  // Pairs compare by x first and then by y, so x never has to step left; a vertical line runs from
  // its smaller y.
  if (to < from) std::swap(from, to);
  auto [x, y] = from;
  const auto [endX, endY] = to;

  const int dx = std::abs(endX - x);
  const int dy = -std::abs(endY - y);
  const int stepX = x < endX ? 1 : -1;
  const int stepY = y < endY ? 1 : -1;
  const std::uint8_t drawn = DrawnColour(colour);
  // Bresenham's algorithm in integers: error weighs the x distance against the negated y distance.
  // From (0, 0) to (3, 1) it starts at 3 - 1 = 2 and plots (0, 0), (1, 0), (2, 1) and (3, 1).
  int error = dx + dy;
  while (true) {
    PlotPixel(x, y, drawn);
    if (x == endX && y == endY) break;
    // Taken once before both tests, so that the x step does not sway the y step; when both pass,
    // the line moves diagonally.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
  ScreenChanged();
}

void DrawBox(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
             std::uint16_t colour, bool filled) {
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const int top = std::min(y1, y2);
  const int bottom = std::max(y1, y2);
  const std::uint8_t drawn = DrawnColour(colour);
  // Corners can lie far below the screen, so the row loops stop at the last visible row; PlotSpan
  // and PlotPixel clip the rest.
  const int lastRow = std::min(bottom, kScreenHeight - 1);
  if (filled) {
    for (int y = top; y <= lastRow; ++y) PlotSpan(left, right, y, drawn);
  } else {
    PlotSpan(left, right, top, drawn);
    PlotSpan(left, right, bottom, drawn);
    // The top and bottom spans already cover the corners, so the sides fill only the rows between
    // them.
    for (int y = top + 1; y < bottom && y <= lastRow; ++y) {
      PlotPixel(left, y, drawn);
      PlotPixel(right, y, drawn);
    }
  }
  ScreenChanged();
}

}  // namespace platform
