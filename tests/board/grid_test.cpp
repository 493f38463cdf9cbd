// SPDX-License-Identifier: GPL-2.0-or-later
// The empty grid drawn line by line to its tones, then the frame, and the 36 card backs of the
// deal: which pixels turn yellow and cyan, and what the speaker and the clock do meanwhile.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "board/panel.h"
#include "tests/board/board_test.h"

namespace {

using board_testing::BoardTest;
using Tones = std::vector<std::pair<std::int64_t, std::uint16_t>>;

constexpr int kLeft = 200, kRight = 392, kTop = 60, kBottom = 210;

bool OnVerticalLine(int x) {
  return x >= kLeft && x <= kRight && (x - kLeft) % 32 == 0;
}
bool OnHorizontalLine(int y) {
  return y >= kTop && y <= kBottom && (y - kTop) % 25 == 0;
}

class GridTest : public BoardTest {
 protected:
  // Every pixel of the board's rectangle: yellow on the lines wanted, inside colour elsewhere.
  static void ExpectBoard(bool innerLines, std::uint8_t inside) {
    int wrong = 0;
    for (int y = kTop; y <= kBottom; ++y) {
      for (int x = kLeft; x <= kRight; ++x) {
        const bool frame = x == kLeft || x == kRight || y == kTop || y == kBottom;
        const bool line = frame || (innerLines && (OnVerticalLine(x) || OnHorizontalLine(y)));
        const std::uint8_t expected = line ? 14 : inside;
        if (Pixel(x, y) != expected && wrong++ < 5) {
          ADD_FAILURE() << "(" << x << ", " << y << ") is " << int{Pixel(x, y)} << ", not "
                        << int{expected};
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels of the wrong colour";
  }

  // Nothing was drawn just outside the frame.
  static void ExpectNothingAround() {
    for (int x = kLeft - 1; x <= kRight + 1; ++x) {
      EXPECT_EQ(Pixel(x, kTop - 1), 0) << x;
      EXPECT_EQ(Pixel(x, kBottom + 1), 0) << x;
    }
    for (int y = kTop - 1; y <= kBottom + 1; ++y) {
      EXPECT_EQ(Pixel(kLeft - 1, y), 0) << y;
      EXPECT_EQ(Pixel(kRight + 1, y), 0) << y;
    }
  }
};

TEST_F(GridTest, GridComesLineByLineToItsTonesAndTheBacksRowByRow) {
  panel::NewBoard(5, board, 0);

  // A 150 ms beep then 30 ms for each vertical line, a beep then 10 ms for each horizontal one.
  Tones expected;
  for (std::int64_t k = 0; k < 5; ++k) {
    expected.emplace_back(180 * k, 100);
    expected.emplace_back(180 * k + 150, 0);
  }
  for (std::int64_t k = 0; k < 5; ++k) {
    expected.emplace_back(900 + 160 * k, 120);
    expected.emplace_back(900 + 160 * k + 150, 0);
  }
  EXPECT_EQ(SoundLog(), expected);
  EXPECT_EQ(NowMs(), 1700);
  ExpectBoard(true, 0);
  ExpectNothingAround();

  panel::DealCards(0, board);
  EXPECT_EQ(SoundLog(), expected) << "the deal is silent";
  EXPECT_EQ(NowMs(), 1700 + 600);
  ExpectBoard(true, 3);
  ExpectNothingAround();
}

TEST_F(GridTest, WithoutInnerLinesOnlyTheFrameIsDrawnSilently) {
  panel::NewBoard(0, board, 0);
  EXPECT_TRUE(SoundLog().empty());
  EXPECT_EQ(NowMs(), 0);
  ExpectBoard(false, 0);
  ExpectNothingAround();
}

TEST_F(GridTest, GridIsDrawnOverWhatTheScreenShows) {
  platform::DrawBox(0, 0, 639, 349, 4, true);
  panel::NewBoard(5, board, 0);
  EXPECT_EQ(Pixel(232, 100), 14);
  EXPECT_EQ(Pixel(216, 72), 4) << "nothing is erased first";
  panel::DealCards(0, board);
  EXPECT_EQ(Pixel(216, 72), 3);
  EXPECT_EQ(Pixel(199, 100), 4);
}

}  // namespace
