// SPDX-License-Identifier: GPL-2.0-or-later
// Positions are compared at twice their size, so that a cell's middle is a whole number.
#include "platform/devices/terminal/text_overlay.h"

#include <algorithm>
#include <vector>

#include "platform/state/cp437.h"
#include "platform/state/drawn_text.h"
#include "platform/state/font.h"

namespace platform::terminal {
namespace {

// Twice the middle of part `part` of `parts` of [0, length), as the picture divides the raster.
int DoubleMiddle(int length, int part, int parts) {
  return length * part / parts + std::max(length * (part + 1) / parts, length * part / parts + 1);
}

// The parts whose middle lies in [begin, end) of [0, length): first and one past the last.
struct Parts {
  int first;
  int end;
};
Parts PartsWithin(int length, int parts, int begin, int end) {
  Parts found{parts, parts};
  for (int part = 0; part < parts; ++part) {
    const int middle = DoubleMiddle(length, part, parts);
    if (middle >= 2 * end) break;
    if (middle >= 2 * begin) {
      found.first = std::min(found.first, part);
      found.end = part + 1;
    }
  }
  if (found.first == parts) found.end = parts;
  return found;
}

// The part that holds position at.
int PartHolding(int length, int parts, int at) {
  int part = std::min(parts - 1, at * parts / length);
  while (part > 0 && length * part / parts > at) --part;
  while (part + 1 < parts && length * (part + 1) / parts <= at) ++part;
  return part;
}

struct Run {
  int firstColumn;  // text columns from 1
  std::vector<WrittenGlyph> glyphs;
};

std::vector<Run> RunsOfRow(const Screen& screen, int row) {
  std::vector<Run> runs;
  bool inRun = false;
  for (int column = 1; column <= kTextColumns; ++column) {
    const std::optional<WrittenGlyph> glyph = TextShownAt(screen, row, column);
    if (!glyph) {
      inRun = false;
      continue;
    }
    if (!inRun) runs.push_back({column, {}});
    runs.back().glyphs.push_back(*glyph);
    inRun = true;
  }
  return runs;
}

}  // namespace

void OverlayText(const Screen& screen, int pictureColumns, CellGrid& grid) {
  const int rows = grid.rows;
  if (rows <= 0 || pictureColumns <= 0) return;
  const SymbolCell blank{U' ', 0, 0};
  std::vector<int> freeFrom(static_cast<std::size_t>(rows), 0);
  for (int textRow = 1; textRow <= kTextRows; ++textRow) {
    const int top = (textRow - 1) * kGlyphHeight;
    const int shownRow = PartHolding(kScreenHeight, rows, top + kGlyphHeight / 2);
    const Parts coveredRows = PartsWithin(kScreenHeight, rows, top, top + kGlyphHeight);
    const std::vector<Run> runs = RunsOfRow(screen, textRow);
    std::vector<Parts> covered;
    // Blanks first, so that no run's blanks fall on the characters of a run before it.
    for (const Run& run : runs) {
      const int left = (run.firstColumn - 1) * kGlyphWidth;
      const int right = left + static_cast<int>(run.glyphs.size()) * kGlyphWidth;
      covered.push_back(PartsWithin(kScreenWidth, pictureColumns, left, right));
      for (int row = coveredRows.first; row < coveredRows.end; ++row) {
        for (int column = covered.back().first; column < covered.back().end; ++column) {
          grid.At(column, row) = blank;
        }
      }
    }
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const Run& run = runs[r];
      const int length = static_cast<int>(run.glyphs.size());
      const int left = (run.firstColumn - 1) * kGlyphWidth;
      int start = covered[r].first < covered[r].end
                      ? covered[r].first
                      : PartHolding(kScreenWidth, pictureColumns, left);
      start = std::max(std::min(start, grid.columns - length), freeFrom[shownRow]);
      for (int i = 0; i < length && start + i < grid.columns; ++i) {
        const WrittenGlyph& glyph = run.glyphs[i];
        const char32_t ch = glyph.code == 0 ? U' ' : Cp437ToUnicode(glyph.code);
        grid.At(start + i, shownRow) = {ch, glyph.colour, 0};
      }
      freeFrom[shownRow] = start + length;
    }
  }
}

}  // namespace platform::terminal
