// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics screen in the terminal: a 4 : 3 frame sized to the terminal, the game's colours as
// the exact pens or the exact RGB, block symbols every font has, the game's text as text at any
// size, only the cells that changed written again, and images of pixels.
#include "platform/devices/terminal/picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/devices/terminal/sgr_colours.h"
#include "platform/services/graphics.h"
#include "platform/state/screen.h"
#include "tests/support/headless_test.h"
#include "tests/terminal/captured_screen.h"
#include "tests/terminal/decoded_image.h"

namespace {

using platform::Palette;
using platform::Raster;
using platform::Screen;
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

class PictureTest : public testing_support::HeadlessTest {
 protected:
  static Picture Make(GraphicsMode graphics, bool truecolour, bool colours256 = false,
                      bool sextants = false) {
    return Picture(TerminalLook{graphics, truecolour, colours256, sextants});
  }
};

Screen ScreenOf(const Raster& raster) {
  Screen screen;
  screen.mode = platform::DisplayMode::Graphics;
  screen.raster = raster;
  return screen;
}

Raster Filled(std::uint8_t colour) {
  Raster raster;
  raster.fill(colour);
  return raster;
}

void FillBox(Raster& raster, int left, int top, int width, int height, std::uint8_t colour) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) raster[y * platform::kScreenWidth + x] = colour;
  }
}

// The game's own background: rings around (250, 150) over the whole screen, in several colours.
void DrawRings() {
  platform::SetGraphicsMode();
  for (std::uint16_t r = 2; r < 500; r += 3) platform::DrawCircle(250, 150, r, 100 + r % 7);
}

