// SPDX-License-Identifier: GPL-2.0-or-later
// The game as a 160 x 50 tmux pane shows it: where the raster's pixels land, and the moments of
// a game that a test waits for.
#pragma once

#include <string>

#include "tests/terminal/captured_screen.h"

namespace terminal_testing {

inline constexpr int kPaneColumns = 160;
inline constexpr int kPaneRows = 50;
// The 4 : 3 frame in cells twice as tall as wide, as tall as the pane.
inline constexpr int kPictureColumns = kPaneRows * 2 * 4 / 3;

// The colours of the PC's display as the 16 pens show them.
inline const CellColour kRed = Pen(1);
inline const CellColour kMagenta = Pen(5);
inline const CellColour kCyan = Pen(6);
inline const CellColour kLightGreen = Pen(10);
inline const CellColour kYellow = Pen(11);
inline const CellColour kLightBlue = Pen(12);
inline const CellColour kBlack = Pen(0);

// The cell that shows raster pixel (x, y), in a picture of this many columns and rows.
const CapturedCell& PixelCell(const CapturedScreen& screen, int x, int y,
                              int columns = kPictureColumns, int rows = kPaneRows);

// The title screen, down to its prompt.
bool TitleShown(const CapturedScreen& screen);
// All 36 cards dealt: the last one's back is there.
bool BoardDealt(const CapturedScreen& screen);
// The black box of the table of best scores in its magenta frame.
bool TableShown(const CapturedScreen& screen);

// The program under test ($TOLIMOZA_BINARY).
std::string GameBinary();

}  // namespace terminal_testing
