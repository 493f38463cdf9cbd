// SPDX-License-Identifier: GPL-2.0-or-later
// The board record by level, the deal's rules, and the points. The deal is checked by what it
// must show, not by dealing again: every picture twice, drawn from the game's random sequence
// and so fixed by the time of day alone, and the layout that each level's reseeds leave while
// the clock stands still (headless it stands still between two reseeds without a Delay between
// them, so every reseed of the deal restarts the same sequence).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "board/panel.h"
#include "platform/services/clock.h"
#include "platform/state/time_of_day.h"
#include "tests/board/board_test.h"
#include "tests/support/fresh_run.h"

namespace {

using board_testing::BoardTest;
using panel::Level;

// How often a deal restarts the random sequence.
enum class Reseed { BeforeEachCard, BeforeEachColumn, Once };

// Shifts that level 2 draws from the random sequence.
constexpr std::uint16_t kDrawn = 0xFFFF;

struct LevelCase {
  Level level;
  std::uint16_t moveAllowance;
  std::uint16_t pointsPerPair;
  std::uint16_t colourShift;
  std::uint16_t sizeShift;
  Reseed reseed;
};

// Names the case in a failure message.
void PrintTo(const LevelCase& c, std::ostream* out) {
  *out << "level " << c.level;
}

using Grid = std::array<std::array<panel::PictureId, panel::kRows>, panel::kColumns>;

constexpr platform::DayHundredths kSevenInTheMorning = 7 * 360'000 + 5 * 6'000 + 3 * 100 + 27;

class DealTest : public BoardTest {
 protected:
  // A new run at startTime, its board set up and dealt at level as the game does.
  Grid DealAt(platform::DayHundredths startTime, Level level, int drawsBefore = 0) {
    RestartAt(startTime);
    panel::NewBoard(5, board, level);
    for (int i = 0; i < drawsBefore; ++i) platform::Random(18);
    panel::DealCards(level, board);
    return board->grid;
  }
  void RestartAt(platform::DayHundredths startTime) {
    delete board;
    board = nullptr;
    testing_support::FreshRun(startTime);
    platform::SetGraphicsMode();
  }
};

class DealByLevel : public DealTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(DealByLevel, SetsUpTheRecordForTheLevel) {
  const LevelCase& c = GetParam();
  RestartAt(12 * 360'000 + 34 * 6'000 + 56 * 100);
  // Level 2 reseeds before each shift, both times at this reading.
  platform::Randomize();
  const std::uint16_t drawnColourShift = platform::Random(10);
  platform::Randomize();
  const std::uint16_t drawnSizeShift = platform::Random(3);
  panel::NewBoard(5, board, c.level);

