// SPDX-License-Identifier: GPL-2.0-or-later
// The status panel: which lines of its overlapping frames stay visible, the black inside, the
// captions and numbers in their cells, and the moves line that never leaves a stale digit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/services/graphics.h"
#include "platform/state/screen.h"
#include "score/marcador.h"
#include "tests/score/text_cells.h"
#include "tests/support/headless_test.h"

namespace {

using marcador::DrawStatusPanel;
using marcador::ShowMoves;
using marcador::ShowScore;
using score_testing::CellsShow;

constexpr int kYellow = 14;
constexpr int kWhite = 15;

class StatusPanelTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    platform::SetGraphicsMode();
  }
};

TEST_F(StatusPanelTest, FramesShowWhereTheyOverlapAndTheInsideIsErased) {
  // Something under the panel, as the intro's rings leave there, that the panel must cover.
  platform::DrawBox(0, 0, 200, 150, 6, true);
  DrawStatusPanel(12, 2, 11, kYellow);

  struct Line {
    const char* what;
    int x1, y1, x2, y2;
    int colour;
  };
  const Line lines[] = {
      {"outer left", 20, 40, 20, 110, 12},
      {"outer top", 20, 40, 120, 40, 12},
      {"outer bottom", 20, 110, 120, 110, 12},
      {"second top", 21, 41, 128, 41, 2},
      {"second left", 21, 41, 21, 108, 2},
      {"third right", 129, 42, 129, 109, 11},
      {"third bottom", 22, 109, 129, 109, 11},
      {"outer right, covered", 120, 42, 120, 108, 0},
      {"second right, covered", 128, 42, 128, 108, 0},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(line.what);
    for (int x = line.x1; x <= line.x2; ++x) {
      for (int y = line.y1; y <= line.y2; ++y)
        ASSERT_EQ(Pixel(x, y), line.colour) << x << ", " << y;
    }
  }
  // The black inside, away from the captions' glyphs: between the two caption rows and below.
  for (int x = 22; x <= 128; ++x) {
    for (int y : {42, 55, 70, 83, 98, 108}) ASSERT_EQ(Pixel(x, y), 0) << x << ", " << y;
  }
  // Outside the panel what was there stays.
  EXPECT_EQ(Pixel(19, 60), 6);
  EXPECT_EQ(Pixel(130, 60), 6);
  EXPECT_EQ(Pixel(60, 111), 6);
  EXPECT_EQ(Pixel(125, 40), 6);  // right of the outer top line, above the second's
}

TEST_F(StatusPanelTest, CaptionsInTheTextColourAndColourZeroSetToRedTwo) {
  DrawStatusPanel(12, 2, 11, kYellow);
  EXPECT_TRUE(CellsShow(5, 4, " PUNTOS: ", kYellow));
  EXPECT_TRUE(CellsShow(7, 4, " NIVEL : ", kYellow));
  EXPECT_EQ(platform::TheScreen().backgroundRgb, 2u);
}

TEST_F(StatusPanelTest, ScoreAndLevelFromColumnThirteenInThePanelsTextColour) {
  DrawStatusPanel(12, 2, 11, kYellow);
  ShowScore(0, 2);
  EXPECT_TRUE(CellsShow(5, 4, " PUNTOS: 0 ", kYellow));
  EXPECT_TRUE(CellsShow(7, 4, " NIVEL : 2 ", kYellow));
  // Points that grow show all their digits from column 13, nothing in front of them.
  for (std::uint16_t points : {9, 10, 100, 65535}) {
    SCOPED_TRACE(points);
    ShowScore(points, 1);
    EXPECT_TRUE(CellsShow(5, 12, " " + std::to_string(points), kYellow));
    EXPECT_TRUE(CellsShow(7, 12, " 1 ", kYellow));
  }
}

TEST_F(StatusPanelTest, BeforeThePanelTheNumbersAreInTheDefaultColourWithoutABox) {
  ShowScore(7, 1);
  EXPECT_TRUE(CellsShow(5, 13, "7", kWhite));
  EXPECT_TRUE(CellsShow(7, 13, "1", kWhite));
  EXPECT_EQ(Pixel(20, 40), 0);
}

TEST_F(StatusPanelTest, MovesLineShowsEachCountWithNothingLeftOfTheOneBefore) {
  DrawStatusPanel(12, 2, 11, kYellow);
  struct Case {
    std::uint16_t moves;
    const char* line;  // columns 54..77, and 78 for a five-digit count
  };
  // Shown in this order, each over the one before.
  const Case cases[] = {
      {110, "- -MOVIMIENTOS:  110 - - "},  {100, "- -MOVIMIENTOS:  100 - - "},
      {99, "- -MOVIMIENTOS:  99  - - "},   {10, "- -MOVIMIENTOS:  10  - - "},
      {9, "- -MOVIMIENTOS:  9   - - "},    {0, "- -MOVIMIENTOS:  0   - - "},
      {9999, "- -MOVIMIENTOS:  9999- - "}, {65535, "- -MOVIMIENTOS:  65535 - "},
      {1, "- -MOVIMIENTOS:  1   - - "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    ShowMoves(c.moves);
    EXPECT_TRUE(CellsShow(7, 54, c.line, kYellow));
  }
}

TEST_F(StatusPanelTest, EveryCountFrom999DownReadsCorrectly) {
  DrawStatusPanel(12, 2, 11, kYellow);
  for (int moves = 999; moves >= 0; --moves) {
    ShowMoves(static_cast<std::uint16_t>(moves));
    std::string shown = std::to_string(moves);
    shown.resize(4, ' ');
    ASSERT_TRUE(CellsShow(7, 69, "  " + shown + "- -", kYellow)) << moves;
  }
}

}  // namespace
