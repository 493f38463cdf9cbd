// SPDX-License-Identifier: GPL-2.0-or-later
// kitty's graphics protocol: a=T transmits and places, f=24 RGB, o=z zlib, q=2 asks for no
// answers (they would arrive among the keys), C=1 keeps the cursor still so that nothing scrolls.
#include "platform/devices/terminal/kitty_image.h"

#include <zlib.h>

namespace platform::terminal {
namespace {

constexpr char kDeleteImages[] = "\x1b_Ga=d,d=A,q=2\x1b\\";
constexpr std::size_t kChunk = 4096;  // base64 characters in a chunk, as kitty asks

std::string Base64(const std::uint8_t* bytes, std::size_t length) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((length + 2) / 3 * 4);
  for (std::size_t i = 0; i < length; i += 3) {
    const std::uint32_t group = std::uint32_t{bytes[i]} << 16 |
                                (i + 1 < length ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (i + 2 < length ? bytes[i + 2] : 0);
    out += kDigits[group >> 18 & 63];
    out += kDigits[group >> 12 & 63];
    out += i + 1 < length ? kDigits[group >> 6 & 63] : '=';
    out += i + 2 < length ? kDigits[group & 63] : '=';
  }
  return out;
}

}  // namespace

std::string EncodeKittyImage(const std::vector<std::uint8_t>& colours, int width, int height,
                             int columns, int rows, const Palette& palette) {
  std::vector<std::uint8_t> rgb(3 * colours.size());
  std::uint8_t* out = rgb.data();
  for (const std::uint8_t colour : colours) {
    const Rgb& shown = palette[colour & 0x0F];
    *out++ = shown.red;
    *out++ = shown.green;
    *out++ = shown.blue;
  }
  uLongf packedLength = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<std::uint8_t> packed(packedLength);
  // The fastest level: the game's flat colours pack well at any.
  compress2(packed.data(), &packedLength, rgb.data(), static_cast<uLong>(rgb.size()), 1);
  const std::string data = Base64(packed.data(), packedLength);
  std::string text = kDeleteImages;
  const std::string control = "a=T,f=24,o=z,q=2,C=1,s=" + std::to_string(width) +
                              ",v=" + std::to_string(height) + ",c=" + std::to_string(columns) +
                              ",r=" + std::to_string(rows);
  for (std::size_t at = 0; at < data.size() || at == 0; at += kChunk) {
    const bool more = at + kChunk < data.size();
    text += "\x1b_G";
    if (at == 0) text += control + ",";
    text += more ? "m=1;" : "m=0;";
    text.append(data, at, kChunk);
    text += "\x1b\\";
  }
  return text;
}

}  // namespace platform::terminal
