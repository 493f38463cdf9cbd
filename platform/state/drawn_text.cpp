// SPDX-License-Identifier: GPL-2.0-or-later
// A written cell is text only while its 8 x 14 pixels are its glyph's: a box drawn over it, a
// flood fill or a line through it makes it a picture again.
#include "platform/state/drawn_text.h"

#include "platform/state/font.h"

namespace platform {

std::optional<WrittenGlyph> TextShownAt(const Screen& screen, int row, int column) {
  const WrittenGlyph& glyph = screen.written[(row - 1) * kTextColumns + column - 1];
  if (!glyph.written) return std::nullopt;
  const Glyph& pattern = kFont[glyph.code];
  const std::uint8_t* cell =
      &screen.raster[(row - 1) * kGlyphHeight * kScreenWidth + (column - 1) * kGlyphWidth];
  for (int y = 0; y < kGlyphHeight; ++y) {
    const std::uint8_t* line = cell + y * kScreenWidth;
    for (int x = 0; x < kGlyphWidth; ++x) {
      const bool set = (pattern[y] & (0x80 >> x)) != 0;
      if ((line[x] & 0x0F) != (set ? glyph.colour : 0)) return std::nullopt;
    }
  }
  return glyph;
}

}  // namespace platform
