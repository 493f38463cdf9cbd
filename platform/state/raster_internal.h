// SPDX-License-Identifier: GPL-2.0-or-later
// Pixel access shared by the drawing services: every shape ends up as pixels and horizontal
// spans that are clipped here, so the shapes can be computed in plain int coordinates.
#pragma once

#include <cstdint>

#include "platform/services/graphics.h"

namespace platform {

// The colour a colour number draws: only its low four bits count.
inline std::uint8_t DrawnColour(std::uint16_t colour) {
  return static_cast<std::uint8_t>(colour & 0x0F);
}

inline bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// Position of an on-screen pixel in the raster.
inline int RasterIndex(int x, int y) {
  return y * kScreenWidth + x;
}

// Sets one pixel; nothing when it lies off the screen.
void PlotPixel(int x, int y, std::uint8_t colour);
// Sets the pixels from x1 to x2 (x1 <= x2) of row y, as far as they lie on the screen.
void PlotSpan(int x1, int x2, int y, std::uint8_t colour);

}  // namespace platform
