// SPDX-License-Identifier: GPL-2.0-or-later
// The two ways to the size chafa draws from. A cell's blocks split its 8 x 8 pixels as chafa's
// symbols do: columns 0-3 and 4-7, and rows 0-3 and 4-7 for quadrants, or 0-2, 3-4 and 5-7 for
// sextants.
#include "platform/devices/terminal/cell_image.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform::terminal {
namespace {

constexpr int kBlockWidth = kSymbolCellPx / 2;

struct Span {
  int begin;
  int end;  // never empty: at least the pixel at begin
};

// Part `part` of `parts` of the raster's [begin, end).
Span Part(int begin, int end, int part, int parts) {
  const int from = begin + (end - begin) * part / parts;
  const int to = begin + (end - begin) * (part + 1) / parts;
  return {from, std::max(to, from + 1)};
}

using Counts = std::array<int, 16>;

// The colour of a cell that has only one; most have.
std::optional<std::uint8_t> FlatColour(const Raster& raster, Span xs, Span ys) {
  const std::uint8_t first = raster[ys.begin * kScreenWidth + xs.begin] & 0x0F;
  for (int y = ys.begin; y < ys.end; ++y) {
    const std::uint8_t* row = &raster[y * kScreenWidth];
    for (int x = xs.begin; x < xs.end; ++x) {
      if ((row[x] & 0x0F) != first) return std::nullopt;
    }
  }
  return first;
}

Counts Count(const Raster& raster, Span xs, Span ys) {
  Counts count{};
  for (int y = ys.begin; y < ys.end; ++y) {
    const std::uint8_t* row = &raster[y * kScreenWidth];
    for (int x = xs.begin; x < xs.end; ++x) ++count[row[x] & 0x0F];
  }
  return count;
}

// The colours that draw a line across the cell: a whole row or column of the cell in one
// colour that is not the cell's commonest (a grid line, the cursor's frame); scattered pixels
// are no line. Bit c stands for colour c.
unsigned Lines(const Raster& raster, Span xs, Span ys, int commonest) {
  const auto at = [&](int x, int y) { return raster[y * kScreenWidth + x] & 0x0F; };
  unsigned lines = 0;
  for (int y = ys.begin; y < ys.end; ++y) {
    int x = xs.begin + 1;
    while (x < xs.end && at(x, y) == at(xs.begin, y)) ++x;
    if (x == xs.end) lines |= 1u << at(xs.begin, y);
  }
  for (int x = xs.begin; x < xs.end; ++x) {
    int y = ys.begin + 1;
    while (y < ys.end && at(x, y) == at(x, ys.begin)) ++y;
    if (y == ys.end) lines |= 1u << at(x, ys.begin);
  }
  return lines & ~(1u << commonest);
}

// A block shows a line that crosses it; of several, the one in the colour rarest on the whole
// screen (the cursor's frame among the grid's lines), then rarest in the cell. Else a colour that
// is not the cell's commonest wins from a third of the block on, so that strokes of letters stay
// and a stray pixel does not.
std::uint8_t BlockColour(const Counts& block, const Counts& cell, const Counts& screen,
                         int commonest, unsigned lines) {
  int chosen = -1;
  for (int colour = 0; colour < 16; ++colour) {
    if (block[colour] == 0 || !(lines >> colour & 1)) continue;
    if (chosen < 0 || screen[colour] < screen[chosen] ||
        (screen[colour] == screen[chosen] && cell[colour] < cell[chosen])) {
      chosen = colour;
    }
  }
  if (chosen >= 0) return static_cast<std::uint8_t>(chosen);
  int best = 0;
  for (int colour = 0; colour < 16; ++colour) {
    const int score = block[colour] * (colour == commonest ? 1 : 2);
    if (score > best) {
      best = score;
      chosen = colour;
    }
  }
  return static_cast<std::uint8_t>(chosen);
}

}  // namespace

RasterRows RowsUnder(int row, int rows) {
  const Span ys = Part(0, kScreenHeight, row, rows);
  return {ys.begin, ys.end};
}

BlockRows BlockRowsOf(int count) {
  if (count == 2) return {2, {0, 4, 8}};
  return {3, {0, 3, 5, 8}};
}

void ReduceToCells(const Raster& raster, int columns, int rows, std::vector<std::uint8_t>& out,
                   int firstRow, int endRow, int blockRowCount) {
  Counts screen{};
  for (const std::uint8_t pixel : raster) ++screen[pixel & 0x0F];
  const BlockRows blockRows = BlockRowsOf(blockRowCount);
  const int blockCount = 2 * blockRows.count;
  const std::size_t width = std::size_t{static_cast<unsigned>(columns)} * kSymbolCellPx;
  out.resize(width * rows * kSymbolCellPx);
  if (endRow < 0) endRow = rows;
  for (int row = firstRow; row < endRow; ++row) {
    const Span ys = Part(0, kScreenHeight, row, rows);
    for (int column = 0; column < columns; ++column) {
      const Span xs = Part(0, kScreenWidth, column, columns);
      std::uint8_t* cellPixels = &out[width * row * kSymbolCellPx + column * kSymbolCellPx];
      if (const std::optional<std::uint8_t> flat = FlatColour(raster, xs, ys)) {
        for (int y = 0; y < kSymbolCellPx; ++y) {
          std::fill_n(cellPixels + width * y, kSymbolCellPx, *flat);
        }
        continue;
      }
      std::array<Counts, 6> blocks;
      Counts cell{};
      for (int block = 0; block < blockCount; ++block) {
        blocks[block] = Count(raster, Part(xs.begin, xs.end, block % 2, 2),
                              Part(ys.begin, ys.end, block / 2, blockRows.count));
        for (int colour = 0; colour < 16; ++colour) cell[colour] += blocks[block][colour];
      }
      const int commonest =
          static_cast<int>(std::max_element(cell.begin(), cell.end()) - cell.begin());
      const unsigned lines = Lines(raster, xs, ys, commonest);
      for (int block = 0; block < blockCount; ++block) {
        const std::uint8_t colour = BlockColour(blocks[block], cell, screen, commonest, lines);
        const int blockRow = block / 2;
        for (int y = blockRows.top[blockRow]; y < blockRows.top[blockRow + 1]; ++y) {
          std::fill_n(cellPixels + width * y + block % 2 * kBlockWidth, kBlockWidth, colour);
        }
      }
    }
  }
}

void ScaleNearest(const Raster& raster, int width, int height, std::vector<std::uint8_t>& out) {
  out.resize(std::size_t{static_cast<unsigned>(width)} * height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* source = &raster[std::size_t{kScreenWidth} * (y * kScreenHeight / height)];
    std::uint8_t* row = &out[std::size_t{static_cast<unsigned>(width)} * y];
    for (int x = 0; x < width; ++x) row[x] = source[x * kScreenWidth / width] & 0x0F;
  }
}

}  // namespace platform::terminal
