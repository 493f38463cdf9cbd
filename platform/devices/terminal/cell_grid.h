// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's cells as the picture fills them: a character with the colour numbers in front
// and behind, or the terminal's own default colours where the picture does not reach.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::terminal {

// Not one of the 16 colours: the terminal's default.
inline constexpr std::uint8_t kDefaultColour = 0xFF;

struct SymbolCell {
  char32_t ch = U' ';
  std::uint8_t foreground = kDefaultColour;
  std::uint8_t background = kDefaultColour;
  bool operator==(const SymbolCell&) const = default;
};

struct CellGrid {
  int columns = 0;
  int rows = 0;
  std::vector<SymbolCell> cells;  // row by row

  void Resize(int newColumns, int newRows, SymbolCell fill = {}) {
    columns = newColumns;
    rows = newRows;
    cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), fill);
  }
  SymbolCell& At(int column, int row) {
    return cells[static_cast<std::size_t>(row) * columns + column];
  }
  const SymbolCell& At(int column, int row) const {
    return cells[static_cast<std::size_t>(row) * columns + column];
  }
};

}  // namespace platform::terminal
