// SPDX-License-Identifier: GPL-2.0-or-later
// A picture of colour numbers as one kitty image: RGB, compressed with zlib, sent in chunks of
// base64, placed over columns x rows cells at the cursor, the image sent before deleted first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/state/screen.h"

namespace platform::terminal {

// width x height colour numbers (0..15), row by row, in the palette's colours.
std::string EncodeKittyImage(const std::vector<std::uint8_t>& colours, int width, int height,
                             int columns, int rows, const Palette& palette);

}  // namespace platform::terminal
