// SPDX-License-Identifier: GPL-2.0-or-later
// The card pictures under the board's shifts: colours and radii as the shifts make them, which
// disc covers which, colours above 15 showing their low four bits, and a shape in the line
// colour that the card back's fill goes round.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "board/panel.h"
#include "tests/board/board_test.h"

namespace {

using board_testing::BoardTest;

// A pixel relative to the picture's centre and the colour it must show.
struct Probe {
  int dx, dy;
  std::uint8_t colour;
};

// One picture turned up under one pair of shifts; what names the case in the failure trace.
struct PictureCase {
  const char* what;
  std::uint16_t colourShift, sizeShift;
  panel::PictureId picture;
  // Neighbouring probes pin an edge: 12 at (6, -4) and 0 at (7, -4) mean a disc centred on (0, -4)
  // reaches exactly 6 pixels sideways.
  std::vector<Probe> probes;
};

class PictureTest : public BoardTest {
 protected:
  static constexpr std::uint16_t kColumn = 2, kRow = 2;
  // For cell (2, 2) the centre is (264 + 15, 110 + 12) = (279, 122).
  static int Cx() { return X0(kColumn) + 15; }
  static int Cy() { return Y0(kRow) + 12; }

  void SetUp() override {
    BoardTest::SetUp();
    // Level 2 draws its shifts at random, so no test here may rely on them; TurnUp below sets both
    // before it draws.
    panel::NewBoard(5, board, 2);
    panel::DealCards(2, board);
  }
  // The shifts and the grid entry must be written first, because the face is drawn from them. The
  // grid then no longer holds every picture twice, which these tests don't depend on.
  void TurnUp(panel::PictureId picture, std::uint16_t colourShift, std::uint16_t sizeShift) {
    board->colourShift = colourShift;
    board->sizeShift = sizeShift;
    board->grid[kColumn][kRow] = picture;
    panel::TurnUp(kColumn, kRow, board);
  }
  static void ExpectProbes(const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
      EXPECT_EQ(Pixel(Cx() + p.dx, Cy() + p.dy), p.colour)
          << "at (cx " << p.dx << ", cy " << p.dy << ")";
    }
  }
};

// Colours move either way with colourShift: picture 0 goes from 10, 8, 11 at shift 0 to 12, 10, 9
// at shift 2. Where discs overlap the last one drawn shows, as at (0, 4), which lies within both
// lower discs.
TEST_F(PictureTest, ShapesTakeTheShiftsInDrawingOrder) {
  // clang-format off
  const PictureCase cases[] = {
      {"level 1: three discs of radius 6 (4 up and down) in 12, 10 and 9, the last in front",
       2, 1, 0, {{0, -4, 12}, {-6, -4, 12}, {6, -4, 12}, {-7, -4, 0}, {7, -4, 0},
                 {0, -8, 12}, {0, -9, 0}, {0, 0, 12},
                 {-5, 4, 10}, {-11, 4, 10}, {-12, 4, 0}, {-5, 8, 10}, {-5, 9, 0},
                 {5, 4, 9}, {11, 4, 9}, {12, 4, 0}, {0, 4, 9}}},
      {"level 0: the same discs with radius 5 in 10, 8 and 11",
       0, 0, 0, {{0, -4, 10}, {5, -4, 10}, {6, -4, 0}, {-5, 4, 8}, {5, 4, 11}, {0, 4, 11}}},
      {"level 1: picture 13's second disc, colour 17, shows blue with radius 5",
       2, 1, 13, {{4, -4, 12}, {-4, 4, 1}, {-9, 4, 1}, {-10, 4, 0}, {-4, 7, 1}, {-4, 8, 0}}},
      {"level 0: picture 13's second disc, colour 19, shows cyan",
       0, 0, 13, {{4, -4, 10}, {-4, 4, 3}, {-10, 4, 3}, {-11, 4, 0}}},
      {"level 1: a ring of radius 9 in 5, black inside, round a dot in 4",
       2, 1, 5, {{9, 0, 5}, {-9, 0, 5}, {0, -9, 5}, {0, 9, 5}, {10, 0, 0}, {8, 0, 0},
                 {0, 8, 0}, {0, 0, 4}, {4, 0, 4}, {5, 0, 0}}},
      {"level 0: picture 1 is drawn without aspect correction",
       0, 0, 1, {{8, 0, 12}, {9, 0, 0}, {0, 8, 12}, {0, 9, 0}}},
      {"level 0: picture 3 is drawn round, 6 up and down",
       0, 0, 3, {{9, 0, 13}, {10, 0, 0}, {0, 6, 13}, {0, 7, 0}, {0, 0, 3}, {5, 0, 3}, {6, 0, 13}}},
  };
  // clang-format on
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one cell, so a 0 probe also shows that the face before it was cleared: (6,
    // -4) is 12 in the first case and must be 0 in the second.
    TurnUp(c.picture, c.colourShift, c.sizeShift);
    ExpectProbes(c.probes);
  }
}

// At shift 6 picture 0's top disc gets 10 + 6 = 16, whose low four bits are 0, so it is black on
// black; the others get 8 + 6 = 14 and 11 - 6 = 5.
TEST_F(PictureTest, ColourSixteenShowsBlackAndLosesTheDisc) {
  // clang-format off
  const PictureCase cases[] = {
      {"picture 0 loses its top disc",          6, 0,  0, {{0, -4, 0}, {-5, 4, 14}, {5, 4, 5}}},
      {"picture 13 loses its upper right disc", 6, 0, 13, {{4, -4, 0}, {-4, 4, 13}}},
      {"picture 16 loses its lower left disc",  6, 0, 16, {{4, -4, 10}, {-4, -4, 11}, {-4, 4, 0},
                                                           {4, 4, 1}}},
      {"picture 17 loses its top disc",         6, 0, 17, {{0, -4, 0}, {-5, 4, 15}, {5, 4, 7}}},
  };
  // clang-format on
  for (const std::uint16_t sizeShift : {0, 2}) {
    for (const PictureCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", sizeShift " << sizeShift);
      // The loop's sizeShift replaces the one in the case. The same probes serve both sizes
      // because they sit at disc centres, not at edges.
      TurnUp(c.picture, c.colourShift, sizeShift);
      ExpectProbes(c.probes);
    }
  }
}

TEST_F(PictureTest, AShapeInTheLineColourSurvivesTheBackAndBoundsItsFill) {
  // colourShift 6 makes picture 4 a yellow disc (8 + 6) round a magenta one (11 - 6).
  TurnUp(4, 6, 0);
  ExpectProbes({{0, 0, 5}, {4, 0, 5}, {5, 0, 14}, {6, 0, 14}, {7, 0, 0}});
  panel::TurnDown(kColumn, kRow, board);
  // The fill stops at colour 14, which the disc shares with the cell's lines, so the magenta
  // inside stays 5 while the black just outside, 7 pixels from the centre on each side, turns 3.
  ExpectProbes({{0, 0, 5},
                {4, 0, 5},
                {0, -4, 5},
                {5, 0, 14},
                {6, 0, 14},
                {0, 6, 14},
                {7, 0, 3},
                {-7, 0, 3},
                {0, 7, 3},
                {0, -7, 3}});
  EXPECT_EQ(Pixel(X0(kColumn) + 3, Y0(kRow) + 3), 3);
}

}  // namespace
