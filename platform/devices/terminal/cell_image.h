// SPDX-License-Identifier: GPL-2.0-or-later
// The raster at the size that chafa draws from, in colour numbers. For symbols each cell is
// reduced to the 2 x 2 blocks that a quadrant can show, or the 2 x 3 of a sextant, each of one
// colour of the raster: a line
// one pixel thin (the grid, the cursor's frame) keeps its own colour in the blocks it crosses
// instead of fading into what surrounds it. For pixels the raster is scaled up sharp.
#pragma once

#include <array>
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

// How a cell's 8 pixel rows split into rows of blocks: 2 (quadrants) or 3 (sextants), each from
// top[i] up to top[i + 1].
struct BlockRows {
  int count;
  std::array<int, 4> top;
};
BlockRows BlockRowsOf(int count);

// columns * 8 x rows * 8 colour numbers, row by row, each cell in blockRows rows of 2 blocks;
// only the rows of cells from firstRow up to endRow are written (all of them unless told).
void ReduceToCells(const Raster& raster, int columns, int rows, std::vector<std::uint8_t>& out,
                   int firstRow = 0, int endRow = -1, int blockRows = 3);
// width x height colour numbers, each the raster pixel it falls on.
void ScaleNearest(const Raster& raster, int width, int height, std::vector<std::uint8_t>& out);

}  // namespace platform::terminal
