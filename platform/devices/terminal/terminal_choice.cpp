// SPDX-License-Identifier: GPL-2.0-or-later
// What the program's entry asks of the terminal before opening it, without chafa: whether there
// is one to play in, and the graphics mode and symbol set a command line names.
#include <unistd.h>

#include "platform/devices/terminal/open_terminal.h"

namespace platform::terminal {

bool TerminalAvailable() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

std::optional<GraphicsMode> ParseGraphicsMode(std::string_view name) {
  if (name == "symbols") return GraphicsMode::Symbols;
  if (name == "sixel") return GraphicsMode::Sixel;
  if (name == "kitty") return GraphicsMode::Kitty;
  return std::nullopt;
}

std::optional<bool> ParseSymbolSet(std::string_view name) {
  if (name == "blocks") return false;
  if (name == "sextants") return true;
  return std::nullopt;
}

}  // namespace platform::terminal
