// SPDX-License-Identifier: GPL-2.0-or-later
// Console cells to UTF-8 with SGR colours; a colour code is written only where it changes.
#include "platform/devices/terminal/console_text.h"

#include <algorithm>

#include "platform/devices/terminal/sgr_colours.h"
#include "platform/state/cp437.h"

namespace platform::terminal {

std::string MoveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string ConsoleText(const Console& console, int columns, int rows) {
  std::string out;
  const int shownRows = std::min(rows, kTextRows);
  const int shownColumns = std::min(columns, kTextColumns);
  for (int row = 0; row < shownRows; ++row) {
    out += MoveTo(row + 1, 1);
    int colourShown = -1;
    for (int column = 0; column < shownColumns; ++column) {
      const ConsoleCell& cell = console.cells[row * kTextColumns + column];
      const int colour = cell.colour & 0x0F;
      if (colour != colourShown) {
        out += "\x1b[0;" + std::to_string(BackgroundSgr(0)) + ";" +
               std::to_string(ForegroundSgr(cell.colour)) + "m";
        colourShown = colour;
      }
      // Code 0 is an empty cell on the PC's display.
      AppendUtf8(out, cell.code == 0 ? U' ' : Cp437ToUnicode(cell.code));
    }
  }
  out += "\x1b[0m";
  return out;
}

std::string ConsoleCursor(const std::optional<TextCursor>& cursor, int columns, int rows) {
  if (!cursor || cursor->column > columns || cursor->row > rows) return "\x1b[?25l";
  return MoveTo(cursor->row, cursor->column) + "\x1b[?25h";
}

}  // namespace platform::terminal
