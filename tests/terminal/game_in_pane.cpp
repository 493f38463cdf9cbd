// SPDX-License-Identifier: GPL-2.0-or-later
// Positions on the raster from the game's own layout: the board's cells of 32 x 25 pixels from
// (200, 60), the table's box from (200, 219) to (600, 300) in its frame to (602, 302).
#include "tests/terminal/game_in_pane.h"

#include <cstdlib>

namespace terminal_testing {

const CapturedCell& PixelCell(const CapturedScreen& screen, int x, int y, int columns, int rows) {
  return screen.At(y * rows / 350 + 1, x * columns / 640 + 1);
}

bool TitleShown(const CapturedScreen& screen) {
  return screen.Text(22, 10, 58) == "  >>>>>>>   INTRODUZCA EL GRADO DE DIFICULTAD [0/1/2]:  >>";
}

bool BoardDealt(const CapturedScreen& screen) {
  // The middle of card (5, 5), the last dealt.
  return Shows(PixelCell(screen, 376, 197), kCyan);
}

bool TableShown(const CapturedScreen& screen) {
  return Shown(PixelCell(screen, 570, 280)) == kBlack &&
         Shows(PixelCell(screen, 400, 302), kMagenta);
}

std::string GameBinary() {
  const char* binary = std::getenv("TOLIMOZA_BINARY");
  return binary != nullptr ? binary : "tolimoza";
}

}  // namespace terminal_testing
