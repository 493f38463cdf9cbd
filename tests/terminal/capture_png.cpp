// SPDX-License-Identifier: GPL-2.0-or-later
// Draws a captured terminal screen as a PNG, as a terminal with the PC's font and colours would
// show it: each cell 8 x 14 pixels, block and sextant symbols drawn as the shapes they name.
// Usage: terminal_capture_png CAPTURE.txt COLUMNS OUT.png
#include <png.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/terminal/sgr_colours.h"
#include "platform/state/cp437.h"
#include "platform/state/font.h"
#include "platform/state/screen.h"
#include "tests/terminal/captured_screen.h"

namespace {

using terminal_testing::CapturedScreen;
using terminal_testing::CellColour;

// Reads a capture into cells and paints them into one RGB buffer, which is written as a PNG at the
// end. For each cell the two colours are resolved to RGB once, then Lit decides pixel by pixel
// which of them shows. Lit tries the block shapes first and falls back to the font. The exit
// status is 2 for a wrong argument count and 1 when the picture cannot be written.
constexpr int kCellWidth = platform::kGlyphWidth;
constexpr int kCellHeight = platform::kGlyphHeight;
constexpr std::uint32_t kDefaultForeground = 0xAAAAAA;
constexpr std::uint32_t kDefaultBackground = 0x000000;

// Pens fall into three ranges: below 16 the PC palette, 16 to 231 a colour cube, and from 232 a
// grey ramp.
std::uint32_t PenRgb(std::uint32_t pen) {
  if (pen < 16) {
    // The pen shows the PC colour that maps to it.
    for (std::uint8_t colour = 0; colour < 16; ++colour) {
      // AnsiPen maps from PC colour to pen, so the way back is a search. The cube arithmetic below
      // holds only from pen 16 up, so each lower pen has to be found here.
      if (platform::terminal::AnsiPen(colour) != static_cast<int>(pen)) continue;
      const platform::Rgb rgb = platform::CurrentPalette()[colour];
      return std::uint32_t{rgb.red} << 16 | std::uint32_t{rgb.green} << 8 | rgb.blue;
    }
  }
  if (pen >= 232) {
    // Greys rise in steps of 10: pen 232 gives level 8 and pen 255 gives 238.
    const std::uint32_t level = 8 + 10 * (pen - 232);
    return level << 16 | level << 8 | level;
  }
  constexpr std::uint32_t kCube[] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
  // The index is 36 * red + 6 * green + blue, each 0 to 5. Pen 208 gives 192, which splits into 5,
  // 2, 0 and so 0xFF8700.
  const std::uint32_t index = pen - 16;
  return kCube[index / 36] << 16 | kCube[index / 6 % 6] << 8 | kCube[index % 6];
}

std::uint32_t ColourRgb(const CellColour& colour, std::uint32_t otherwise) {
  switch (colour.kind) {
    case CellColour::Kind::Pen:
      return PenRgb(colour.value);
    case CellColour::Kind::Rgb:
      return colour.value;
    case CellColour::Kind::Default:
      break;
  }
  return otherwise;
}

// A block symbol as a grid of columns x rows parts, bit i set where part i (left to right, top
// to bottom) is filled.
struct Blocks {
  int columns;
  int rows;
  unsigned mask;
};

// In the 2 x 2 shapes bit 0 is upper left, bit 1 upper right, bit 2 lower left and bit 3 lower
// right, so 0b1101 is all but the upper right. No value means that the font has to draw the
// character.
std::optional<Blocks> BlockShape(char32_t ch) {
  switch (ch) {
    case U'█':
      return Blocks{1, 1, 1};
    case U'▀':
      return Blocks{1, 2, 0b01};
    case U'▄':
      return Blocks{1, 2, 0b10};
    case U'▌':
      return Blocks{2, 1, 0b01};
    case U'▐':
      return Blocks{2, 1, 0b10};
    case U'▖':
      return Blocks{2, 2, 0b0100};
    case U'▗':
      return Blocks{2, 2, 0b1000};
    case U'▘':
      return Blocks{2, 2, 0b0001};
    case U'▝':
      return Blocks{2, 2, 0b0010};
    case U'▙':
      return Blocks{2, 2, 0b1101};
    case U'▚':
      return Blocks{2, 2, 0b1001};
    case U'▛':
      return Blocks{2, 2, 0b0111};
    case U'▜':
      return Blocks{2, 2, 0b1011};
    case U'▞':
      return Blocks{2, 2, 0b0110};
    case U'▟':
      return Blocks{2, 2, 0b1110};
    default:
      break;
  }
  // The sextants run through the 2 x 3 patterns in order, leaving out the two halves.
  if (ch >= 0x1FB00 && ch <= 0x1FB3B) {
    // The empty pattern has no code in this range, so the first code stands for mask 1.
    unsigned mask = ch - 0x1FB00 + 1;
    // The left half (0b010101) and right half (0b101010) are skipped one after the other, and the
    // second test must see the mask as already moved by the first. Offset 20 becomes 21, then 22;
    // offset 40 becomes 41, 42, then 43.
    if (mask >= 0b010101) ++mask;
    if (mask >= 0b101010) ++mask;
    return Blocks{2, 3, mask};
  }
  return std::nullopt;
}

// Whether pixel (x, y) of a cell shows the foreground.
bool Lit(char32_t ch, int x, int y) {
  if (const std::optional<Blocks> blocks = BlockShape(ch)) {
    // Integer division shares out the pixels: three block rows over 14 pixel rows take 5, 5 and 4.
    // In a sextant, pixel (5, 6) is in block row 1 and block column 1, so its part is 1 * 2 + 1 =
    // 3.
    const int part =
        (y * blocks->rows / kCellHeight) * blocks->columns + x * blocks->columns / kCellWidth;
    return (blocks->mask >> part) & 1;
  }
  // A character without a CP437 code is drawn as a question mark. The highest bit of a glyph row
  // is its leftmost pixel.
  const std::uint8_t code = platform::UnicodeToCp437(ch).value_or('?');
  return (platform::kFont[code][y] & (0x80 >> x)) != 0;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<png_byte>& rgb) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point with a non-zero result, so it must be
  // set before the calls below. This branch then releases both structures and the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, &rgb[std::size_t{3} * width * y]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only on closing, so a failed close counts as a failed write.
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: terminal_capture_png CAPTURE.txt COLUMNS OUT.png\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const CapturedScreen screen(text);
  // The width comes from the caller because captured rows can differ in length. Text that is not a
  // number makes stoi throw.
  const int columns = std::stoi(argv[2]);
  const int width = columns * kCellWidth;
  const int height = screen.Rows() * kCellHeight;
  std::vector<png_byte> rgb(std::size_t{3} * width * height);
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= columns; ++column) {
      // At gives a default blank beyond the end of a short row, which pads the picture to its full
      // width.
      const auto& cell = screen.At(row, column);
      const std::uint32_t front = ColourRgb(cell.foreground, kDefaultForeground);
      const std::uint32_t back = ColourRgb(cell.background, kDefaultBackground);
      for (int y = 0; y < kCellHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
          const std::uint32_t colour = Lit(cell.ch, x, y) ? front : back;
          // Pixels are packed three bytes each without row padding. At 80 columns, pixel (1, 0) of
          // the cell in row 2, column 3 is at 3 * (640 * 14 + 16 + 1) = 26931.
          png_byte* pixel =
              &rgb[3 * (std::size_t{static_cast<unsigned>(width)} * ((row - 1) * kCellHeight + y) +
                        (column - 1) * kCellWidth + x)];
          pixel[0] = static_cast<png_byte>(colour >> 16);
          pixel[1] = static_cast<png_byte>(colour >> 8);
          pixel[2] = static_cast<png_byte>(colour);
        }
      }
    }
  }
  if (!WritePng(argv[3], width, height, rgb)) {
    std::fprintf(stderr, "terminal_capture_png: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
