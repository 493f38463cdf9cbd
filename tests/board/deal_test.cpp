// The board record by level, the deal with its reseeding and its invariants, and the points.
// Headless the clock stands still between two reseeds without a Delay between them, so every
// reseed of the deal restarts the same sequence.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "board/panel.h"
#include "platform/services/clock.h"
#include "platform/state/time_of_day.h"
#include "tests/board/board_test.h"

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

using Grid = std::array<std::array<panel::PictureId, 6>, 6>;

// What Random(18) gives after a Randomize at the clock's present reading.
std::vector<std::uint16_t> SequenceFromHere() {
  platform::Randomize();
  std::vector<std::uint16_t> sequence(5000);
  for (std::uint16_t& number : sequence) number = platform::Random(18);
  return sequence;
}

// The deal that sequence gives: column by column, each card the next number of the sequence
// whose picture has not been dealt twice, the sequence starting again at each reseed.
Grid DealFrom(const std::vector<std::uint16_t>& sequence, Reseed reseed) {
  Grid grid{};
  std::array<int, 18> dealt{};
  std::size_t next = 0;
  for (auto& column : grid) {
    if (reseed == Reseed::BeforeEachColumn) next = 0;
    for (panel::PictureId& card : column) {
      if (reseed == Reseed::BeforeEachCard) next = 0;
      while (dealt.at(sequence.at(next)) == 2) ++next;
      card = sequence.at(next++);
      ++dealt.at(card);
    }
  }
  return grid;
}

class DealByLevel : public BoardTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(DealByLevel, SetsUpTheRecordForTheLevel) {
  const LevelCase& c = GetParam();
  platform::SetStartTimeOfDay(12 * 360'000 + 34 * 6'000 + 56 * 100);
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

TEST_P(DealByLevel, DealsEveryPictureTwiceAsTheReseedsDecide) {
  const LevelCase& c = GetParam();
  platform::SetStartTimeOfDay(7 * 360'000 + 5 * 6'000 + 3 * 100 + 27);
  panel::NewBoard(5, board, c.level);

  board->points = 7;
  // Nothing waits between here and the deal, so its reseeds find the clock where this one did.
  const Grid expected = DealFrom(SequenceFromHere(), c.reseed);
  panel::DealCards(c.level, board);

  EXPECT_EQ(panel::BoardPoints(board), 0);
  std::array<int, 18> cells{};
  for (std::uint16_t column = 0; column < 6; ++column) {
    for (std::uint16_t row = 0; row < 6; ++row) {
      const panel::PictureId picture = panel::PictureAt(column, row, board);
      ASSERT_LT(picture, 18);
      ++cells[picture];
      EXPECT_EQ(picture, expected[column][row]) << "column " << column << ", row " << row;
    }
  }
  for (int picture = 0; picture < 18; ++picture) {
    EXPECT_EQ(cells[picture], 2) << "picture " << picture;
    EXPECT_EQ(board->dealtCount[picture], 2) << "picture " << picture;
  }
  if (c.reseed == Reseed::BeforeEachCard) {
    for (std::uint16_t column = 0; column < 6; ++column) {
      for (std::uint16_t row = 0; row < 6; row += 2) {
        EXPECT_EQ(panel::PictureAt(column, row, board), panel::PictureAt(column, row + 1, board))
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

}  // namespace
