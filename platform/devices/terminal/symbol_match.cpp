// SPDX-License-Identifier: GPL-2.0-or-later
// chafa matches in its 16 pens, each colour number given as the very colour of its pen so that
// chafa picks that pen and no other; the pens are then turned back into colour numbers.
#include "platform/devices/terminal/symbol_match.h"

#include <algorithm>
#include <unordered_set>

#include "platform/devices/terminal/cell_image.h"
#include "platform/devices/terminal/sgr_colours.h"

namespace platform::terminal {
namespace {

// Looks matched in one canvas row at a time.
constexpr int kLearnColumns = 64;
// A symbol cell is two blocks wide, so a block covers half the cell's pixels.
constexpr int kBlockWidth = kSymbolCellPx / 2;

// A cell's blocks as ReduceToCells lays them out, 4 bits each: two to a row, left first.
std::uint32_t LookOf(const std::uint8_t* cell, std::size_t width, const BlockRows& rows) {
  // A block's colour is read from its top-left pixel alone. Colours 1 and 2 over 3 and 4 give
  // 0x4321; three rows of blocks use 24 of the 32 bits. A colour above 15 would spill into the
  // next block's bits.
  std::uint32_t look = 0;
  for (int block = 0; block < 2 * rows.count; ++block) {
    const std::uint8_t colour = cell[width * rows.top[block / 2] + block % 2 * kBlockWidth];
    look |= std::uint32_t{colour} << (4 * block);
  }
  return look;
}

std::uint8_t BlockColour(std::uint32_t look, int block) {
  // The shift binds before the mask: block 2 of 0x4321 is 0x432 & 0x0F, 3 again.
  return static_cast<std::uint8_t>(look >> (4 * block) & 0x0F);
}

bool Flat(std::uint32_t look, const BlockRows& rows) {
  // Multiplying by a 1 in each block's place repeats the first colour over all blocks: 5 * 0x1111
  // is 0x5555, the only look with a 5 first that counts as flat.
  const std::uint32_t ones = rows.count == 2 ? 0x1111u : 0x111111u;
  return look == BlockColour(look, 0) * ones;
}

// Asks chafa for its own pen colours: each pen number is set raw on a canvas of one cell and read
// back as packed RGB, red in the high byte, as Learn unpacks it.
std::array<std::uint32_t, 16> PenColours() {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, 1, 1);
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_INDEXED_16);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  std::array<std::uint32_t, 16> colours{};
  for (int pen = 0; pen < 16; ++pen) {
    chafa_canvas_set_raw_colors_at(canvas, 0, 0, pen, pen);
    gint foreground = 0;
    gint background = 0;
    chafa_canvas_get_colors_at(canvas, 0, 0, &foreground, &background);
    colours[pen] = static_cast<std::uint32_t>(foreground);
  }
  chafa_canvas_unref(canvas);
  return colours;
}

// Undoes AnsiPen by search, which has one answer since no two colours share a pen: pen 4 gives
// colour 1. A number that is no pen gives 0.
std::uint8_t ColourOfPen(gint pen) {
  for (std::uint8_t colour = 0; colour < 16; ++colour) {
    if (AnsiPen(colour) == pen) return colour;
  }
  return 0;
}

}  // namespace

SymbolMatcher::SymbolMatcher(bool sextants)
    : blockRows_(BlockRowsOf(sextants ? 3 : 2)),
      config_(chafa_canvas_config_new()),
      penRgb_(PenColours()) {
  chafa_canvas_config_set_canvas_mode(config_, CHAFA_CANVAS_MODE_INDEXED_16);
  chafa_canvas_config_set_color_space(config_, CHAFA_COLOR_SPACE_RGB);
  chafa_canvas_config_set_cell_geometry(config_, kSymbolCellPx, kSymbolCellPx);
  // Preprocessing and dithering would brighten the dark colours and speckle the flat ones.
  chafa_canvas_config_set_preprocessing_enabled(config_, FALSE);
  chafa_canvas_config_set_dither_mode(config_, CHAFA_DITHER_MODE_NONE);
  // Of the colours under a symbol's part, one that is there rather than a blend.
  chafa_canvas_config_set_color_extractor(config_, CHAFA_COLOR_EXTRACTOR_MEDIAN);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                            CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD));
  // Sextants join the halves and quadrants, they don't replace them.
  if (sextants) chafa_symbol_map_add_by_tags(symbols, CHAFA_SYMBOL_TAG_SEXTANT);
  chafa_canvas_config_set_symbol_map(config_, symbols);
  chafa_symbol_map_unref(symbols);
}

