// SPDX-License-Identifier: GPL-2.0-or-later
// The console as text, for the text dump and tests, and a fresh display.
#pragma once

#include <string>

namespace platform {

// Console row 1..25 in UTF-8, trailing blanks removed.
std::string ConsoleRowText(int row);
// The 25 rows, one line each.
std::string TextDump();
// Text mode, a blank console with white text at (1, 1), a black raster: the display at start.
void ResetScreen();

}  // namespace platform
