// SPDX-License-Identifier: GPL-2.0-or-later
// What one cell of the board shows: the cursor's rectangle and its black trace, the card's cyan
// back, and its face with the picture. Nothing here remembers what a cell shows.
#include "board/cell_origin.h"
#include "board/panel.h"
#include "platform/services/checks.h"
#include "platform/services/comforts.h"
#include "platform/services/graphics.h"

namespace panel {
namespace {

using namespace platform;

constexpr std::uint16_t kCursorColour = 10;
// The bold cursor, for a player who asked for it: white is the brightest of the colours, bright
// against the black of a turned card and the cyan of a back, and is not the yellow of the lines
// at which the fills stop.
constexpr std::uint16_t kBoldCursorColour = 15;
constexpr std::uint16_t kErasedCursorColour = 0;
constexpr std::uint16_t kBackColour = 3;
constexpr std::uint16_t kFaceColour = 0;
// The fills start here, inside the cursor's rectangle and clear of every picture.
constexpr std::uint16_t kSeedInset = 3;
// TurnUp puts the pen this far left of and above the cell origin; DrawPicture moves it on.
constexpr std::uint16_t kPenInset = 3;

// A ring of pixels inside the cell's lines, inset from them (1: the outermost): top, right, left,
// bottom.
void DrawRing(std::uint16_t column, std::uint16_t row, Board* board, std::uint16_t inset,
              std::uint16_t colour) {
  const Board& b = Deref(board);
  const std::uint16_t x0 = CellLeft(column, b);
  const std::uint16_t y0 = CellTop(row, b);
  const std::uint16_t left = Add16(x0, inset);
  const std::uint16_t top = Add16(y0, inset);
  const std::uint16_t right = Sub16(Add16(x0, b.cellWidth), inset);
  const std::uint16_t bottom = Sub16(Add16(y0, b.cellHeight), inset);
  DrawLine(left, top, right, top, colour);
  DrawLine(right, top, right, bottom, colour);
  DrawLine(left, top, left, bottom, colour);
  DrawLine(left, bottom, right, bottom, colour);
}

// The cursor's rectangle: the outermost ring, and the one inside it for the bold cursor.
void DrawRectangle(std::uint16_t column, std::uint16_t row, Board* board, std::uint16_t colour) {
  DrawRing(column, row, board, 1, colour);
  if (TheComforts().boldCursor) DrawRing(column, row, board, 2, colour);
}

// Paints the inside of the cell up to the line colour, which also stops it at shapes that
// happen to have that colour.
void FillCell(std::uint16_t column, std::uint16_t row, Board* board, std::uint16_t colour) {
  const Board& b = Deref(board);
  FloodFill(Add16(CellLeft(column, b), kSeedInset), Add16(CellTop(row, b), kSeedInset), colour,
            b.lineColour);
}

// A card is face up when the point where the fills start is black: no picture ever covers it.
bool FaceUp(std::uint16_t column, std::uint16_t row, Board* board) {
  const Board& b = Deref(board);
  return GetPixel(Add16(CellLeft(column, b), kSeedInset), Add16(CellTop(row, b), kSeedInset)) ==
         kFaceColour;
}

void DrawPictureOf(std::uint16_t column, std::uint16_t row, Board* board) {
  Board& b = Deref(board);
  b.penX = Add16(Sub16(b.boardLeft, kPenInset), Mul16(column, b.cellWidth));
  b.penY = Add16(Sub16(b.boardTop, kPenInset), Mul16(row, b.cellHeight));
  DrawPicture(At(At(b.grid, column), row), board);
}

}  // namespace

void DrawCursor(std::uint16_t column, std::uint16_t row, Board* board) {
  DrawRectangle(column, row, board, TheComforts().boldCursor ? kBoldCursorColour : kCursorColour);
}

void EraseCursor(std::uint16_t column, std::uint16_t row, Board* board) {
  DrawRectangle(column, row, board, kErasedCursorColour);
  // The bold cursor's inner ring touches the top of the largest ring a picture has: a turned
  // card's picture is drawn again over what its erasing took.
  if (TheComforts().boldCursor && FaceUp(column, row, board)) DrawPictureOf(column, row, board);
}

void TurnDown(std::uint16_t column, std::uint16_t row, Board* board) {
  FillCell(column, row, board, kBackColour);
}

void TurnUp(std::uint16_t column, std::uint16_t row, Board* board) {
  FillCell(column, row, board, kFaceColour);
  DrawPictureOf(column, row, board);
}

}  // namespace panel