// Where a text appears in a screen: its row and column, or (0, 0).
std::pair<int, int> Find(const CapturedScreen& screen, const std::string& text, int columns) {
  for (int row = 1; row <= screen.Rows(); ++row) {
    const std::string line = screen.Text(row, 1, columns);
    const std::size_t at = line.find(text);
    if (at != std::string::npos) {
      int column = 1;
      for (std::size_t i = 0; i < at; ++i) column += (line[i] & 0xC0) != 0x80;
      return {row, column};
    }
  }
  return {0, 0};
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

TEST_F(PictureTest, SixteenColoursAreTheirExactPensBrownThe256CubesWhereTheTerminalHasIt) {
  for (const bool colours256 : {false, true}) {
    Picture picture = Make(GraphicsMode::Symbols, false, colours256);
    picture.Fit({160, 50});
    const CapturedScreen screen =
        CapturedScreen::FromOutput(picture.Render(ScreenOf(Bands()), kPalette), 160, 50);
    for (int colour = 0; colour < 16; ++colour) {
      // The cells in the middle of the band: 40 of 640 pixels make 8 of 133 cells.
      const int middle = (colour * 40 + 20) * picture.Columns() / platform::kScreenWidth + 1;
      const CellColour pen =
          colour == 6 && colours256 ? Pen(130) : Pen(AnsiPen(static_cast<std::uint8_t>(colour)));
      for (const int column : {middle - 2, middle, middle + 2}) {
        for (const int row : {1, 25, 50}) {
          EXPECT_EQ(Shown(screen.At(row, column)), pen)
              << "colour " << colour << " at " << row << "," << column << " 256: " << colours256;
        }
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
    const CapturedScreen screen =
        CapturedScreen::FromOutput(picture.Render(ScreenOf(Filled(colour)), palette), 40, 12);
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
  const CapturedScreen screen =
      CapturedScreen::FromOutput(picture.Render(ScreenOf(raster), kPalette), 160, 50);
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

TEST_F(PictureTest, BlockElementsUnlessSextantsAreAskedFor) {
  DrawRings();
  for (const bool sextants : {false, true}) {
    Picture picture = Make(GraphicsMode::Symbols, false, false, sextants);
    picture.Fit({160, 50});
    const CapturedScreen screen =
        CapturedScreen::FromOutput(picture.Render(platform::TheScreen(), kPalette), 160, 50);
    int blocks = 0;
    int sextantCells = 0;
    int others = 0;
    for (int row = 1; row <= 50; ++row) {
      for (int column = 1; column <= 160; ++column) {
        const char32_t ch = screen.At(row, column).ch;
        if (ch == U' ') continue;
        if (ch >= 0x2580 && ch <= 0x259F) {
          ++blocks;
        } else if (ch >= 0x1FB00 && ch <= 0x1FB3B) {
          ++sextantCells;
        } else {
          ++others;
        }
      }
    }
    EXPECT_GT(blocks + sextantCells, 1000) << sextants;
    EXPECT_EQ(others, 0) << sextants;
    EXPECT_EQ(sextantCells > 0, sextants);
  }
}

TEST_F(PictureTest, TheGamesTextIsTextAtEverySize) {
  DrawRings();
  platform::DrawBox(22, 42, 128, 108, 0, true);
  platform::SetTextColour(14);
  platform::SetTextPosition(5, 4);
  platform::WriteText(" PUNTOS: 0");
  platform::SetTextPosition(7, 54);
  platform::WriteText("- -MOVIMIENTOS:      - -");
  platform::SetTextPosition(7, 71);
  platform::WriteText("130");
  // Text that a box then covered in part is a picture again where it is covered.
  platform::SetTextColour(9);
  platform::SetTextPosition(17, 30);
  platform::WriteText("      PUNTUACIONES MAXIMAS ");
  platform::DrawBox(300, 224, 400, 240, 5, true);
  struct Case {
    int columns;
    int rows;
  };
  for (const Case c : {Case{160, 50}, Case{80, 25}, Case{120, 40}, Case{320, 90}}) {
    Picture picture = Make(GraphicsMode::Symbols, false);
    picture.Fit({c.columns, c.rows});
    const CapturedScreen screen = CapturedScreen::FromOutput(
        picture.Render(platform::TheScreen(), kPalette), c.columns, c.rows);
    const std::string size = std::to_string(c.columns) + " x " + std::to_string(c.rows);
    const auto [row, column] = Find(screen, "PUNTOS: 0", c.columns);
    ASSERT_GT(row, 0) << size;
    // At the cells that the raster's text row 5 lies under, from the first that its column 4
    // (the caption's blank) covers.
    EXPECT_EQ(row, (4 * 14 + 7) * picture.Rows() / 350 + 1) << size;
    EXPECT_NEAR(column, 3 * 8 * picture.Columns() / 640 + 2, 1) << size;
    EXPECT_EQ(screen.At(row, column).foreground, Pen(AnsiPen(14))) << size;
    EXPECT_EQ(screen.At(row, column).background, Pen(0)) << size;
    EXPECT_GT(Find(screen, "- -MOVIMIENTOS:  130 - -", c.columns).first, 0) << size;
    // The box begins in the title's "N" at x 300.
    EXPECT_GT(Find(screen, "      PU", c.columns).first, 0) << size;
    EXPECT_EQ(Find(screen, "      PUN", c.columns).first, 0) << size;
  }
}

TEST_F(PictureTest, TextStaysInAnImageUnlessItsGlyphsAreTooSmallToRead) {
  DrawRings();
  platform::SetTextColour(14);
  platform::SetTextPosition(5, 4);
  platform::WriteText(" PUNTOS: 0");
  struct Case {
    GraphicsMode graphics;
    TerminalSize size;
    bool overlaid;
  };
  const Case cases[] = {
      // 141 x 49 cells of 6 x 13 pixels: an image 846 pixels wide.
      {GraphicsMode::Sixel, {160, 50, 960, 650}, false},
      // 80 x 25 of the same cells: 416 pixels wide, glyphs 5 pixels wide.
      {GraphicsMode::Sixel, {80, 25, 480, 325}, true},
      {GraphicsMode::Kitty, {80, 25, 480, 325}, true},
  };
  for (const Case& c : cases) {
    Picture picture = Make(c.graphics, true);
    picture.Fit(c.size);
    const CapturedScreen screen = CapturedScreen::FromOutput(
        picture.Render(platform::TheScreen(), kPalette), c.size.columns, c.size.rows);
    EXPECT_EQ(Find(screen, "PUNTOS: 0", c.size.columns).first > 0, c.overlaid)
        << c.size.columns << " x " << c.size.rows;
  }
}

TEST_F(PictureTest, WritesAgainOnlyTheCellsThatChanged) {
  Picture picture = Make(GraphicsMode::Symbols, false);
  picture.Fit({160, 50});
  Screen screen = ScreenOf(Filled(3));
  const CapturedScreen first =
      CapturedScreen::FromOutput(picture.Render(screen, kPalette), 160, 50);
  EXPECT_EQ(Shown(first.At(50, 133)), Pen(AnsiPen(3)));
  EXPECT_EQ(picture.Render(screen, kPalette), "") << "nothing changed";
  // A card's worth: 32 x 25 pixels from (300, 100) lie under about 7 x 4 cells.
  FillBox(screen.raster, 300, 100, 32, 25, 14);
  const CapturedScreen change =
      CapturedScreen::FromOutput(picture.Render(screen, kPalette), 160, 50);
  int written = 0;
  for (int row = 1; row <= 50; ++row) {
    for (int column = 1; column <= 160; ++column) {
      const bool drawn = change.At(row, column).background.kind != CellColour::Kind::Default;
      written += drawn;
      if (drawn) {
        EXPECT_TRUE(row >= 15 && row <= 19 && column >= 62 && column <= 70) << row << "," << column;
      }
    }
  }
  EXPECT_GE(written, 7 * 3);
  picture.Fit({160, 50});
  const CapturedScreen again =
      CapturedScreen::FromOutput(picture.Render(screen, kPalette), 160, 50);
  EXPECT_EQ(Shown(again.At(1, 1)), Pen(AnsiPen(3))) << "all of it after Fit";
}

TEST_F(PictureTest, PixelsAsSixelsOrKittyImagesOfTheRasterItself) {
  DrawRings();
  Raster raster = platform::TheScreen().raster;
  struct Case {
    GraphicsMode graphics;
    TerminalSize size;
    int width;
    int height;
  };
  const Case cases[] = {
      // 64 x 24 cells of 10 x 20 pixels: 640 x 480.
      {GraphicsMode::Sixel, {80, 25, 800, 500}, 640, 480},
      // xterm's default font: 141 x 49 cells of 6 x 13 pixels.
      {GraphicsMode::Sixel, {160, 50, 960, 650}, 846, 637},
      {GraphicsMode::Sixel, {160, 50, 1280, 800}, 1040, 784},
      {GraphicsMode::Kitty, {80, 25, 800, 500}, 640, 480},
      {GraphicsMode::Kitty, {160, 50, 960, 650}, 846, 637},
  };
  for (const Case& c : cases) {
    Picture picture = Make(c.graphics, true);
    picture.Fit(c.size);
    const std::string output = picture.Render(platform::TheScreen(), kPalette);
    const std::string what =
        std::to_string(c.size.widthPx) + " x " + std::to_string(c.size.heightPx);
    EXPECT_EQ(output.find("\x1b[1;1H"), 0u) << what;
    const auto image = c.graphics == GraphicsMode::Sixel ? terminal_testing::LastSixelImage(output)
                                                         : terminal_testing::LastKittyImage(output);
    ASSERT_TRUE(image) << what;
    ASSERT_EQ(image->width, c.width) << what;
    ASSERT_EQ(image->height, c.height) << what;
    // Sixel colours are in percent: 0xAA comes back as 0xAB.
    const auto near = [](std::uint32_t shown, const platform::Rgb& rgb) {
      return std::abs(static_cast<int>(shown >> 16) - rgb.red) <= 2 &&
             std::abs(static_cast<int>(shown >> 8 & 0xFF) - rgb.green) <= 2 &&
             std::abs(static_cast<int>(shown & 0xFF) - rgb.blue) <= 2;
    };
    int same = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        same +=
            near(image->At(x, y),
                 kPalette[raster[y * platform::kScreenHeight / c.height * platform::kScreenWidth +
                                 x * platform::kScreenWidth / c.width]]);
      }
    }
    EXPECT_EQ(same, c.width * c.height)
        << what << (c.graphics == GraphicsMode::Sixel ? " sixel" : " kitty");
    EXPECT_EQ(picture.Render(platform::TheScreen(), kPalette), "") << "nothing changed";
  }
}

}  // namespace
