// SPDX-License-Identifier: GPL-2.0-or-later
// Where the 640 x 350 picture goes in a window of any size: a 4 : 3 frame as a PC monitor showed
// it (or square pixels), letterboxed, and the integer multiple it is first scaled to, sharp.
#pragma once

#include <optional>

namespace platform::sdl {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

enum class Aspect {
  Monitor,       // the picture fills a 4 : 3 frame: a pixel 48/35 as tall as wide
  SquarePixels,  // the raster 1 : 1
};

// The frame's width and height for this aspect at scale 1.
Size FrameAtScale1(Aspect aspect);
// The largest frame of that aspect that fits the output, centred in it.
Rect FrameIn(Size output, Aspect aspect);
// The integer multiple of the raster to scale to with nearest-neighbour before the smooth
// scaling to frame: the smallest one at least as large as the frame, so that the smooth step
// only ever blends two neighbouring copies of a pixel and every row keeps its thickness.
Size SharpStep(Size frame);
struct FirstWindow {
  Size size;
  bool cut = false;  // the scale asked for did not fit, and was cut down to what does
  bool operator==(const FirstWindow&) const = default;
};
// Room left in the desktop's usable area for the window's title bar and borders, which that area
// does not take off.
inline constexpr Size kWindowDecorations{32, 64};
// The first window's size: the largest frame that fits the desktop's usable area less the
// decorations (sharp scaling makes any size look right, not only whole multiples); a scale N
// (--scale=N) makes the frame N x 640 wide, cut down to that largest size when it does not fit.
// With the usable area unknown, the scale asked for, or 1.
FirstWindow FirstWindowSize(Aspect aspect, int scale, std::optional<Size> usable);

}  // namespace platform::sdl
