// SPDX-License-Identifier: GPL-2.0-or-later
// A terminal's size in cells, and in pixels when it tells them.
#pragma once

namespace platform::terminal {

struct TerminalSize {
  int columns = 80;
  int rows = 24;
  int widthPx = 0;  // 0 when the terminal does not say
  int heightPx = 0;
};

}  // namespace platform::terminal
