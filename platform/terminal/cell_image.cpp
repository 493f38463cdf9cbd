// The two ways to the size chafa draws from. A cell's blocks split its 8 x 8 pixels as chafa's
// sextants do: columns 0-3 and 4-7, rows 0-2, 3-4 and 5-7.
#include "platform/terminal/cell_image.h"

#include <algorithm>
#include <array>

namespace platform::terminal {
namespace {

constexpr std::array<int, 3> kBlockRows = {0, 3, 5};
constexpr std::array<int, 3> kBlockHeights = {3, 2, 3};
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

// The raster's pixels under one cell: how often each colour occurs, the commonest, and the
// colours that draw a line across the cell.
class Cell {
 public:
  Cell(const Raster& raster, Span xs, Span ys) : raster_(raster) {
    count_ = Count(xs, ys);
    commonest_ = Commonest(count_);
    // A whole row or column of the cell in one colour that is not the cell's own is a line (a
    // grid line, the cursor's frame); scattered pixels are not.
    for (int y = ys.begin; y < ys.end; ++y) {
      bool same = true;
      for (int x = xs.begin + 1; x < xs.end && same; ++x) same = At(x, y) == At(xs.begin, y);
      if (same) AddLine(At(xs.begin, y));
    }
    for (int x = xs.begin; x < xs.end; ++x) {
      bool same = true;
      for (int y = ys.begin + 1; y < ys.end && same; ++y) same = At(x, y) == At(x, ys.begin);
      if (same) AddLine(At(x, ys.begin));
    }
  }

  // A block shows a line that crosses it (the rarest, if more do). Else a colour that is not
  // the cell's own wins from a third of the block on, so that strokes of letters stay and a
  // stray pixel does not.
  std::uint8_t BlockColour(Span xs, Span ys) const {
    const std::array<int, 16> count = Count(xs, ys);
    int chosen = -1;
    for (int colour = 0; colour < 16; ++colour) {
      if (count[colour] == 0 || !(lines_ >> colour & 1)) continue;
      if (chosen < 0 || count_[colour] < count_[chosen]) chosen = colour;
    }
    if (chosen >= 0) return static_cast<std::uint8_t>(chosen);
    int best = 0;
    for (int colour = 0; colour < 16; ++colour) {
      const int score = count[colour] * (colour == commonest_ ? 1 : 2);
      if (score > best) {
        best = score;
        chosen = colour;
      }
    }
    return static_cast<std::uint8_t>(chosen);
  }

 private:
  std::uint8_t At(int x, int y) const {
    return raster_[std::min(y, kScreenHeight - 1) * kScreenWidth + std::min(x, kScreenWidth - 1)] &
           0x0F;
  }
  std::array<int, 16> Count(Span xs, Span ys) const {
    std::array<int, 16> count{};
    for (int y = ys.begin; y < ys.end; ++y) {
      for (int x = xs.begin; x < xs.end; ++x) ++count[At(x, y)];
    }
    return count;
  }
  static int Commonest(const std::array<int, 16>& count) {
    return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
  }
  void AddLine(int colour) {
    if (colour != commonest_) lines_ |= 1u << colour;
  }

  const Raster& raster_;
  std::array<int, 16> count_{};
  int commonest_ = 0;
  unsigned lines_ = 0;  // bit c: colour c draws a line
};

}  // namespace

void ReduceToCells(const Raster& raster, int columns, int rows, std::vector<std::uint8_t>& out) {
  const int width = columns * kSymbolCellPx;
  out.resize(std::size_t{static_cast<unsigned>(width)} * rows * kSymbolCellPx);
  for (int row = 0; row < rows; ++row) {
    const Span ys = Part(0, kScreenHeight, row, rows);
    for (int column = 0; column < columns; ++column) {
      const Span xs = Part(0, kScreenWidth, column, columns);
      const Cell cell(raster, xs, ys);
      for (int blockRow = 0; blockRow < 3; ++blockRow) {
        for (int blockColumn = 0; blockColumn < 2; ++blockColumn) {
          const std::uint8_t colour = cell.BlockColour(Part(xs.begin, xs.end, blockColumn, 2),
                                                       Part(ys.begin, ys.end, blockRow, 3));
          for (int y = 0; y < kBlockHeights[blockRow]; ++y) {
            std::uint8_t* pixel = &out[std::size_t{static_cast<unsigned>(width)} *
                                           (row * kSymbolCellPx + kBlockRows[blockRow] + y) +
                                       column * kSymbolCellPx + blockColumn * kBlockWidth];
            std::fill_n(pixel, kBlockWidth, colour);
          }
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
