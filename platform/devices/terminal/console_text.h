// SPDX-License-Identifier: GPL-2.0-or-later
// The text console as terminal output: its 80 x 25 cells in the terminal's top-left 80 x 25
// cells, the 16 colours as SGR codes on black, code page 437 as UTF-8, and the cursor.
#pragma once

#include <optional>
#include <string>

#include "platform/run/device.h"
#include "platform/state/screen.h"

namespace platform::terminal {

// Writes every row of the console from its first column; only the part that a terminal of this
// many columns and rows holds.
std::string ConsoleText(const Console& console, int columns, int rows);
// The terminal's cursor shown where line input's cursor shows, hidden otherwise.
std::string ConsoleCursor(const std::optional<TextCursor>& cursor, int columns, int rows);

// Moves the terminal's cursor to a cell, counted from 1.
std::string MoveTo(int row, int column);

}  // namespace platform::terminal
