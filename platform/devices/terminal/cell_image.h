// SPDX-License-Identifier: GPL-2.0-or-later
// The raster at the size that chafa draws from, in colour numbers. For symbols each cell is
// reduced to the 2 x 3 blocks that a sextant can show, each of one colour of the raster: a line
// one pixel thin (the grid, the cursor's frame) keeps its own colour in the blocks it crosses
// instead of fading into what surrounds it. For pixels the raster is scaled up sharp.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/state/screen.h"

namespace platform::terminal {

// chafa matches its symbols against 8 x 8 pixels of each cell.
inline constexpr int kSymbolCellPx = 8;

// The raster's rows [begin, end) under row `row` of `rows` rows of cells.
struct RasterRows {
  int begin;
  int end;
};
RasterRows RowsUnder(int row, int rows);

// columns * 8 x rows * 8 colour numbers, row by row; only the rows of cells from firstRow up to
// endRow are written (all of them unless told).
void ReduceToCells(const Raster& raster, int columns, int rows, std::vector<std::uint8_t>& out,
                   int firstRow = 0, int endRow = -1);
// width x height colour numbers, each the raster pixel it falls on.
void ScaleNearest(const Raster& raster, int width, int height, std::vector<std::uint8_t>& out);

}  // namespace platform::terminal
