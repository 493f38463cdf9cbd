// SPDX-License-Identifier: GPL-2.0-or-later
// A sixel decoder as the VT340 manual describes the format (raster attributes, colour registers
// in RGB percent, repeats, carriage return and next band), and a kitty decoder for the direct
// transmission of RGB or RGBA in base64 chunks, zlib-compressed or not.
#include "tests/terminal/decoded_image.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <string>

namespace terminal_testing {
namespace {

// Numbers separated by ';' from the front of text, which loses them.
std::vector<int> TakeNumbers(std::string_view& text) {
  // The result holds at least one number, so callers may read numbers[0] unchecked. Where no
  // digits stand, from_chars leaves number at 0 and consumes nothing: ";;5" gives 0, 0, 5.
  std::vector<int> numbers;
  for (;;) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    numbers.push_back(number);
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!text.starts_with(';')) break;
    text.remove_prefix(1);
  }
  return numbers;
}

// Each percentage is scaled to 0..255 with rounding by the added 50: 50 % gives (12750 + 50) / 100
// = 128.
std::uint32_t FromPercent(int red, int green, int blue) {
  const auto level = [](int percent) {
    return static_cast<std::uint32_t>((percent * 255 + 50) / 100);
  };
  return level(red) << 16 | level(green) << 8 | level(blue);
}

DecodedImage DecodeSixel(std::string_view body) {
  DecodedImage image;
  std::map<int, std::uint32_t> registers;
  int colour = 0;
  int x = 0;
  int band = 0;
  // Strokes are kept until the body ends, because the final width, and with it each pixel's index,
  // is not known before. Colours are looked up then too, so a register's last definition holds for
  // every pixel painted with it.
  std::vector<std::array<int, 3>> strokes;  // x, y, register
  int maxX = 0;
  int maxY = 0;
  while (!body.empty()) {
    const char c = body.front();
    if (c == '"') {
      body.remove_prefix(1);
      const std::vector<int> numbers = TakeNumbers(body);
      // The third and fourth numbers are the declared width and height. With fewer numbers the
      // size comes from the painted pixels alone.
      if (numbers.size() >= 4) {
        image.width = numbers[2];
        image.height = numbers[3];
      }
      continue;
    }
    if (c == '#') {
      body.remove_prefix(1);
      const std::vector<int> numbers = TakeNumbers(body);
      colour = numbers[0];
      // "#5" only selects register 5; "#5;2;100;0;0" also defines it, here as 0xFF0000. The 2
      // marks RGB, and a definition in another colour system is left out.
      if (numbers.size() >= 5 && numbers[1] == 2) {
        registers[colour] = FromPercent(numbers[2], numbers[3], numbers[4]);
      }
      continue;
    }
    int count = 1;
    if (c == '!') {
      body.remove_prefix(1);
      // A repeat doesn't loop back: "!12~" takes the 12 here, and the character after it is then
      // read below as the one to repeat.
      count = TakeNumbers(body)[0];
      if (body.empty()) break;
    } else if (c == '$') {
      x = 0;
      body.remove_prefix(1);
      continue;
    } else if (c == '-') {
      x = 0;
      ++band;
      body.remove_prefix(1);
      continue;
    }
    // A data character holds six pixels in a column, lowest bit on top: 'A' - '?' is 2, so only
    // the second row of the band is painted.
    const int bits = body.front() - '?';
    body.remove_prefix(1);
    // Characters outside '?'..'~', such as line breaks, paint nothing and leave x where it is.
    if (bits < 0 || bits > 63) continue;
    // x advances for unpainted columns as well, so "!10?" is a gap ten pixels wide.
    for (int i = 0; i < count; ++i, ++x) {
      for (int bit = 0; bit < 6; ++bit) {
        if (!(bits >> bit & 1)) continue;
        strokes.push_back({x, band * 6 + bit, colour});
        maxX = std::max(maxX, x + 1);
        maxY = std::max(maxY, band * 6 + bit + 1);
      }
    }
  }
  // The declared size is a minimum: painting beyond it enlarges the image, which keeps every
  // stroke's index within rgb.
  image.width = std::max(image.width, maxX);
  image.height = std::max(image.height, maxY);
  image.rgb.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  for (const auto& [px, py, reg] : strokes) {
    image.rgb[static_cast<std::size_t>(py) * image.width + px] = registers[reg];
  }
  return image;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Padding and other foreign characters are skipped, and fewer than 8 bits left at the end are
// dropped: "TQ==" collects 12 bits, gives the byte 77 ('M') and leaves 4. Old bits shift out of
// the top of buffer, which is harmless because it is unsigned.
std::string FromBase64(std::string_view text) {
  std::string bytes;
  unsigned buffer = 0;
  int bits = 0;
  for (const char c : text) {
    const int value = Base64Value(c);
    if (value < 0) continue;
    buffer = buffer << 6 | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>(buffer >> bits & 0xFF);
    }
  }
  return bytes;
}

