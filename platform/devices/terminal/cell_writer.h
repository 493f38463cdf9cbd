// SPDX-License-Identifier: GPL-2.0-or-later
// Cells as terminal output: only the cells that differ from what the terminal shows are written,
// each run of them after one cursor move, with a colour code only where the colours change.
#pragma once

#include <string>

#include "platform/devices/terminal/cell_grid.h"
#include "platform/state/screen.h"

namespace platform::terminal {

// How colour numbers reach the terminal: as the palette's RGB, or as the 16 pens, brown then as
// the brown of the 256-colour cube where the terminal has it (its pen 3 is often a yellow).
struct TerminalColours {
  bool truecolour = false;
  bool brown256 = false;
  Palette palette{};
};

// The SGR sequence that selects these colours (colour numbers, or kDefaultColour).
std::string ColourSequence(std::uint8_t foreground, std::uint8_t background,
                           const TerminalColours& colours);

// The cells of now that differ from shown (a cell whose character is 0 is left as the terminal
// has it), from the terminal's top-left cell; shown then holds now. Both are the same size.
std::string DrawChangedCells(const CellGrid& now, CellGrid& shown, const TerminalColours& colours);

}  // namespace platform::terminal
