// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics screen through chafa: a 4 : 3 frame sized to the terminal, the game's colours as
// the exact pens or as the exact RGB, and only the rows of cells that changed drawn again.
#include "platform/devices/terminal/picture.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/terminal/sgr_colours.h"
#include "tests/terminal/captured_screen.h"

namespace {

using platform::Palette;
using platform::Raster;
using platform::terminal::AnsiPen;
using platform::terminal::GraphicsMode;
using platform::terminal::Picture;
using platform::terminal::TerminalLook;
using platform::terminal::TerminalSize;
using terminal_testing::CapturedScreen;
using terminal_testing::CellColour;
using terminal_testing::Pen;
using terminal_testing::Rgb;
using terminal_testing::Shown;
using terminal_testing::Shows;

// The standard 16 colours, as the display has them in graphics mode before SetBackgroundColour.
// clang-format off
constexpr Palette kPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};
// clang-format on

class PictureTest : public ::testing::Test {
 protected:
  PictureTest() {
    char term[] = "TERM=xterm-256color";
    char* environment[] = {term, nullptr};
    info_ = platform::terminal::TermInfoFor(environment);
  }
  ~PictureTest() override { chafa_term_info_unref(info_); }

  Picture Make(GraphicsMode graphics, bool truecolour) {
    return Picture(TerminalLook{graphics, truecolour}, info_);
  }

  ChafaTermInfo* info_;
};

Raster Filled(std::uint8_t colour) {
  Raster raster;
  raster.fill(colour);
  return raster;
}

// The output laid out as a terminal would, for a picture drawn in order from its first row:
// each row starts with a move to its first column, or with a line end after the one before.
CapturedScreen Laid(const std::string& output) {
  const std::string rows = std::regex_replace(output, std::regex("\x1b\\[[0-9]+;1H"), "\n");
  return CapturedScreen(std::string_view(rows).substr(rows.starts_with("\n") ? 1 : 0));
}

void FillBox(Raster& raster, int left, int top, int width, int height, std::uint8_t colour) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) raster[y * platform::kScreenWidth + x] = colour;
  }
}

// The rows that the output moves to before it draws.
std::vector<int> RowsDrawn(const std::string& output) {
  std::vector<int> rows;
  const std::regex move("\x1b\\[([0-9]+);1H");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), move);
       it != std::sregex_iterator(); ++it) {
    rows.push_back(std::stoi((*it)[1]));
  }
  return rows;
}

TEST_F(PictureTest, FillsTheLargest4By3FrameTheTerminalHolds) {
  struct Case {
    TerminalSize size;
    GraphicsMode graphics;
    int columns;
    int rows;
  };
  const Case cases[] = {
      // Cells of unknown size are taken as twice as tall as wide.
      {{160, 50}, GraphicsMode::Symbols, 133, 50},
      {{80, 24}, GraphicsMode::Symbols, 64, 24},
      {{100, 100}, GraphicsMode::Symbols, 100, 37},
      {{160, 50, 1600, 1000}, GraphicsMode::Symbols, 133, 50},
      // Square cells.
      {{80, 40, 800, 400}, GraphicsMode::Symbols, 53, 40},
      // Pixels leave the bottom row free, or the image would scroll the screen.
      {{160, 51, 1600, 1020}, GraphicsMode::Sixel, 133, 50},
      {{160, 51, 1600, 1020}, GraphicsMode::Kitty, 133, 50},
  };
  for (const Case& c : cases) {
    Picture picture = Make(c.graphics, false);
    picture.Fit(c.size);
    EXPECT_EQ(picture.Columns(), c.columns) << c.size.columns << " x " << c.size.rows;
    EXPECT_EQ(picture.Rows(), c.rows) << c.size.columns << " x " << c.size.rows;
  }
}

// Sixteen bands across the screen, one in each colour.
Raster Bands() {
  Raster raster;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      raster[y * platform::kScreenWidth + x] = static_cast<std::uint8_t>(x / 40);
    }
  }
  return raster;
}

TEST_F(PictureTest, SixteenColoursAreTheirExactPens) {
  Picture picture = Make(GraphicsMode::Symbols, false);
  picture.Fit({160, 50});
  const CapturedScreen screen = Laid(picture.Render(Bands(), kPalette));
  ASSERT_EQ(screen.Rows(), picture.Rows());
  for (int colour = 0; colour < 16; ++colour) {
    // The cells in the middle of the band: 40 of 640 pixels make 8 of 133 cells.
    const int middle = (colour * 40 + 20) * picture.Columns() / platform::kScreenWidth + 1;
    for (const int column : {middle - 2, middle, middle + 2}) {
      for (const int row : {1, 25, 50}) {
        const CellColour shown = Shown(screen.At(row, column));
        EXPECT_EQ(shown, Pen(AnsiPen(static_cast<std::uint8_t>(colour))))
            << "colour " << colour << " at " << row << "," << column;
      }
    }
  }
}

