// SPDX-License-Identifier: GPL-2.0-or-later
// Reads text back from the graphics screen: whether character cells show given characters, each
// glyph in a colour on colour 0, exactly as the 8 x 14 font draws them.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/state/font.h"
#include "platform/state/screen.h"

namespace score_testing {

// The cells from (row, column) on, counted from 1, show text in colour.
inline ::testing::AssertionResult CellsShow(const platform::Raster& raster, int row, int column,
                                            std::string_view text, int colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const platform::Glyph& glyph = platform::kFont[static_cast<unsigned char>(text[i])];
    const int left = platform::kGlyphWidth * (column - 1 + static_cast<int>(i));
    const int top = platform::kGlyphHeight * (row - 1);
    for (int y = 0; y < platform::kGlyphHeight; ++y) {
      for (int x = 0; x < platform::kGlyphWidth; ++x) {
        const int want = (glyph[y] & (0x80 >> x)) != 0 ? colour : 0;
        const int got = raster[(top + y) * platform::kScreenWidth + left + x];
        if (got != want) {
          return ::testing::AssertionFailure()
                 << "cell (" << row << ", " << column + i << ") should show '" << text[i]
                 << "' in colour " << colour << ": pixel (" << left + x << ", " << top + y
                 << ") is " << got << ", not " << want;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult CellsShow(int row, int column, std::string_view text,
                                            int colour) {
  return CellsShow(platform::TheScreen().raster, row, column, text, colour);
}

}  // namespace score_testing
