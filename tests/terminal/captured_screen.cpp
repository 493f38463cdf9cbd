// SPDX-License-Identifier: GPL-2.0-or-later
// The SGR codes that tmux writes when it prints a pane's cells: reset, the 16 colours in their
// two ranges, 38/48 with 5 (a pen) or 2 (RGB), 39/49 for the defaults and 7 for reverse video.
#include "tests/terminal/captured_screen.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/state/cp437.h"

namespace terminal_testing {
namespace {

// Turns terminal output into a grid of coloured characters. Both readers eat their input from the
// front and keep one running set of attributes, which ApplySgr changes and each later cell copies.
// The constructor takes the input as lines and adds rows as they come, while FromOutput keeps a
// grid of fixed size and a cursor that the output moves. Reverse video stays a flag until a cell
// is made and only then swaps its colours, so colours set while it is on still go to the right
// side.
struct Attributes {
  CellColour foreground;
  CellColour background;
  bool reverse = false;
};

std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers;
  while (true) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A missing or unreadable number counts as 0, so "1;;5" gives 1, 0, 5. Empty text gives a
    // single 0, which makes a bare ESC [ m a reset and means the list is never empty; the cursor
    // code relies on that for numbers[0].
    numbers.push_back(error == std::errc() ? number : 0);
    const std::size_t separator = text.find_first_of(";:", end - text.data());
    if (separator == std::string_view::npos) break;
    text.remove_prefix(separator + 1);
  }
  return numbers;
}

// 38 or 48 and what follows: the colour and how many parameters it took.
std::pair<CellColour, std::size_t> Extended(const std::vector<int>& numbers, std::size_t at) {
  const auto number = [&](std::size_t i) { return static_cast<std::uint32_t>(numbers[i]); };
  if (at + 2 < numbers.size() && numbers[at + 1] == 5) return {Pen(number(at + 2)), 2};
  if (at + 4 < numbers.size() && numbers[at + 1] == 2) {
    return {Rgb(number(at + 2) << 16 | number(at + 3) << 8 | number(at + 4)), 4};
  }
  // A form that is unknown or cut short takes all remaining parameters, so that its leftovers are
  // not read as codes of their own. "38;5" alone gives the default colour and takes one.
  return {CellColour{}, numbers.size() - at - 1};
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
    return;
  }
  constexpr unsigned kLeadBits[] = {0, 0, 0xC0, 0xE0, 0xF0};
  const int length = ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
  // The lead byte holds the length mark and the top bits, and each later byte six more bits:
  // U+2588 becomes E2 96 88.
  out += static_cast<char>(kLeadBits[length] | (ch >> (6 * (length - 1))));
  for (int i = length - 2; i >= 0; --i) out += static_cast<char>(0x80 | ((ch >> (6 * i)) & 0x3F));
}

// Codes work from left to right on what earlier sequences left, so "0;31" resets and then sets pen
// 1. Codes not listed here, such as 1 for bold, change nothing.
void ApplySgr(std::string_view parameters, Attributes& attributes) {
  const std::vector<int> numbers = Parameters(parameters);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int code = numbers[i];
    if (code == 0) {
      attributes = Attributes{};
    } else if (code == 7) {
      attributes.reverse = true;
    } else if (code == 27) {
      attributes.reverse = false;
    } else if (code >= 30 && code <= 37) {
      attributes.foreground = Pen(code - 30);
    } else if (code >= 90 && code <= 97) {
      // The bright range continues the pens after the first eight: 91 is pen 9.
      attributes.foreground = Pen(code - 90 + 8);
    } else if (code >= 40 && code <= 47) {
      attributes.background = Pen(code - 40);
    } else if (code >= 100 && code <= 107) {
      attributes.background = Pen(code - 100 + 8);
    } else if (code == 39) {
      attributes.foreground = CellColour{};
    } else if (code == 49) {
      attributes.background = CellColour{};
    } else if (code == 38 || code == 48) {
      const auto [colour, used] = Extended(numbers, i);
      (code == 38 ? attributes.foreground : attributes.background) = colour;
      // This stops on the last parameter taken, and the loop steps past it. In "38;5;7;7" the
      // first 7 is the pen and the second turns reverse video on.
      i += used;
    }
  }
}

}  // namespace

CellColour Pen(std::uint32_t pen) {
  return {CellColour::Kind::Pen, pen};
}
CellColour Rgb(std::uint32_t rgb) {
  return {CellColour::Kind::Rgb, rgb};
}

CellColour Shown(const CapturedCell& cell) {
  return cell.ch == U' ' ? cell.background : cell.foreground;
}

bool Shows(const CapturedCell& cell, const CellColour& colour) {
  if (cell.ch == U' ') return cell.background == colour;
  if (cell.ch == U'█') return cell.foreground == colour;
  // Other characters are taken to show both colours, whatever their shape.
  return cell.foreground == colour || cell.background == colour;
}