TEST_F(PictureTest, TruecolourIsThePalettesOwn) {
  Palette palette = kPalette;
  palette[0] = {0x08, 0x00, 0x00};  // as SetBackgroundColour(2) leaves colour 0
  for (const std::uint8_t colour : {0, 3, 6, 8, 14}) {
    Picture picture = Make(GraphicsMode::Symbols, true);
    picture.Fit({40, 12});
    const CapturedScreen screen = Laid(picture.Render(Filled(colour), palette));
    const platform::Rgb rgb = palette[colour];
    EXPECT_EQ(Shown(screen.At(6, 20)),
              Rgb(std::uint32_t{rgb.red} << 16 | rgb.green << 8 | rgb.blue))
        << int{colour};
  }
}

TEST_F(PictureTest, TwoColoursInACellStayTheirOwn) {
  // Yellow lines one pixel thin over cyan, as the grid lies over the card backs.
  Raster raster = Filled(3);
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; x += 32)
      raster[y * platform::kScreenWidth + x] = 14;
  }
  Picture picture = Make(GraphicsMode::Symbols, false);
  picture.Fit({160, 50});
  const CapturedScreen screen = Laid(picture.Render(raster, kPalette));
  const std::set<std::uint32_t> allowed = {static_cast<std::uint32_t>(AnsiPen(3)),
                                           static_cast<std::uint32_t>(AnsiPen(14))};
  int yellow = 0;
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= picture.Columns(); ++column) {
      const auto& cell = screen.At(row, column);
      for (const CellColour& colour : {cell.foreground, cell.background}) {
        if (colour.kind == CellColour::Kind::Default) continue;
        EXPECT_TRUE(allowed.count(colour.value)) << row << "," << column;
      }
      yellow += Shows(cell, Pen(AnsiPen(14)));
    }
  }
  // 20 lines, each in every row of cells.
  EXPECT_EQ(yellow, 20 * picture.Rows());
}

TEST_F(PictureTest, DrawsAgainOnlyTheRowsThatChanged) {
  Picture picture = Make(GraphicsMode::Symbols, false);
  picture.Fit({160, 50});
  Raster raster = Filled(3);
  const std::string first = picture.Render(raster, kPalette);
  EXPECT_EQ(RowsDrawn(first).size(), 50u);
  EXPECT_EQ(Laid(first).Rows(), 50);
  EXPECT_EQ(picture.Render(raster, kPalette), "") << "nothing changed";
  // Raster rows 100..110 lie in rows 15 and 16 of the 50 (7 raster rows each).
  FillBox(raster, 300, 100, 20, 11, 14);
  const std::string change = picture.Render(raster, kPalette);
  EXPECT_EQ(RowsDrawn(change), (std::vector<int>{15, 16}));
  // Far apart changes are drawn apart.
  FillBox(raster, 0, 0, 10, 7, 1);
  FillBox(raster, 0, 336, 10, 7, 1);
  EXPECT_EQ(RowsDrawn(picture.Render(raster, kPalette)), (std::vector<int>{1, 49}));
  picture.Fit({160, 50});
  EXPECT_EQ(RowsDrawn(picture.Render(raster, kPalette)).size(), 50u) << "all of it after Fit";
}

TEST_F(PictureTest, PixelsAsSixelsOrKittyImages) {
  Picture sixel = Make(GraphicsMode::Sixel, false);
  sixel.Fit({80, 25, 800, 500});
  const std::string sixels = sixel.Render(Filled(14), kPalette);
  EXPECT_EQ(sixels.rfind("\x1b[1;1H\x1bP", 0), 0u) << "a DCS string from the top-left cell";
  // 64 x 24 cells of 10 x 20 pixels: 640 x 480, every pixel of the raster's width.
  EXPECT_NE(sixels.find("\"1;1;640;480"), std::string::npos);
  EXPECT_EQ(sixel.Render(Filled(14), kPalette), "");
  EXPECT_NE(sixel.Render(Filled(3), kPalette), "");

  Picture kitty = Make(GraphicsMode::Kitty, true);
  kitty.Fit({80, 25, 800, 500});
  const std::string image = kitty.Render(Filled(14), kPalette);
  // The last frame's image goes first, then the new one is sent and placed.
  EXPECT_EQ(image.rfind("\x1b_Ga=d,d=A\x1b\\\x1b[1;1H\x1b_G", 0), 0u);
  EXPECT_NE(image.find("s=640,v=480,c=64,r=24"), std::string::npos);
}

}  // namespace
