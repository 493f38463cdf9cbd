// SPDX-License-Identifier: GPL-2.0-or-later
// The text console: the cursor, the colour of the text written next, writing with wrap at the
// right edge, and scrolling up one row when the text runs past the bottom.
#include "platform/services/console.h"

#include <algorithm>

#include "platform/state/screen.h"

namespace platform {
namespace {

Console& TheConsole() {
  return TheScreen().console;
}

ConsoleCell& CellAt(Console& console, std::uint16_t column, std::uint16_t row) {
  return console.cells[(row - 1) * kTextColumns + (column - 1)];
}

// Everything moves up one row; the new bottom row is blank, as the PC's BIOS leaves it.
void ScrollUp(Console& console) {
  std::copy(console.cells.begin() + kTextColumns, console.cells.end(), console.cells.begin());
  std::fill(console.cells.end() - kTextColumns, console.cells.end(),
            ConsoleCell{' ', console.colour});
}

void NextRow(Console& console) {
  console.column = 1;
  if (console.row < kTextRows) {
    ++console.row;
  } else {
    ScrollUp(console);
  }
}

}  // namespace

void MoveCursor(std::uint16_t column, std::uint16_t row) {
  Console& console = TheConsole();
  console.column = std::clamp<std::uint16_t>(column, 1, kTextColumns);
  console.row = std::clamp<std::uint16_t>(row, 1, kTextRows);
  ScreenChanged();  // the cursor shows while a line is typed
}

void SetConsoleColour(std::uint16_t colour) {
  TheConsole().colour = colour & 0x0F;
}

void WriteString(std::string_view text) {
  Console& console = TheConsole();
  for (char ch : text) {
    if (ch == '\0') break;
    CellAt(console, console.column, console.row) = {static_cast<std::uint8_t>(ch), console.colour};
    // A character in the last column sends the cursor on to the next row at once.
    if (console.column < kTextColumns) {
      ++console.column;
    } else {
      NextRow(console);
    }
  }
  ScreenChanged();
}

void WriteLine() {
  NextRow(TheConsole());
  ScreenChanged();
}

}  // namespace platform
