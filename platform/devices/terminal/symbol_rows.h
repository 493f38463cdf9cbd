// SPDX-License-Identifier: GPL-2.0-or-later
// Rows of symbol cells through chafa, with chafa's work spent only where it is needed: the cells
// that mix colours are gathered into one canvas that chafa draws, and every cell, those and the
// ones of a single flat colour (blanks in that colour), is set into a row that chafa prints.
#pragma once

#include <chafa.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::terminal {

// What one colour number becomes: the pixels chafa is given, and the colour a cell is set to
// (a pen in 16 colours, the RGB itself in truecolour).
struct CellColours {
  std::array<std::uint32_t, 16> pixelRgb{};
  std::array<std::int32_t, 16> raw{};
};

class SymbolRows {
 public:
  // Draws with config (symbols, the canvas mode) and the terminal's sequences from info; both
  // are kept referenced.
  SymbolRows(ChafaCanvasConfig* config, ChafaTermInfo* info);
  SymbolRows(const SymbolRows&) = delete;
  SymbolRows& operator=(const SymbolRows&) = delete;
  ~SymbolRows();

  void Fit(int columns);
  // Rows [firstRow, endRow) of cells from cells, the colour numbers of columns * 8 x rows * 8
  // pixels, each row of cells from its first column.
  std::string Draw(const std::vector<std::uint8_t>& cells, int firstRow, int endRow,
                   const CellColours& colours);

 private:
  ChafaCanvasConfig* config_;
  ChafaTermInfo* info_;
  int columns_ = 0;
  ChafaCanvas* row_ = nullptr;         // one row, printed for each row of cells
  std::vector<std::int32_t> uniform_;  // a cell's colour number, or -1 where colours mix
  std::vector<std::uint8_t> mixedRgb_;
};

}  // namespace platform::terminal
