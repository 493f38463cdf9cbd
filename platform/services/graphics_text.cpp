// SPDX-License-Identifier: GPL-2.0-or-later
// Text on the graphics screen: 80 x 25 cells of 8 x 14 pixels, a cursor that moves on with each
// character, line ends, scrolling at the bottom, and the text and background colours.
#include <algorithm>

#include "platform/services/graphics.h"
#include "platform/state/font.h"
#include "platform/state/raster_internal.h"
#include "platform/state/screen.h"

namespace platform {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

// Everything moves up one text row, the record of written text with it; the freed bottom row is
// colour 0.
void ScrollUp(Screen& screen) {
  Raster& raster = screen.raster;
  const int rowPixels = kGlyphHeight * kScreenWidth;
  std::copy(raster.begin() + rowPixels, raster.end(), raster.begin());
  std::fill(raster.end() - rowPixels, raster.end(), 0);
  WrittenText& written = screen.written;
  std::copy(written.begin() + kTextColumns, written.end(), written.begin());
  std::fill(written.end() - kTextColumns, written.end(), WrittenGlyph{});
}

void NextRow(Screen& screen) {
  screen.text.column = 1;
  if (screen.text.row < kTextRows) {
    ++screen.text.row;
  } else {
    ScrollUp(screen);
  }
}

// The whole cell: the glyph's pixels in the text colour, the rest colour 0.
void DrawGlyph(Screen& screen, std::uint8_t code) {
  const Glyph& glyph = kFont[code];
  const int left = kGlyphWidth * (screen.text.column - 1);
  const int top = kGlyphHeight * (screen.text.row - 1);
  const std::uint8_t colour = DrawnColour(screen.text.colour);
  for (int row = 0; row < kGlyphHeight; ++row) {
    for (int bit = 0; bit < kGlyphWidth; ++bit) {
      const bool set = (glyph[row] & (0x80 >> bit)) != 0;
      screen.raster[RasterIndex(left + bit, top + row)] = set ? colour : 0;
    }
  }
  screen.written[(screen.text.row - 1) * kTextColumns + screen.text.column - 1] = {true, code,
                                                                                   colour};
}

}  // namespace

std::uint16_t SetTextPosition(std::uint16_t row, std::uint16_t column) {
  GraphicsText& text = TheScreen().text;
  const auto previous = static_cast<std::uint16_t>((text.row - 1) * 256 + (text.column - 1));
  text.row = std::clamp<std::uint16_t>(row, 1, kTextRows);
  text.column = std::clamp<std::uint16_t>(column, 1, kTextColumns);
  return previous;
}

std::uint16_t SetTextColour(std::uint16_t colour) {
  GraphicsText& text = TheScreen().text;
  const std::uint16_t previous = text.colour;
  text.colour = DrawnColour(colour);
  return previous;
}

std::uint32_t SetBackgroundColour(std::uint32_t rgb) {
  Screen& screen = TheScreen();
  const std::uint32_t previous = screen.backgroundRgb;
  if (rgb != previous) {
    screen.backgroundRgb = rgb;
    ScreenChanged();
  }
  return previous;
}

void WriteText(std::string_view text) {
  Screen& screen = TheScreen();
  for (char ch : text) {
    if (ch == '\0') break;
    if (ch == kCarriageReturn) {
      screen.text.column = 1;
    } else if (ch == kLineFeed) {
      NextRow(screen);
    } else {
      DrawGlyph(screen, static_cast<std::uint8_t>(ch));
      if (screen.text.column < kTextColumns) {
        ++screen.text.column;
      } else {
        // The last column ends the text: the cursor waits at the start of the next row.
        NextRow(screen);
        break;
      }
    }
  }
  ScreenChanged();
}

}  // namespace platform
