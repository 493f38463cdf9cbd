// SPDX-License-Identifier: GPL-2.0-or-later
// The display's state, its palette, and the picture it shows: the raster in graphics mode, the
// console drawn in the 8 x 14 font in text mode.
#include "platform/state/screen.h"

#include "platform/state/cp437.h"
#include "platform/state/font.h"
#include "platform/state/resets.h"
#include "platform/state/screen_internal.h"

namespace platform {
namespace {

// The PC's 16 standard colours.
// clang-format off
constexpr Palette kStandardPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};
// clang-format on

Screen screen;

// A 0..63 level of the display's colour registers on the 0..255 scale.
std::uint8_t RegisterLevelTo255(std::uint32_t rgb, int shift) {
  // The mask keeps six bits, so higher bits of the byte are ignored. Multiplying before the
  // integer division keeps the precision: 63 gives 255, and 2 gives 510 / 63 = 8.
  return static_cast<std::uint8_t>(((rgb >> shift) & 0x3F) * 255 / 63);
}

}  // namespace

Screen& TheScreen() {
  return screen;
}

void ScreenChanged() {
  ++screen.revision;
}

Palette CurrentPalette() {
  Palette palette = kStandardPalette;
  if (screen.mode == DisplayMode::Graphics) {
    // Red sits in the lowest byte, then green, then blue, so a backgroundRgb of 2 makes colour 0
    // {8, 0, 0}. Text mode keeps plain black.
    palette[0] = {RegisterLevelTo255(screen.backgroundRgb, 0),
                  RegisterLevelTo255(screen.backgroundRgb, 8),
                  RegisterLevelTo255(screen.backgroundRgb, 16)};
  }
  return palette;
}

void RenderScreen(Raster& out) {
  if (screen.mode == DisplayMode::Graphics) {
    out = screen.raster;
    return;
  }
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const ConsoleCell& cell = screen.console.cells[row * kTextColumns + column];
      const Glyph& glyph = kFont[cell.code];
      for (int y = 0; y < kGlyphHeight; ++y) {
        // Cells lie side by side without gaps: row 1, column 2 (from 0) starts at pixel (14 + 0) *
        // 640 + 2 * 8 = 8976.
        std::uint8_t* pixel = &out[(row * kGlyphHeight + y) * kScreenWidth + column * kGlyphWidth];
        for (int x = 0; x < kGlyphWidth; ++x) {
          // The top bit is the leftmost pixel. Clear bits write 0, so every pixel of out is
          // overwritten and nothing of its old content survives.
          pixel[x] = (glyph[y] & (0x80 >> x)) ? (cell.colour & 0x0F) : 0;
        }
      }
    }
  }
}

// The row counts from 1 and is not checked, so callers must keep it within 1..25.
std::string ConsoleRowText(int row) {
  std::string codes;
  for (int column = 0; column < kTextColumns; ++column) {
    codes += static_cast<char>(screen.console.cells[(row - 1) * kTextColumns + column].code);
  }
  std::string text = Cp437ToUtf8(codes);
  // On a blank row the search returns npos, and adding 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string TextDump() {
  std::string dump;
  for (int row = 1; row <= kTextRows; ++row) dump += ConsoleRowText(row) + "\n";
  return dump;
}

void ResetScreen() {
  // The count outlives the reset: starting again at 0 could repeat a revision already seen and
  // hide the change.
  const std::uint64_t revision = screen.revision;
  screen = Screen{};
  screen.revision = revision + 1;
}

}  // namespace platform
