// SPDX-License-Identifier: GPL-2.0-or-later
// One cell at a time: the cursor's rectangle and its black trace, the card back that covers it,
// the face that clears it, and where the pen stands for the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "board/panel.h"
#include "platform/services/comforts.h"
#include "tests/board/board_test.h"

namespace {

using board_testing::BoardTest;

class CellTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    panel::NewBoard(5, board, 0);
    panel::DealCards(0, board);
  }

  // The inside of a cell: its outermost ring of pixels (where the cursor goes) in ring, the
  // rest in middle, or any colour for middle when it is kAnyColour. Its lines stay yellow.
  static constexpr int kAnyColour = -1;
  static void ExpectCell(int column, int row, int ring, int middle) {
    const int x0 = X0(column), y0 = Y0(row);
    int wrong = 0;
    for (int y = y0; y <= y0 + 25; ++y) {
      for (int x = x0; x <= x0 + 32; ++x) {
        const bool line = x == x0 || x == x0 + 32 || y == y0 || y == y0 + 25;
        const bool onRing = x == x0 + 1 || x == x0 + 31 || y == y0 + 1 || y == y0 + 24;
        const int expected = line ? 14 : onRing ? ring : middle;
        if (expected != kAnyColour && Pixel(x, y) != expected && wrong++ < 5) {
          ADD_FAILURE() << "(" << x << ", " << y << ") is " << int{Pixel(x, y)} << ", not "
                        << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels of the wrong colour in cell (" << column << ", " << row << ")";
  }
};

TEST_F(CellTest, CursorLeavesABlackTraceThatTheBackCovers) {
  panel::DrawCursor(2, 3, board);
  ExpectCell(2, 3, 10, 3);
  panel::EraseCursor(2, 3, board);
  ExpectCell(2, 3, 0, 3);
  panel::TurnDown(2, 3, board);
  ExpectCell(2, 3, 3, 3);
  // The neighbours kept their backs throughout.
  ExpectCell(1, 3, 3, 3);
  ExpectCell(3, 3, 3, 3);
  ExpectCell(2, 2, 3, 3);
  ExpectCell(2, 4, 3, 3);
}

TEST_F(CellTest, CursorOnAFaceDrawsOverThePictureEdgeAndNotTheLines) {
  panel::TurnUp(5, 0, board);
  panel::DrawCursor(5, 0, board);
  ExpectCell(5, 0, 10, kAnyColour);
  panel::EraseCursor(5, 0, board);
  ExpectCell(5, 0, 0, kAnyColour);
}

TEST_F(CellTest, TurnUpClearsTheCursorOfItsOwnCell) {
  panel::DrawCursor(4, 1, board);
  panel::TurnUp(4, 1, board);
  ExpectCell(4, 1, 0, kAnyColour);
  EXPECT_EQ(Pixel(X0(4) + 3, Y0(1) + 3), 0) << "the face is black where the fill starts";
  ExpectCell(3, 1, 3, 3);
  ExpectCell(5, 1, 3, 3);
}

TEST_F(CellTest, PenGoesToThePictureCentreOfTheCell) {
  struct Case {
    std::uint16_t column, row;
    std::uint16_t penX, penY;
  };
  for (const Case& c : {Case{0, 0, 215, 72}, Case{5, 5, 375, 197}, Case{3, 2, 311, 122}}) {
    SCOPED_TRACE(testing::Message() << "cell (" << c.column << ", " << c.row << ")");
    // Picture 1 is one light red disc of radius 8 about the centre, at level 0.
    board->grid[c.column][c.row] = 1;
    panel::TurnUp(c.column, c.row, board);
    EXPECT_EQ(board->penX, c.penX);
    EXPECT_EQ(board->penY, c.penY);
    EXPECT_EQ(Pixel(c.penX, c.penY), 12);
    EXPECT_EQ(Pixel(c.penX - 8, c.penY), 12);
    EXPECT_EQ(Pixel(c.penX + 8, c.penY), 12);
    EXPECT_EQ(Pixel(c.penX, c.penY - 8), 12);
    EXPECT_EQ(Pixel(c.penX, c.penY + 8), 12);
    EXPECT_EQ(Pixel(c.penX - 9, c.penY), 0);
    EXPECT_EQ(Pixel(c.penX + 9, c.penY), 0);
    EXPECT_EQ(Pixel(c.penX, c.penY - 9), 0);
    EXPECT_EQ(Pixel(c.penX, c.penY + 9), 0);
  }
}

TEST_F(CellTest, DrawPictureMovesThePenFromWhereverItStands) {
  board->penX = 197;
  board->penY = 57;
  panel::DrawPicture(1, board);
  EXPECT_EQ(board->penX, 215);
  EXPECT_EQ(board->penY, 72);
  panel::DrawPicture(1, board);
  EXPECT_EQ(board->penX, 233);
  EXPECT_EQ(board->penY, 87);
}

TEST_F(CellTest, TurningAFaceUpAgainDrawsTheSamePicture) {
  const auto cell = [] {
    std::vector<std::uint8_t> pixels;
    for (int y = Y0(2); y <= Y0(2) + 25; ++y) {
      for (int x = X0(2); x <= X0(2) + 32; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  };
  panel::TurnUp(2, 2, board);
  const std::vector<std::uint8_t> face = cell();
  panel::TurnUp(2, 2, board);
  EXPECT_EQ(cell(), face);
  EXPECT_EQ(board->penX, X0(2) + 15) << "the pen is set anew, not moved on";
  EXPECT_EQ(board->penY, Y0(2) + 12);
}

// --- The bold cursor, for a player who asked for it

class BoldCursorTest : public CellTest {
 protected:
  void SetUp() override {
    CellTest::SetUp();
    platform::Comforts comforts;
    comforts.boldCursor = true;
    platform::SetComforts(comforts);
  }

  static std::vector<std::uint8_t> CellPixels(int column, int row) {
    std::vector<std::uint8_t> pixels;
    for (int y = Y0(row); y <= Y0(row) + 25; ++y) {
      for (int x = X0(column); x <= X0(column) + 32; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  }
  // The two outermost rings of pixels inside the cell's lines all of colour.
  static int RingPixelsNotOf(int column, int row, int colour) {
    int wrong = 0;
    const int x0 = X0(column), y0 = Y0(row);
    for (int y = y0 + 1; y <= y0 + 24; ++y) {
      for (int x = x0 + 1; x <= x0 + 31; ++x) {
        const bool ring = x <= x0 + 2 || x >= x0 + 30 || y <= y0 + 2 || y >= y0 + 23;
        wrong += ring && Pixel(x, y) != colour;
      }
    }
    return wrong;
  }
};

TEST_F(BoldCursorTest, TwoWhiteRingsOnABackLeaveATwoPixelTraceThatTheBackCovers) {
  const std::vector<std::uint8_t> back = CellPixels(2, 3);
  panel::DrawCursor(2, 3, board);
  EXPECT_EQ(RingPixelsNotOf(2, 3, 15), 0);
  panel::EraseCursor(2, 3, board);
  EXPECT_EQ(RingPixelsNotOf(2, 3, 0), 0);
  panel::TurnDown(2, 3, board);
  EXPECT_EQ(CellPixels(2, 3), back);
  // Drawn on the cell the card is turned on, the face covers it as it covers the thin one.
  panel::DrawCursor(2, 3, board);
  panel::TurnUp(2, 3, board);
  for (const int inset : {1, 2}) {
    EXPECT_EQ(Pixel(X0(2) + inset, Y0(3) + inset), 0);
    EXPECT_EQ(Pixel(X0(2) + 32 - inset, Y0(3) + 25 - inset), 0);
  }
}

TEST_F(BoldCursorTest, LeavingAFaceUpCardGivesItsPictureBackWhole) {
  // Every picture in every look the levels give it: the cursor's inner ring reaches the top of
  // the largest ring, which its erasing must not take away.
  for (std::uint16_t sizeShift = 0; sizeShift <= 2; ++sizeShift) {
    for (std::uint16_t colourShift = 0; colourShift <= 9; ++colourShift) {
      board->sizeShift = sizeShift;
      board->colourShift = colourShift;
      for (panel::PictureId picture = 0; picture < panel::kPictureCount; ++picture) {
        SCOPED_TRACE(testing::Message() << "picture " << picture << ", sizeShift " << sizeShift
                                        << ", colourShift " << colourShift);
        board->grid[1][1] = picture;
        panel::TurnUp(1, 1, board);
        const std::vector<std::uint8_t> face = CellPixels(1, 1);
        panel::DrawCursor(1, 1, board);
        ASSERT_EQ(RingPixelsNotOf(1, 1, 15), 0);
        panel::EraseCursor(1, 1, board);
        ASSERT_EQ(CellPixels(1, 1), face);
      }
    }
  }
}

}  // namespace
