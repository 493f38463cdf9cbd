// SPDX-License-Identifier: GPL-2.0-or-later
// The symbol and its two colours for each cell of the picture, chosen by chafa. A cell reduced to
// its blocks of one colour each (2 x 2, or 2 x 3 for sextants) has few possible looks, and the
// game's screens repeat them cell after cell: each look is matched once and remembered, so that a
// whole screen costs chafa only the looks it has not seen yet.
#pragma once

#include <chafa.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/devices/terminal/cell_grid.h"
#include "platform/devices/terminal/cell_image.h"

namespace platform::terminal {

class SymbolMatcher {
 public:
  // Block elements (half and quadrant blocks), which every stock font has; with sextants too
  // when the terminal is known to draw them.
  explicit SymbolMatcher(bool sextants);
  SymbolMatcher(const SymbolMatcher&) = delete;
  SymbolMatcher& operator=(const SymbolMatcher&) = delete;
  ~SymbolMatcher();

  // How many rows of blocks ReduceToCells is to make for these symbols.
  int BlockRowCount() const { return blockRows_.count; }
  // Rows [firstRow, endRow) of grid from pixels, the colour numbers of grid.columns * 8 pixels
  // to a row as ReduceToCells makes them. A cell of one colour is a blank in that colour.
  void Match(const std::vector<std::uint8_t>& pixels, int firstRow, int endRow, CellGrid& grid);

 private:
  // Matches the looks in `looks` with chafa, into known_.
  void Learn(const std::vector<std::uint32_t>& looks);

  BlockRows blockRows_;
  ChafaCanvasConfig* config_;
  std::array<std::uint32_t, 16> penRgb_{};  // the colour chafa gives each of its 16 pens
  std::unordered_map<std::uint32_t, SymbolCell> known_;
  std::vector<std::uint8_t> rgb_;
};

}  // namespace platform::terminal