SymbolMatcher::~SymbolMatcher() {
  chafa_canvas_config_unref(config_);
}

// Draws each look as one cell of a single canvas, lets chafa choose the symbols and keeps them in
// known_. The list must not be empty, or the division by columns fails.
void SymbolMatcher::Learn(const std::vector<std::uint32_t>& looks) {
  const int columns = std::min<int>(kLearnColumns, static_cast<int>(looks.size()));
  // Rounded up: 130 looks take 64 columns and 3 rows. The slots left over in the last row stay
  // black and are not read back.
  const int rows = (static_cast<int>(looks.size()) + columns - 1) / columns;
  const std::size_t width = std::size_t{static_cast<unsigned>(columns)} * kSymbolCellPx;
  rgb_.assign(3 * width * rows * kSymbolCellPx, 0);
  for (std::size_t slot = 0; slot < looks.size(); ++slot) {
    const std::size_t left = slot % columns * kSymbolCellPx;
    const std::size_t top = slot / columns * kSymbolCellPx;
    for (int block = 0; block < 2 * blockRows_.count; ++block) {
      const std::uint32_t rgb = penRgb_[AnsiPen(BlockColour(looks[slot], block))];
      // The entry after a block's own top is where it ends, so top holds one more entry than there
      // are rows of blocks.
      for (int y = blockRows_.top[block / 2]; y < blockRows_.top[block / 2 + 1]; ++y) {
        std::uint8_t* pixel = &rgb_[3 * (width * (top + y) + left + block % 2 * kBlockWidth)];
        for (int x = 0; x < kBlockWidth; ++x) {
          *pixel++ = static_cast<std::uint8_t>(rgb >> 16);
          *pixel++ = static_cast<std::uint8_t>(rgb >> 8);
          *pixel++ = static_cast<std::uint8_t>(rgb);
        }
      }
    }
  }
  chafa_canvas_config_set_geometry(config_, columns, rows);
  ChafaCanvas* canvas = chafa_canvas_new(config_);
  // The pixels are exactly the canvas's cells in size, so that each look falls in a cell of its
  // own.
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb_.data(), static_cast<gint>(width),
                               rows * kSymbolCellPx, static_cast<gint>(3 * width));
  for (std::size_t slot = 0; slot < looks.size(); ++slot) {
    const int x = static_cast<int>(slot % columns);
    const int y = static_cast<int>(slot / columns);
    gint foreground = 0;
    gint background = 0;
    // Raw colours are pen numbers here, not RGB, as ColourOfPen needs.
    chafa_canvas_get_raw_colors_at(canvas, x, y, &foreground, &background);
    known_[looks[slot]] = {static_cast<char32_t>(chafa_canvas_get_char_at(canvas, x, y)),
                           ColourOfPen(foreground), ColourOfPen(background)};
  }
  chafa_canvas_unref(canvas);
}

// The first pass gathers the looks not met before, each once, so that one canvas serves them all;
// the second fills the grid. Rows count from the top of the whole picture, and those outside
// firstRow to endRow are left alone.
void SymbolMatcher::Match(const std::vector<std::uint8_t>& pixels, int firstRow, int endRow,
                          CellGrid& grid) {
  const std::size_t width = std::size_t{static_cast<unsigned>(grid.columns)} * kSymbolCellPx;
  const auto cellAt = [&](int column, int row) {
    return &pixels[width * row * kSymbolCellPx + column * kSymbolCellPx];
  };
  std::unordered_set<std::uint32_t> unknown;
  for (int row = firstRow; row < endRow; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      const std::uint32_t look = LookOf(cellAt(column, row), width, blockRows_);
      if (!Flat(look, blockRows_) && !known_.contains(look)) unknown.insert(look);
    }
  }
  if (!unknown.empty()) Learn({unknown.begin(), unknown.end()});
  for (int row = firstRow; row < endRow; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      const std::uint32_t look = LookOf(cellAt(column, row), width, blockRows_);
      if (Flat(look, blockRows_)) {
        const std::uint8_t colour = BlockColour(look, 0);
        // Both colours are set alike, so equal flat cells compare equal whatever was there before.
        grid.At(column, row) = {U' ', colour, colour};
      } else {
        // The first pass saw this same look, so it is in known_ by now; at would throw otherwise.
        grid.At(column, row) = known_.at(look);
      }
    }
  }
}

}  // namespace platform::terminal
