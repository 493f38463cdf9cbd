// SPDX-License-Identifier: GPL-2.0-or-later
// The game's icon as files: a piece of the screen, its pixels stretched to the 4 : 3 frame the
// game is shown in, centred on a transparent square, as a PNG of any size or as an SVG.
#pragma once

#include <string>
#include <vector>

#include "platform/state/screen.h"

namespace icon {

// A rectangle of screen pixels in the palette's colours.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<platform::Rgb> pixels;  // row by row
};

Picture CutOut(const platform::Raster& raster, const platform::Palette& palette, int left, int top,
               int width, int height);

// sizePx x sizePx, 8-bit RGBA; on failure returns false with the reason in error.
bool WriteIconPng(const std::string& path, const Picture& picture, int sizePx, std::string& error);
// The same square as one rectangle per run of equal pixels in a row.
bool WriteIconSvg(const std::string& path, const Picture& picture, std::string& error);

}  // namespace icon
