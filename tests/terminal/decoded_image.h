// SPDX-License-Identifier: GPL-2.0-or-later
// Images as a terminal decodes them from what it is sent: the last sixel image (DCS ... q) or the
// last kitty image (APC G, its chunks joined), each as RGB pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace terminal_testing {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row; pixels no sixel painted are 0

  std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// The last complete sixel image in output; nullopt when there is none.
std::optional<DecodedImage> LastSixelImage(std::string_view output);
// The last complete kitty image transmitted in output (RGB or RGBA, zlib-compressed or not).
std::optional<DecodedImage> LastKittyImage(std::string_view output);

}  // namespace terminal_testing
