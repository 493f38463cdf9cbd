// SPDX-License-Identifier: GPL-2.0-or-later
// Ellipses about a centre: the outline, the filled shape and the disc that looks round on the
// PC's tall pixels. Every row of an ellipse is one span, so the shapes are symmetric about the
// centre on both axes and an outline is exactly the edge of the filled shape.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/services/graphics.h"
#include "platform/state/raster_internal.h"
#include "platform/state/screen.h"

namespace platform {
namespace {

// Radii reach 65535, and the products below then need more than 64 bits.
__extension__ typedef unsigned __int128 Wide;

Wide Squared(int n) {
  return static_cast<Wide>(n) * static_cast<Wide>(n);
}

// The half-width of each row 0..ry away from the centre: the largest w for which (w, dy) lies
// inside the ellipse whose radii are half a pixel larger, (w/(rx+½))² + (dy/(ry+½))² <= 1.
// Row 0 reaches rx and row ry at least the centre column, which puts the extreme points at
// exactly (±rx, 0) and (0, ±ry).
std::vector<int> HalfWidths(int rx, int ry) {
  const Wide across = Squared(2 * rx + 1);
  const Wide down = Squared(2 * ry + 1);
  const Wide limit = across * down;
  std::vector<int> widths(static_cast<std::size_t>(ry) + 1);
  int w = rx;
  for (int dy = 0; dy <= ry; ++dy) {
    while (w > 0 && Squared(2 * w) * down + Squared(2 * dy) * across > limit) --w;
    widths[dy] = w;
  }
  return widths;
}

// Rows of the ellipse that lie on the screen, as offsets from the centre row.
int FirstRow(int y, int ry) {
  return std::max(-ry, -y);
}
int LastRow(int y, int ry) {
  return std::min(ry, kScreenHeight - 1 - y);
}

void FillEllipse(int x, int y, int rx, int ry, std::uint16_t colour) {
  const std::vector<int> widths = HalfWidths(rx, ry);
  const std::uint8_t drawn = DrawnColour(colour);
  for (int dy = FirstRow(y, ry); dy <= LastRow(y, ry); ++dy) {
    const int w = widths[std::abs(dy)];
    PlotSpan(x - w, x + w, y + dy, drawn);
  }
  ScreenChanged();
}

// The pixels of the filled ellipse that have a neighbour outside it: on each row the ends of the
// span and whatever reaches beyond the narrower row next to it (towards the rim).
void OutlineEllipse(int x, int y, int rx, int ry, std::uint16_t colour) {
  const std::vector<int> widths = HalfWidths(rx, ry);
  const std::uint8_t drawn = DrawnColour(colour);
  for (int dy = FirstRow(y, ry); dy <= LastRow(y, ry); ++dy) {
    const int away = std::abs(dy);
    const int outer = widths[away];
    const int nextRow = away < ry ? widths[away + 1] : -1;
    const int inner = std::min(nextRow + 1, outer);
    PlotSpan(x - outer, x - inner, y + dy, drawn);
    PlotSpan(x + inner, x + outer, y + dy, drawn);
  }
  ScreenChanged();
}

}  // namespace

void DrawCircle(std::uint16_t x, std::uint16_t y, std::uint16_t r, std::uint16_t colour) {
  OutlineEllipse(x, y, r, r, colour);
}

void FillCircle(std::uint16_t x, std::uint16_t y, std::uint16_t r, std::uint16_t colour) {
  FillEllipse(x, y, r, r, colour);
}

void FillRoundDisc(std::uint16_t x, std::uint16_t y, std::uint16_t r, std::uint16_t colour) {
  FillEllipse(x, y, r, r * 73 / 100, colour);
}

}  // namespace platform
