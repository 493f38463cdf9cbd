// SPDX-License-Identifier: GPL-2.0-or-later
// Module panel: the playing field of one game. The Board record, the grid drawn to its tones,
// the random deal of 18 pairs, the card backs, the cursor and the card faces with their pictures.
// All state lives in the Board; its handle is the caller's.
#pragma once

#include <array>
#include <cstdint>

namespace panel {

using PictureId = std::uint16_t;  // 0..17
using Level = std::uint16_t;      // 0, 1 or 2

inline constexpr std::uint16_t kColumns = 6;
inline constexpr std::uint16_t kRows = 6;
inline constexpr std::uint16_t kPictureCount = 18;

struct Board {
  std::uint16_t lineColour;     // 14: the grid and frame; also where the cell fills stop
  std::uint16_t boardHeight;    // 150: top frame line to bottom frame line
  std::uint16_t boardWidth;     // 192: left frame line to right frame line
  std::uint16_t cellWidth;      // 32: between two vertical grid lines
  std::uint16_t cellHeight;     // 25: between two horizontal grid lines
  std::uint16_t boardLeft;      // 200: x of the left frame line
  std::uint16_t boardTop;       // 60: y of the top frame line
  std::uint16_t moveAllowance;  // 110 / 130 / 150 for level 0 / 1 / 2
  std::uint16_t colourShift;    // 0 / 2 / random 0..9: shifts the pictures' colours
  std::uint16_t sizeShift;      // 0 / 1 / random 0..2: shifts the pictures' sizes
  std::array<std::array<PictureId, kRows>, kColumns> grid;  // [column][row], set by the deal
  std::uint16_t penX;  // drawing origin of the next picture, set by TurnUp
  std::uint16_t penY;
  std::array<std::uint16_t, kPictureCount> dealtCount;  // cards of each picture dealt so far
  std::uint16_t points;                                 // 0 after the deal, raised by AddPairPoints
  std::uint16_t pointsPerPair;                          // level + 1
};

// Allocates the Board into the caller's variable, sets it up for the level and draws the empty
// grid, its innerLines lines each way to a tone, then the frame silently.
void NewBoard(std::uint16_t innerLines, Board*& board, Level level);
// Sets points to 0, deals 18 random pairs into the grid and shows all 36 card backs.
void DealCards(Level level, Board* board);

PictureId PictureAt(std::uint16_t column, std::uint16_t row, Board* board);
// Adds one pair's worth to the points and returns the new points.
std::uint16_t AddPairPoints(Board*& board);
std::uint16_t BoardPoints(Board* board);
std::uint16_t MoveAllowance(Board* board);

// The cursor's light green rectangle just inside a cell's lines, and its black trace.
void DrawCursor(std::uint16_t column, std::uint16_t row, Board* board);
void EraseCursor(std::uint16_t column, std::uint16_t row, Board* board);
// Shows the card's cyan back.
void TurnDown(std::uint16_t column, std::uint16_t row, Board* board);
// Clears the cell to black and draws the card's picture there.
void TurnUp(std::uint16_t column, std::uint16_t row, Board* board);
// Moves the pen by (18, 15), keeps it there and draws the picture about it, shifted in colour
// and size by the board's shifts.
void DrawPicture(PictureId picture, Board*& board);

}  // namespace panel
