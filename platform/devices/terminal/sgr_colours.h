// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's 16 colours as a terminal's: a colour number becomes the ANSI pen that shows the same
// colour (the two number their colours in different orders) and that pen's SGR codes.
#pragma once

#include <cstdint>

namespace platform::terminal {

// The pen 0..15 of the standard 16-colour set that shows this colour (only its low four bits
// count, as on the display).
int AnsiPen(std::uint8_t colour);
// The SGR parameter that selects the colour for the text (30..37, 90..97) or behind it (40..47,
// 100..107).
int ForegroundSgr(std::uint8_t colour);
int BackgroundSgr(std::uint8_t colour);

}  // namespace platform::terminal
