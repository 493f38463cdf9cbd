// SPDX-License-Identifier: GPL-2.0-or-later
// Each band of six pixel rows is written colour by colour: the colour's register, then one sixel
// character for each column (bit 0 the band's top row), repeats run-length coded, then a return
// to the band's start; a move to the next band between bands.
#include "platform/devices/terminal/sixel.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace platform::terminal {
namespace {

constexpr int kBand = 6;

int Percent(std::uint8_t level) {
  return (level * 100 + 127) / 255;
}

void AppendRun(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

std::string EncodeSixel(const std::vector<std::uint8_t>& colours, int width, int height,
                        const Palette& palette) {
  // Pixel aspect 1:1, unpainted pixels left alone (every pixel is painted), the size given.
  std::string out = "\x1bP0;1;0q\"1;1;";
  out += std::to_string(width);
  out += ';';
  out += std::to_string(height);
  for (int colour = 0; colour < 16; ++colour) {
    const Rgb& rgb = palette[colour];
    // #register;2;red;green;blue, the levels in percent.
    const int numbers[] = {colour, 2, Percent(rgb.red), Percent(rgb.green), Percent(rgb.blue)};
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
      out += i == 0 ? '#' : ';';
      out += std::to_string(numbers[i]);
    }
  }
  const auto columns = static_cast<std::size_t>(width);
  std::vector<std::uint8_t> bits(16 * columns);
  for (int top = 0; top < height; top += kBand) {
    if (top > 0) out += '-';
    std::fill(bits.begin(), bits.end(), 0);
    std::array<bool, 16> present{};
    for (int y = top; y < top + kBand && y < height; ++y) {
      const std::uint8_t* row = &colours[columns * static_cast<std::size_t>(y)];
      const auto bit = static_cast<std::uint8_t>(1 << (y - top));
      for (std::size_t x = 0; x < columns; ++x) {
        const int colour = row[x] & 0x0F;
        bits[colour * columns + x] |= bit;
        present[colour] = true;
      }
    }
    bool first = true;
    for (int colour = 0; colour < 16; ++colour) {
      if (!present[colour]) continue;
      if (!first) out += '$';
      first = false;
      out += '#';
      out += std::to_string(colour);
      const std::uint8_t* line = &bits[colour * columns];
      std::size_t end = columns;
      while (end > 0 && line[end - 1] == 0) --end;
      for (std::size_t x = 0; x < end;) {
        std::size_t next = x + 1;
        while (next < end && line[next] == line[x]) ++next;
        AppendRun(out, static_cast<char>('?' + line[x]), static_cast<int>(next - x));
        x = next;
      }
    }
  }
  out += "\x1b\\";
  return out;
}

}  // namespace platform::terminal
