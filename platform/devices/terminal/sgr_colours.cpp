// SPDX-License-Identifier: GPL-2.0-or-later
// The PC numbers its colours blue, green, red (bit 0 blue); ANSI numbers them red, green, blue.
#include "platform/devices/terminal/sgr_colours.h"

#include <array>

namespace platform::terminal {
namespace {

// clang-format off
constexpr std::array<int, 16> kPenOfColour = {
    0, 4, 2, 6, 1, 5, 3, 7,    // black, blue, green, cyan, red, magenta, brown, light grey
    8, 12, 10, 14, 9, 13, 11, 15,
};
// clang-format on

}  // namespace

int AnsiPen(std::uint8_t colour) {
  return kPenOfColour[colour & 0x0F];
}

int ForegroundSgr(std::uint8_t colour) {
  const int pen = AnsiPen(colour);
  return pen < 8 ? 30 + pen : 90 + pen - 8;
}

int BackgroundSgr(std::uint8_t colour) {
  return ForegroundSgr(colour) + 10;
}

}  // namespace platform::terminal
