// SPDX-License-Identifier: GPL-2.0-or-later
// The game's text as the terminal's own characters. The graphics screen writes its text in
// 8 x 14 cells; over a picture of any size each run of text becomes a run of characters in its
// colours, at the terminal row that holds the middle of its text row and from the first terminal
// column it covers, the cells it covers blank in colour 0 around it, so that it reads as text
// however small the picture's cells are.
#pragma once

#include "platform/devices/terminal/cell_grid.h"
#include "platform/state/screen.h"

namespace platform::terminal {

// Lays the text that screen shows over a picture of pictureColumns x grid.rows cells that starts
// at the grid's top-left cell; grid may be wider than the picture, and a run of text that needs
// more room than it covers goes on to its right, as far as the grid reaches.
void OverlayText(const Screen& screen, int pictureColumns, CellGrid& grid);

}  // namespace platform::terminal
