// SPDX-License-Identifier: GPL-2.0-or-later
// What the terminal can show, from what it answered at start and what its environment tells:
// truecolour, 256 colours or the 16, whether its fonts draw sextants, and whether the picture is
// drawn in Unicode symbols, sixels or kitty's graphics.
#pragma once

#include <optional>
#include <string>

#include "platform/devices/terminal/open_terminal.h"

namespace platform::terminal {

struct TerminalLook {
  GraphicsMode graphics = GraphicsMode::Symbols;
  bool truecolour = false;
  bool colours256 = false;
  bool sextants = false;
};

// What the terminal said of itself when asked at start (see terminal_queries.h).
struct TerminalReplies {
  bool sixel = false;   // its device attributes name sixel graphics
  bool kitty = false;   // it accepted kitty's graphics query
  int cellWidthPx = 0;  // 0 when it did not say
  int cellHeightPx = 0;
};

// What the environment envp (NULL-terminated NAME=value strings) and the replies say, with the
// graphics and the symbols asked for on the command line above both. The best picture the
// terminal shows: kitty images, then sixels, then symbols. When what was asked for cannot show
// (pixels inside a tmux that does not pass them on), symbols, and notice says why in one line.
TerminalLook DetectLook(char** envp, const TerminalReplies& replies,
                        std::optional<GraphicsMode> asked, std::optional<bool> sextantsAsked,
                        std::string& notice);

}  // namespace platform::terminal
