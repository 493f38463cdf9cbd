// SPDX-License-Identifier: GPL-2.0-or-later
// What the display holds: the mode, the 640 x 350 raster with its palette, the text state of the
// graphics screen and the 80 x 25 text console. The services change it; a device only shows it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/services/graphics.h"

namespace platform {

enum class DisplayMode { Text, Graphics };

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

using Raster = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;
using Palette = std::array<Rgb, 16>;

struct ConsoleCell {
  std::uint8_t code = ' ';
  std::uint8_t colour = 15;
};

struct Console {
  std::array<ConsoleCell, kTextColumns * kTextRows> cells{};
  std::uint16_t column = 1;  // 1..80
  std::uint16_t row = 1;     // 1..25
  std::uint8_t colour = 15;
  bool reading = false;  // a line is being typed: the cursor shows where it goes
};

// Text written on the graphics screen.
struct GraphicsText {
  std::uint16_t row = 1;     // 1..25
  std::uint16_t column = 1;  // 1..80
  std::uint16_t colour = 15;
  bool reading = false;  // a line is being typed here: the cursor shows where it goes
};

// A character that text writing put in a cell of the graphics screen, in its colour (0..15). The
// record says only what was written: drawing since may have covered it (see drawn_text.h).
struct WrittenGlyph {
  bool written = false;
  std::uint8_t code = 0;
  std::uint8_t colour = 0;
};
using WrittenText = std::array<WrittenGlyph, kTextColumns * kTextRows>;

struct Screen {
  DisplayMode mode = DisplayMode::Text;
  Raster raster{};
  std::uint32_t backgroundRgb = 0;
  GraphicsText text;
  WrittenText written{};  // graphics mode: the text cells, row by row
  Console console;
  std::uint64_t revision = 0;  // advances whenever what is shown changes
};

Screen& TheScreen();
// Marks that what is shown has changed, so that devices present it again.
void ScreenChanged();

// The standard 16 colours, colour 0 as SetBackgroundColour last set it.
Palette CurrentPalette();
// The picture as shown: the raster in graphics mode, the console drawn with the font in text mode.
void RenderScreen(Raster& out);

}  // namespace platform
