// SPDX-License-Identifier: GPL-2.0-or-later
// The raster at chafa's size: each cell in 2 x 3 blocks of the raster's own colours, thin lines
// kept in theirs, and sharp scaling for pixels.
#include "platform/devices/terminal/cell_image.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;
using platform::Raster;
using platform::terminal::kSymbolCellPx;
using platform::terminal::ReduceToCells;
using platform::terminal::ScaleNearest;

// 80 x 25 cells: each is 8 x 14 raster pixels, and its blocks 4 x 4, 4 x 5 and 4 x 5.
constexpr int kColumns = 80;
constexpr int kRows = 25;

struct Reduced {
  std::vector<std::uint8_t> pixels;
  // The colour of block (0..1, 0..2) of cell (column, row), from the middle of its pixels.
  std::uint8_t Block(int column, int row, int blockColumn, int blockRow) const {
    constexpr int kMiddleY[] = {1, 3, 6};
    const int x = column * kSymbolCellPx + blockColumn * 4 + 2;
    const int y = row * kSymbolCellPx + kMiddleY[blockRow];
    return pixels[y * kColumns * kSymbolCellPx + x];
  }
};

Reduced Reduce(const Raster& raster) {
  Reduced reduced;
  ReduceToCells(raster, kColumns, kRows, reduced.pixels);
  return reduced;
}

Raster Filled(std::uint8_t colour) {
  Raster raster;
  raster.fill(colour);
  return raster;
}

void Set(Raster& raster, int x, int y, std::uint8_t colour) {
  raster[y * kScreenWidth + x] = colour;
}

// count pixels of a stroke down the left of block (0, 1) of cell (25, 4), column by column.
void Stroke(Raster& raster, int count) {
  for (int i = 0; i < count; ++i) Set(raster, 200 + i / 5, 60 + i % 5, 14);
}

TEST(ReduceToCells, EveryCellIsBlocksOfOneColour) {
  Raster raster = Filled(3);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      Set(raster, x, y, static_cast<std::uint8_t>((x / 3 + y / 2) % 16));
  }
  const Reduced reduced = Reduce(raster);
  ASSERT_EQ(reduced.pixels.size(), std::size_t{kColumns * kSymbolCellPx * kRows * kSymbolCellPx});
  for (const int column : {0, 17, 79}) {
    for (const int row : {0, 12, 24}) {
      std::set<std::uint8_t> colours;
      for (int y = 0; y < kSymbolCellPx; ++y) {
        for (int x = 0; x < kSymbolCellPx; ++x) {
          colours.insert(reduced.pixels[(row * kSymbolCellPx + y) * kColumns * kSymbolCellPx +
                                        column * kSymbolCellPx + x]);
        }
      }
      EXPECT_LE(colours.size(), 6u) << "cell " << column << "," << row;
    }
  }
}

TEST(ReduceToCells, ThinLinesKeepTheirColour) {
  struct Case {
    const char* what;
    void (*draw)(Raster&);
    int column, row, blockColumn, blockRow;
    std::uint8_t shown;
  };
  const Case cases[] = {
      // Cell (25, 4) spans x 200..207, y 56..69; its blocks split at x 204 and y 60, 65.
      {"a vertical line, left block",
       [](Raster& r) {
         for (int y = 0; y < 350; ++y) Set(r, 201, y, 14);
       },
       25, 4, 0, 1, 14},
      {"a vertical line, right block untouched",
       [](Raster& r) {
         for (int y = 0; y < 350; ++y) Set(r, 201, y, 14);
       },
       25, 4, 1, 1, 3},
      {"a horizontal line, lower blocks",
       [](Raster& r) {
         for (int x = 0; x < 640; ++x) Set(r, x, 67, 10);
       },
       25, 4, 1, 2, 10},
      {"a horizontal line, upper blocks untouched",
       [](Raster& r) {
         for (int x = 0; x < 640; ++x) Set(r, x, 67, 10);
       },
       25, 4, 1, 0, 3},
      {"a stray pixel does not win", [](Raster& r) { Set(r, 201, 62, 0); }, 25, 4, 0, 1, 3},
      // Block (0, 1) of that cell is x 200..203, y 60..64: 20 pixels.
      {"7 of 20 pixels win", [](Raster& r) { Stroke(r, 7); }, 25, 4, 0, 1, 14},
      {"6 of 20 pixels do not", [](Raster& r) { Stroke(r, 6); }, 25, 4, 0, 1, 3},
  };
  for (const Case& c : cases) {
    Raster raster = Filled(3);
    c.draw(raster);
    EXPECT_EQ(int{Reduce(raster).Block(c.column, c.row, c.blockColumn, c.blockRow)}, int{c.shown})
        << c.what;
  }
}

TEST(ScaleNearest, EachPixelFromTheRasterPixelItFallsOn) {
  Raster raster = Filled(1);
  Set(raster, 0, 0, 9);
  Set(raster, 639, 349, 12);
  std::vector<std::uint8_t> scaled;
  ScaleNearest(raster, 1280, 700, scaled);
  ASSERT_EQ(scaled.size(), std::size_t{1280 * 700});
  EXPECT_EQ(scaled[0], 9);
  EXPECT_EQ(scaled[1], 9);
  EXPECT_EQ(scaled[1280], 9);
  EXPECT_EQ(scaled[2], 1);
  EXPECT_EQ(scaled[1280 * 700 - 1], 12);
  EXPECT_EQ(scaled[1280 * 699 - 2], 12);
}

}  // namespace
