// SPDX-License-Identifier: GPL-2.0-or-later
// The picture at the frame's size, on the CPU in one pass from the raster's colour numbers:
// nearest-neighbour to the sharp whole multiple, then linear down to the frame. Any part of the
// frame can be worked out again alone, pixel for pixel as a whole pass gives it, so that a card
// turned or a cursor moved costs the few thousand pixels around it, not the whole window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/devices/window/frame_layout.h"
#include "platform/state/screen.h"

namespace platform::sdl {

// A rectangle of the raster: columns x0 up to x1, rows y0 up to y1 (not included).
struct RasterBox {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

class FrameScaler {
 public:
  // For a frame of this size.
  void Resize(Size frame);
  // The part of the frame whose pixels depend on the raster's pixels in box.
  Rect Affected(const RasterBox& box) const;
  // Writes that part of the frame into out (0x00RRGGBB pixels, pitch in bytes).
  void Scale(const Raster& raster, const Palette& palette, const Rect& part, std::uint32_t* out,
             int pitch) const;

 private:
  // Where a frame column (or row) takes its colour: a blend of two raster columns, weight 0..256
  // of the second.
  struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0;
  };
  static std::vector<Tap> Taps(int frame, int sharp, int raster);

  Size frame_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
};

}  // namespace platform::sdl