  EXPECT_EQ(panel::MoveAllowance(board), c.moveAllowance);
  EXPECT_EQ(board->pointsPerPair, c.pointsPerPair);
  EXPECT_EQ(board->colourShift, c.colourShift == kDrawn ? drawnColourShift : c.colourShift);
  EXPECT_EQ(board->sizeShift, c.sizeShift == kDrawn ? drawnSizeShift : c.sizeShift);
  EXPECT_EQ(board->lineColour, 14);
  EXPECT_EQ(board->boardLeft, 200);
  EXPECT_EQ(board->boardTop, 60);
  EXPECT_EQ(board->boardWidth, 192);
  EXPECT_EQ(board->boardHeight, 150);
  EXPECT_EQ(board->cellWidth, 32);
  EXPECT_EQ(board->cellHeight, 25);
}

TEST_P(DealByLevel, DealsEveryPictureTwiceWithNoPointsYet) {
  const LevelCase& c = GetParam();
  RestartAt(kSevenInTheMorning);
  panel::NewBoard(5, board, c.level);
  board->points = 7;
  panel::DealCards(c.level, board);

  EXPECT_EQ(panel::BoardPoints(board), 0);
  std::array<int, panel::kPictureCount> cells{};
  for (std::uint16_t column = 0; column < panel::kColumns; ++column) {
    for (std::uint16_t row = 0; row < panel::kRows; ++row) {
      const panel::PictureId picture = panel::PictureAt(column, row, board);
      ASSERT_LT(picture, panel::kPictureCount);
      EXPECT_EQ(picture, board->grid[column][row]) << "column " << column << ", row " << row;
      ++cells[picture];
    }
  }
  for (int picture = 0; picture < panel::kPictureCount; ++picture) {
    EXPECT_EQ(cells[picture], 2) << "picture " << picture;
    EXPECT_EQ(board->dealtCount[picture], 2) << "picture " << picture;
  }
}

TEST_P(DealByLevel, DrawsFromTheSequenceThatTheTimeOfDaySeeds) {
  const LevelCase& c = GetParam();
  // The first card is the first number that a reseed at the deal's moment gives.
  RestartAt(kSevenInTheMorning);
  panel::NewBoard(5, board, c.level);
  platform::Randomize();
  const panel::PictureId first = platform::Random(18);
  panel::DealCards(c.level, board);
  EXPECT_EQ(panel::PictureAt(0, 0, board), first);

  // The deal reseeds by itself: what was drawn before it changes nothing, and the same time of
  // day deals the same cards again.
  const Grid dealt = DealAt(kSevenInTheMorning, c.level);
  EXPECT_EQ(DealAt(kSevenInTheMorning, c.level, 5), dealt);
  EXPECT_EQ(DealAt(kSevenInTheMorning, c.level), dealt);
  // A second later the seed differs, and so does the deal.
  EXPECT_NE(DealAt(kSevenInTheMorning + 100, c.level), dealt);
}

TEST_P(DealByLevel, LaysOutTheCardsAsItsReseedsDecide) {
  const LevelCase& c = GetParam();
  const Grid grid = DealAt(kSevenInTheMorning, c.level);
  std::array<int, panel::kPictureCount> dealt{};
  int columnsThatRestart = 0;
  for (std::uint16_t column = 0; column < panel::kColumns; ++column) {
    // A reseed before the column starts the sequence again: its first card is the deal's first
    // picture, unless that picture has been dealt twice already.
    if (c.reseed != Reseed::Once && column > 0 && dealt.at(grid[0][0]) < 2) {
      EXPECT_EQ(grid[column][0], grid[0][0]) << "column " << column;
      ++columnsThatRestart;
    }
    for (std::uint16_t row = 0; row < panel::kRows; ++row) ++dealt.at(grid[column][row]);
  }
  if (c.reseed == Reseed::BeforeEachColumn) {
    EXPECT_GT(columnsThatRestart, 0) << "this time of day shows no column that starts again";
  }
  // A reseed before each card gives each picture twice in a row: its twin lies below it.
  if (c.reseed == Reseed::BeforeEachCard) {
    for (std::uint16_t column = 0; column < panel::kColumns; ++column) {
      for (std::uint16_t row = 0; row < panel::kRows; row += 2) {
        EXPECT_EQ(grid[column][row], grid[column][row + 1])
            << "column " << column << ", rows " << row << " and " << row + 1;
      }
    }
  }
}

TEST_P(DealByLevel, EveryPairAddsTheLevelsWorth) {
  const LevelCase& c = GetParam();
  panel::NewBoard(5, board, c.level);
  panel::DealCards(c.level, board);
  for (std::uint16_t pairs = 1; pairs <= 18; ++pairs) {
    EXPECT_EQ(panel::AddPairPoints(board), pairs * c.pointsPerPair);
  }
  EXPECT_EQ(panel::BoardPoints(board), 18 * c.pointsPerPair);
}

// clang-format off
constexpr LevelCase kLevels[] = {
    // level  moves  per pair  colourShift  sizeShift  reseeds
    {0,       110,   1,        0,           0,         Reseed::BeforeEachCard},
    {1,       130,   2,        2,           1,         Reseed::BeforeEachColumn},
    {2,       150,   3,        kDrawn,      kDrawn,    Reseed::Once},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Levels, DealByLevel, ::testing::ValuesIn(kLevels),
                         [](const auto& testCase) {
                           return "Level" + std::to_string(testCase.param.level);
                         });

// Level 1 and level 2 both deal the first column from the start of one sequence; after it, level
// 1 starts the sequence again for each column, where level 2 goes on with it.
TEST_F(DealTest, Level1StartsEachColumnAgainWhereLevel2GoesOn) {
  const Grid level1 = DealAt(kSevenInTheMorning, 1);
  const Grid level2 = DealAt(kSevenInTheMorning, 2);
  EXPECT_EQ(level1[0], level2[0]);
  EXPECT_NE(level1, level2);
}

}  // namespace
