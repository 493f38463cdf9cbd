// SPDX-License-Identifier: GPL-2.0-or-later
// What the terminal can show, as far as its environment tells: truecolour or the 16 colours,
// and whether the picture is drawn in Unicode symbols, sixels or kitty's graphics.
#pragma once

#include <chafa.h>

#include <optional>

#include "platform/devices/terminal/open_terminal.h"

namespace platform::terminal {

struct TerminalLook {
  GraphicsMode graphics = GraphicsMode::Symbols;
  bool truecolour = false;
};

// What the environment envp (NULL-terminated NAME=value strings) says, with the graphics asked
// for on the command line, if any. Detecting pixel graphics is unreliable, so symbols it is
// unless the terminal clearly names itself as one that draws pixels.
TerminalLook DetectLook(char** envp, std::optional<GraphicsMode> asked);

// chafa's description of the terminal that envp names, with every sequence it lacks taken from
// chafa's fallback so that colour is never lost. The caller owns it (chafa_term_info_unref).
ChafaTermInfo* TermInfoFor(char** envp);

}  // namespace platform::terminal
