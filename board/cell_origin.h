// SPDX-License-Identifier: GPL-2.0-or-later
// Where a cell lies on the screen, taken from the board's fields: the cell origin is the
// top-left crossing of its grid lines. Internal to module panel.
#pragma once

#include <cstdint>

#include "board/panel.h"
#include "platform/services/checks.h"

namespace panel {

// x of the line left of column, y of the line above row; column and row may also name the
// lines right of the last column and below the last row.
inline std::uint16_t CellLeft(std::uint16_t column, const Board& board) {
  return platform::Add16(board.boardLeft, platform::Mul16(column, board.cellWidth));
}
inline std::uint16_t CellTop(std::uint16_t row, const Board& board) {
  return platform::Add16(board.boardTop, platform::Mul16(row, board.cellHeight));
}

}  // namespace panel
