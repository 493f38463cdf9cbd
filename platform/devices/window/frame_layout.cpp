// SPDX-License-Identifier: GPL-2.0-or-later
// The frame's geometry: letterboxing and the sharp scaling step.
#include "platform/devices/window/frame_layout.h"

#include <algorithm>
#include <numeric>

#include "platform/services/graphics.h"

namespace platform::sdl {

Size FrameAtScale1(Aspect aspect) {
  if (aspect == Aspect::SquarePixels) return {kScreenWidth, kScreenHeight};
  return {kScreenWidth, kScreenWidth * 3 / 4};
}

Rect FrameIn(Size output, Aspect aspect) {
  const Size unit = FrameAtScale1(aspect);
  Rect frame;
  // Wider than the frame: bars left and right; else bars above and below.
  if (static_cast<long long>(output.width) * unit.height >
      static_cast<long long>(output.height) * unit.width) {
    frame.height = output.height;
    frame.width =
        static_cast<int>(static_cast<long long>(output.height) * unit.width / unit.height);
  } else {
    frame.width = output.width;
    frame.height =
        static_cast<int>(static_cast<long long>(output.width) * unit.height / unit.width);
  }
  frame.x = (output.width - frame.width) / 2;
  frame.y = (output.height - frame.height) / 2;
  return frame;
}

Size SharpStep(Size frame) {
  const int across = std::max(1, (frame.width + kScreenWidth - 1) / kScreenWidth);
  const int down = std::max(1, (frame.height + kScreenHeight - 1) / kScreenHeight);
  return {kScreenWidth * across, kScreenHeight * down};
}

FirstWindow FirstWindowSize(Aspect aspect, int scale, std::optional<Size> usable) {
  const Size unit = FrameAtScale1(aspect);
  const Size asked{unit.width * std::max(scale, 1), unit.height * std::max(scale, 1)};
  if (!usable) return {asked};
  // The frame's smallest step that keeps its aspect exact: 4 x 3, or 64 x 35 for square pixels.
  const int divisor = std::gcd(unit.width, unit.height);
  const Size step{unit.width / divisor, unit.height / divisor};
  const Size room{usable->width - kWindowDecorations.width,
                  usable->height - kWindowDecorations.height};
  const int steps = std::max(1, std::min(room.width / step.width, room.height / step.height));
  const Size largest{step.width * steps, step.height * steps};
  if (scale < 1) return {largest};
  if (asked.width <= largest.width) return {asked};
  return {largest, true};
}

}  // namespace platform::sdl
