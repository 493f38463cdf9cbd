// SPDX-License-Identifier: GPL-2.0-or-later
// A picture of colour numbers as one sixel image: the colours as 16 colour registers (the
// VT340's number, which every sixel terminal has), every pixel painted, any width or height.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/state/screen.h"

namespace platform::terminal {

// width x height colour numbers (0..15), row by row, in the palette's colours.
std::string EncodeSixel(const std::vector<std::uint8_t>& colours, int width, int height,
                        const Palette& palette);

}  // namespace platform::terminal