// The number given for key in a comma-separated list, or otherwise when the key is absent or its
// value is no number. For "a=T,f=24,s=640" the key "s" gives 640. The '=' must follow the key
// directly, so a longer key with the same beginning does not match.
int Key(std::string_view control, std::string_view key, int otherwise) {
  for (std::size_t at = 0; at < control.size();) {
    const std::size_t end = std::min(control.find(',', at), control.size());
    const std::string_view pair = control.substr(at, end - at);
    if (pair.size() > key.size() && pair.starts_with(key) && pair[key.size()] == '=') {
      int value = otherwise;
      std::from_chars(pair.data() + key.size() + 1, pair.data() + pair.size(), value);
      return value;
    }
    at = end + 1;
  }
  return otherwise;
}

}  // namespace

std::optional<DecodedImage> LastSixelImage(std::string_view output) {
  std::optional<DecodedImage> last;
  for (std::size_t at = output.find("\x1bP"); at != std::string_view::npos;
       at = output.find("\x1bP", at + 2)) {
    const std::size_t q = output.find('q', at);
    const std::size_t end = output.find("\x1b\\", at);
    // A sequence that is unterminated, or has no 'q' before its end, is passed over, and an image
    // found earlier stays the result.
    if (q == std::string_view::npos || end == std::string_view::npos || q > end) continue;
    last = DecodeSixel(output.substr(q + 1, end - q - 1));
  }
  return last;
}

std::optional<DecodedImage> LastKittyImage(std::string_view output) {
  std::optional<DecodedImage> last;
  // These live outside the loop because an image may span several commands: the first one sets
  // size, format and packing, and later chunks only add to payload.
  std::string payload;
  int width = 0;
  int height = 0;
  int format = 32;
  bool packed = false;
  bool inImage = false;
  for (std::size_t at = output.find("\x1b_G"); at != std::string_view::npos;
       at = output.find("\x1b_G", at + 3)) {
    const std::size_t end = output.find("\x1b\\", at);
    if (end == std::string_view::npos) break;
    const std::string_view command = output.substr(at + 3, end - at - 3);
    const std::size_t semicolon = command.find(';');
    const std::string_view control = command.substr(0, semicolon);
    const std::string_view data =
        semicolon == std::string_view::npos ? std::string_view{} : command.substr(semicolon + 1);
    if (control.find("a=T") != std::string_view::npos ||
        control.find("a=t") != std::string_view::npos) {
      // A new transmission discards whatever an unfinished one had collected.
      inImage = true;
      payload.clear();
      width = Key(control, "s", 0);
      height = Key(control, "v", 0);
      format = Key(control, "f", 32);
      packed = control.find("o=z") != std::string_view::npos;
    } else if (!inImage) {
      continue;
    }
    // Each chunk is whole base64 of its own.
    payload += FromBase64(data);
    // m=1 announces another chunk. A command without m counts as the last, so an unchunked image
    // is decoded at once.
    if (Key(control, "m", 0) == 1) continue;
    inImage = false;
    const std::size_t step = format == 24 ? 3 : 4;
    std::string bytes = payload;
    if (packed) {
      // uncompress needs the room for its result beforehand, so it is worked out from the header:
      // 640 x 350 in RGB takes 3 * 640 * 350 = 672000 bytes. Data that unpacks to more than that
      // fails, and the image is skipped.
      uLongf length = step * width * height;
      bytes.assign(length, '\0');
      if (uncompress(reinterpret_cast<Bytef*>(bytes.data()), &length,
                     reinterpret_cast<const Bytef*>(payload.data()), payload.size()) != Z_OK) {
        continue;
      }
    }
    // Too few bytes for the stated size would make the loop below read past the end. Such an image
    // is dropped and the previous one kept.
    if (width <= 0 || height <= 0 || bytes.size() < step * width * height) continue;
    DecodedImage image{width, height, {}};
    image.rgb.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < image.rgb.size(); ++i) {
      const auto byte = [&](std::size_t k) {
        // The step through unsigned char stops a byte such as 0xFF from being sign-extended over
        // the other channels.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i * step + k]));
      };
      // For RGBA the fourth byte is stepped over, so alpha has no effect on the result.
      image.rgb[i] = byte(0) << 16 | byte(1) << 8 | byte(2);
    }
    last = std::move(image);
  }
  return last;
}

}  // namespace terminal_testing
