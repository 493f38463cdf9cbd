// SPDX-License-Identifier: GPL-2.0-or-later
// The Board record: its creation with the grid drawn line by line to two tones, the deal of 18
// random pairs with the level's reseeding, and the small queries of the turn loop.
#include "board/panel.h"

#include "board/cell_origin.h"
#include "platform/services/checks.h"
#include "platform/services/clock.h"
#include "platform/services/graphics.h"
#include "sound/sonido.h"

namespace panel {
namespace {

using namespace platform;

constexpr std::uint16_t kVerticalLineHz = 100;
constexpr std::uint16_t kVerticalLinePauseMs = 30;
constexpr std::uint16_t kHorizontalLineHz = 120;
constexpr std::uint16_t kHorizontalLinePauseMs = 10;
constexpr std::uint16_t kBackRowPauseMs = 100;
constexpr std::uint16_t kCardsOfAPicture = 2;

// The four outer lines: left, right, top, bottom.
void DrawFrame(Board* board) {
  const Board& b = Deref(board);
  // These land on the grid's own outermost lines: right is 200 + 192 = 392, as CellLeft gives for
  // column 6, and bottom is 60 + 150 = 210, as CellTop gives for row 6.
  const std::uint16_t right = Add16(b.boardLeft, b.boardWidth);
  const std::uint16_t bottom = Add16(b.boardTop, b.boardHeight);
  DrawLine(b.boardLeft, b.boardTop, b.boardLeft, bottom, b.lineColour);
  DrawLine(right, b.boardTop, right, bottom, b.lineColour);
  DrawLine(b.boardLeft, b.boardTop, right, b.boardTop, b.lineColour);
  DrawLine(b.boardLeft, bottom, right, bottom, b.lineColour);
}

}  // namespace

// Leaves the grid, the points and dealtCount to DealCards, which must run before PictureAt,
// AddPairPoints or BoardPoints mean anything.
void NewBoard(std::uint16_t innerLines, Board*& board, Level level) {
  Allocate(board);
  Board& b = Deref(board);
  b.lineColour = 14;
  // Six cells must fill the frame exactly: 6 x 25 = 150 high and 6 x 32 = 192 wide. Change a
  // cell's size and the board's together.
  b.boardHeight = 150;
  b.boardWidth = 192;
  b.cellWidth = 32;
  b.cellHeight = 25;
  b.boardLeft = 200;
  b.boardTop = 60;
  switch (level) {
    case 0:
      b.colourShift = 0;
      b.sizeShift = 0;
      b.moveAllowance = 110;
      break;
    case 1:
      b.colourShift = 2;
      b.sizeShift = 1;
      b.moveAllowance = 130;
      break;
    case 2:
      Randomize();
      b.colourShift = Random(10);
      Randomize();
      b.sizeShift = Random(3);
      b.moveAllowance = 150;
      break;
  }
  b.pointsPerPair = Add16(level, 1);

  const std::uint16_t right = Add16(b.boardLeft, b.boardWidth);
  const std::uint16_t bottom = Add16(b.boardTop, b.boardHeight);
  for (std::uint16_t k = 1; k <= innerLines; k = Add16(k, 1)) {
    const std::uint16_t x = CellLeft(k, b);
    DrawLine(x, b.boardTop, x, bottom, b.lineColour);
    sonido::Beep(kVerticalLineHz);
    Delay(kVerticalLinePauseMs);
  }
  for (std::uint16_t k = 1; k <= innerLines; k = Add16(k, 1)) {
    const std::uint16_t y = CellTop(k, b);
    DrawLine(b.boardLeft, y, right, y, b.lineColour);
    sonido::Beep(kHorizontalLineHz);
    Delay(kHorizontalLinePauseMs);
  }
  // The card fills stop only at lineColour, so the outer cells must be closed before DealCards
  // paints the backs.
  DrawFrame(board);
}

void DealCards(Level level, Board* board) {
  Board& b = Deref(board);
  b.points = 0;
  // Each Randomize restarts the sequence from the time of day, so how often the deal reseeds
  // decides how much alike the columns come out.
  if (level == 2) Randomize();
  // A second deal on the same Board needs this: with every count still at 2, the search for a free
  // picture below would never end.
  for (std::uint16_t& count : b.dealtCount) count = 0;
  for (std::uint16_t column = 0; column < kColumns; column = Add16(column, 1)) {
    if (level == 0 || level == 1) Randomize();
    for (std::uint16_t row = 0; row < kRows; row = Add16(row, 1)) {
      // A picture already dealt twice is drawn again. 18 pictures x 2 cards are exactly the 36
      // cells, so one is still free at the last cell.
      PictureId picture = Random(kPictureCount);
      while (At(b.dealtCount, picture) == kCardsOfAPicture) picture = Random(kPictureCount);
      At(At(b.grid, column), row) = picture;
      At(b.dealtCount, picture) = Add16(At(b.dealtCount, picture), 1);
      // While the time of day reads the same, each card starts from the same first draw. If that
      // is 7, two cards in a row get picture 7, and the third rejects it and takes the next
      // number.
      if (level == 0) Randomize();
    }
  }
  for (std::uint16_t row = 0; row < kRows; row = Add16(row, 1)) {
    for (std::uint16_t column = 0; column < kColumns; column = Add16(column, 1)) {
      TurnDown(column, row, board);
    }
    Delay(kBackRowPauseMs);
  }
}

PictureId PictureAt(std::uint16_t column, std::uint16_t row, Board* board) {
  return At(At(Deref(board).grid, column), row);
}

// The 18 pairs bring the points to 18, 36 or 54 at level 0, 1 or 2.
std::uint16_t AddPairPoints(Board*& board) {
  Board& b = Deref(board);
  b.points = Add16(b.points, b.pointsPerPair);
  return b.points;
}

std::uint16_t BoardPoints(Board* board) {
  return Deref(board).points;
}

std::uint16_t MoveAllowance(Board* board) {
  return Deref(board).moveAllowance;
}

}  // namespace panel
