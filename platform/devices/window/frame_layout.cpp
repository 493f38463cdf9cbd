// The frame's geometry: letterboxing and the sharp scaling step.
#include "platform/devices/window/frame_layout.h"

#include <algorithm>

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

Size FirstWindowSize(Aspect aspect, int scale, Size desktop) {
  const Size unit = FrameAtScale1(aspect);
  if (scale < 1) {
    scale = std::max(1, std::min(desktop.width / unit.width, desktop.height / unit.height));
  }
  return {unit.width * scale, unit.height * scale};
}

}  // namespace platform::sdl
