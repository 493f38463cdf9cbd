// SPDX-License-Identifier: GPL-2.0-or-later
// A terminal's screen as `tmux capture-pane -e -p` prints it, read back into cells: the
// character in each and its colours, as the SGR codes before it set them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace terminal_testing {

// A colour as SGR gives it: the terminal's default, one of the 16 (or 256) pens, or RGB.
struct CellColour {
  enum class Kind { Default, Pen, Rgb };
  Kind kind = Kind::Default;
  std::uint32_t value = 0;  // the pen, or 0xRRGGBB
  bool operator==(const CellColour&) const = default;
};

struct CapturedCell {
  char32_t ch = U' ';
  CellColour foreground;
  CellColour background;
};

class CapturedScreen {
 public:
  explicit CapturedScreen(std::string_view capture);
  // What a terminal of columns x rows cells, blank at first, shows after it is sent output: the
  // cursor's moves, SGR, erasing, and text; strings (a sixel or kitty image) draw no cells.
  static CapturedScreen FromOutput(std::string_view output, int columns, int rows);

  int Rows() const { return static_cast<int>(rows_.size()); }
  // Cells counted from 1; a cell beyond what was captured is a blank in default colours.
  const CapturedCell& At(int row, int column) const;
  // length characters from (row, column) on, as UTF-8.
  std::string Text(int row, int column, int length) const;
  // How many cells show this colour in front or behind.
  int CountColour(const CellColour& colour) const;

 private:
  CapturedScreen() = default;
  std::vector<std::vector<CapturedCell>> rows_;
};

CellColour Pen(std::uint32_t pen);
CellColour Rgb(std::uint32_t rgb);

// The colour that a cell shows over most of it.
CellColour Shown(const CapturedCell& cell);
// Whether any part of the cell shows the colour: a blank shows only its background, a full
// block only its foreground.
bool Shows(const CapturedCell& cell, const CellColour& colour);

}  // namespace terminal_testing