CapturedScreen::CapturedScreen(std::string_view capture) {
  Attributes attributes;
  // The first row must exist before any character, since cells go into the last row. An empty
  // capture therefore has one empty row.
  rows_.emplace_back();
  while (!capture.empty()) {
    if (capture.front() == '\n') {
      capture.remove_prefix(1);
      // A final newline ends its row without opening another: "a\nb\n" gives two rows. The
      // attributes are not reset here and carry over to the next line.
      if (!capture.empty()) rows_.emplace_back();
      continue;
    }
    if (capture.front() == '\x1b') {
      // A control sequence: ESC [ parameters final; only SGR (final m) changes the cells.
      std::size_t end = 2;
      while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7E)) ++end;
      if (capture.size() > 1 && capture[1] == '[' && end < capture.size() && capture[end] == 'm') {
        ApplySgr(capture.substr(2, end - 2), attributes);
      }
      // A sequence cut off by the end of the capture leaves end at or past the size, so the cut is
      // limited to what is left.
      capture.remove_prefix(std::min(end + 1, capture.size()));
      continue;
    }
    // Nothing else shortens capture on this path, so the loop depends on TakeUtf8 taking bytes off
    // the front. Where it gives no character, the cell holds a question mark.
    const std::optional<char32_t> ch = platform::TakeUtf8(capture);
    CapturedCell cell{ch.value_or(U'?'), attributes.foreground, attributes.background};
    if (attributes.reverse) std::swap(cell.foreground, cell.background);
    rows_.back().push_back(cell);
  }
}

// Both sizes must be at least 1, since the cursor is clamped to 0 up to size - 1.
CapturedScreen CapturedScreen::FromOutput(std::string_view output, int columns, int rows) {
  CapturedScreen screen;
  screen.rows_.assign(static_cast<std::size_t>(rows),
                      std::vector<CapturedCell>(static_cast<std::size_t>(columns)));
  Attributes attributes;
  int row = 0;
  int column = 0;
  while (!output.empty()) {
    if (output.starts_with("\x1bP") || output.starts_with("\x1b_")) {
      const std::size_t end = output.find("\x1b\\");
      output.remove_prefix(end == std::string_view::npos ? output.size() : end + 2);
      continue;
    }
    if (output.starts_with("\x1b[")) {
      std::size_t end = 2;
      while (end < output.size() && !(output[end] >= 0x40 && output[end] <= 0x7E)) ++end;
      if (end == output.size()) break;
      const std::string_view parameters = output.substr(2, end - 2);
      const std::vector<int> numbers = Parameters(parameters);
      switch (output[end]) {
        case 'm':
          ApplySgr(parameters, attributes);
          break;
        case 'H':
          // Positions count from 1, a missing or zero one means 1, and those too large stop at the
          // edge: "5;100" on 80 x 25 cells gives row 4, column 79 counted from 0.
          row = std::clamp(std::max(numbers[0], 1) - 1, 0, rows - 1);
          column =
              std::clamp((numbers.size() > 1 ? std::max(numbers[1], 1) : 1) - 1, 0, columns - 1);
          break;
        case 'J':
          // The parameter is not looked at: each J blanks the whole grid in default colours and
          // leaves the cursor where it is.
          for (auto& cells : screen.rows_) std::fill(cells.begin(), cells.end(), CapturedCell{});
          break;
        case 'K':
          for (int c = column; c < columns; ++c) screen.rows_[row][c] = CapturedCell{};
          break;
        default:
          break;
      }
      output.remove_prefix(end + 1);
      continue;
    }
    if (static_cast<unsigned char>(output.front()) < 0x20) {
      // Other control characters, newline included, draw nothing and do not move the cursor. An
      // ESC that starts no sequence handled above takes the byte after it along, so that byte is
      // not drawn as text.
      if (output.front() == '\x1b' && output.size() > 1) output.remove_prefix(1);
      output.remove_prefix(1);
      continue;
    }
    const std::optional<char32_t> ch = platform::TakeUtf8(output);
    CapturedCell cell{ch.value_or(U'?'), attributes.foreground, attributes.background};
    if (attributes.reverse) std::swap(cell.foreground, cell.background);
    screen.rows_[row][column] = cell;
    // No wrapping at the right edge.
    column = std::min(column + 1, columns - 1);
  }
  return screen;
}

const CapturedCell& CapturedScreen::At(int row, int column) const {
  // It is static so that the returned reference stays valid after the call.
  static const CapturedCell blank;
  if (row < 1 || row > Rows()) return blank;
  const std::vector<CapturedCell>& cells = rows_[row - 1];
  if (column < 1 || column > static_cast<int>(cells.size())) return blank;
  return cells[column - 1];
}

// The length counts cells, not bytes, and cells outside the screen come out as spaces.
std::string CapturedScreen::Text(int row, int column, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) AppendUtf8(text, At(row, column + i).ch);
  return text;
}

int CapturedScreen::CountColour(const CellColour& colour) const {
  int count = 0;
  for (const auto& row : rows_) {
    for (const CapturedCell& cell : row) {
      // The two colours count separately: a cell with this colour both in front and behind adds 2,
      // whatever its character.
      count += (cell.foreground == colour) + (cell.background == colour);
    }
  }
  return count;
}

}  // namespace terminal_testing
