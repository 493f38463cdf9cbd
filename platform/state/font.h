// SPDX-License-Identifier: GPL-2.0-or-later
// The 8 x 14 character set of the display: one glyph for each of the 256 code page 437 codes,
// used for the text console and for text on the graphics screen.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 14;

// One byte a pixel row, top row first; the most significant bit is the leftmost pixel.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;

extern const std::array<Glyph, 256> kFont;

}  // namespace platform
