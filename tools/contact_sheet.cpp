// SPDX-License-Identifier: GPL-2.0-or-later
// Draws every card picture face up on six boards, one for each look the levels give them, and
// saves the screen as a PNG: level 0, level 1, and level 2 with four pairs of shifts. The lower
// half of each board shows the same cards turned down again, with what survives the card back.
#include <cstdio>
#include <string>

#include "board/panel.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/run/run.h"
#include "platform/run_tools/png.h"
#include "platform/services/graphics.h"

namespace {

using namespace platform;

struct Sheet {
  std::uint16_t textRow, textColumn;  // of the label; the board lies just below it
  const char* label;
  std::uint16_t colourShift, sizeShift;
};

// clang-format off
constexpr Sheet kSheets[] = {
    // label row, column   label                    colourShift  sizeShift
    { 1,  3,               "level 0",               0,           0},
    { 1, 29,               "level 1  shifts 2, 1",  2,           1},
    { 1, 55,               "level 2  shifts 3, 0",  3,           0},
    {13,  3,               "level 2  shifts 3, 2",  3,           2},
    {13, 29,               "level 2  shifts 6, 0",  6,           0},
    {13, 55,               "level 2  shifts 6, 2",  6,           2},
};
// clang-format on

// A board as NewBoard sets it up, placed under its label.
panel::Board BoardUnder(const Sheet& sheet) {
  panel::Board board{};
  board.lineColour = 14;
  board.boardHeight = 150;
  board.boardWidth = 192;
  board.cellWidth = 32;
  board.cellHeight = 25;
  board.boardLeft = static_cast<std::uint16_t>((sheet.textColumn - 1) * 8);
  board.boardTop = static_cast<std::uint16_t>(sheet.textRow * 14 + 3);
  board.colourShift = sheet.colourShift;
  board.sizeShift = sheet.sizeShift;
  return board;
}

void DrawGrid(const panel::Board& board) {
  for (std::uint16_t k = 0; k <= panel::kColumns; ++k) {
    const auto x = static_cast<std::uint16_t>(board.boardLeft + k * board.cellWidth);
    DrawLine(x, board.boardTop, x, board.boardTop + board.boardHeight, board.lineColour);
  }
  for (std::uint16_t k = 0; k <= panel::kRows; ++k) {
    const auto y = static_cast<std::uint16_t>(board.boardTop + k * board.cellHeight);
    DrawLine(board.boardLeft, y, board.boardLeft + board.boardWidth, y, board.lineColour);
  }
}

// Pictures 0..17 row by row in the upper three rows, and again in the lower three, turned down.
void DrawSheet(const Sheet& sheet) {
  SetTextPosition(sheet.textRow, sheet.textColumn);
  WriteText(sheet.label);
  panel::Board record = BoardUnder(sheet);
  panel::Board* board = &record;
  DrawGrid(record);
  for (std::uint16_t row = 0; row < panel::kRows; ++row) {
    for (std::uint16_t column = 0; column < panel::kColumns; ++column) {
      record.grid[column][row] = static_cast<panel::PictureId>(row % 3 * 6 + column);
      panel::TurnUp(column, row, board);
      if (row >= 3) panel::TurnDown(column, row, board);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: contact_sheet FILE.png\n");
    return 2;
  }
  HeadlessDevice device;
  BeginRun(device);
  SetGraphicsMode();
  for (const Sheet& sheet : kSheets) DrawSheet(sheet);
  SetTextPosition(25, 1);
  WriteText("Pictures 0-17 by rows, face up; below them the same cards turned down again.");
  WriteScreenshot(argv[1]);
  return 0;
}
