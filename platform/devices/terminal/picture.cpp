// SPDX-License-Identifier: GPL-2.0-or-later
// The raster through chafa. Its preprocessing and dithering stay off: they would brighten the
// dark colours and speckle the flat ones, and the game's picture has only 16 flat colours.
#include "platform/devices/terminal/picture.h"

#include <algorithm>
#include <cstring>

#include "platform/devices/terminal/cell_image.h"
#include "platform/devices/terminal/console_text.h"
#include "platform/devices/terminal/sgr_colours.h"

namespace platform::terminal {
namespace {

// The 640 x 350 raster fills a 4 : 3 frame: a pixel is 48/35 as tall as wide.
constexpr int kFrameWidth = 4 * 160;
constexpr int kFrameHeight = 3 * 160;
// Most terminals' cells are twice as tall as wide; sixel and kitty need them in pixels.
constexpr int kGuessedCellWidthPx = 10;
constexpr int kGuessedCellHeightPx = 20;
constexpr char kDeleteKittyImages[] = "\x1b_Ga=d,d=A\x1b\\";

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

ChafaPixelMode PixelMode(GraphicsMode mode) {
  switch (mode) {
    case GraphicsMode::Sixel:
      return CHAFA_PIXEL_MODE_SIXELS;
    case GraphicsMode::Kitty:
      return CHAFA_PIXEL_MODE_KITTY;
    case GraphicsMode::Symbols:
      break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

ChafaCanvasConfig* NewConfig(const TerminalLook& look) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_pixel_mode(config, PixelMode(look.graphics));
  chafa_canvas_config_set_canvas_mode(
      config, look.truecolour ? CHAFA_CANVAS_MODE_TRUECOLOR : CHAFA_CANVAS_MODE_INDEXED_16);
  chafa_canvas_config_set_color_space(config, CHAFA_COLOR_SPACE_RGB);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  // Of the colours under a symbol's part, one that is there rather than a blend.
  chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
  // Repeating a cell needs a sequence that not every terminal has.
  chafa_canvas_config_set_optimizations(config, CHAFA_OPTIMIZATION_REUSE_ATTRIBUTES);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                            CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD |
                                            CHAFA_SYMBOL_TAG_SEXTANT));
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_symbol_map_unref(symbols);
  return config;
}

}  // namespace

Picture::Picture(TerminalLook look, ChafaTermInfo* info)
    : look_(look),
      info_(info),
      config_(NewConfig(look)),
      symbolRows_(config_, info),
      penRgb_(PenColours()) {
  chafa_term_info_ref(info_);
}

Picture::~Picture() {
  chafa_canvas_config_unref(config_);
  chafa_term_info_unref(info_);
}

void Picture::Fit(const TerminalSize& size) {
  const bool symbols = look_.graphics == GraphicsMode::Symbols;
  const bool cellsKnown =
      size.widthPx > 0 && size.heightPx > 0 && size.columns > 0 && size.rows > 0;
  const int cellWidthPx = cellsKnown ? size.widthPx / size.columns : kGuessedCellWidthPx;
  const int cellHeightPx = cellsKnown ? size.heightPx / size.rows : kGuessedCellHeightPx;
  // A sixel image that reaches the bottom row would scroll the screen.
  columns_ = std::max(1, size.columns);
  rows_ = std::max(1, symbols ? size.rows : size.rows - 1);
  chafa_calc_canvas_geometry(kFrameWidth, kFrameHeight, &columns_, &rows_,
                             static_cast<gfloat>(cellWidthPx) / static_cast<gfloat>(cellHeightPx),
                             TRUE, FALSE);
  chafa_canvas_config_set_cell_geometry(config_, cellWidthPx, cellHeightPx);
  cellWidthPx_ = symbols ? kSymbolCellPx : cellWidthPx;
  cellHeightPx_ = symbols ? kSymbolCellPx : cellHeightPx;
  if (symbols) symbolRows_.Fit(columns_);
  drawn_ = false;
}

CellColours Picture::ColoursOf(const Palette& palette) const {
  CellColours colours;
  for (int colour = 0; colour < 16; ++colour) {
    const Rgb& shown = palette[colour];
    const int pen = AnsiPen(static_cast<std::uint8_t>(colour));
    const std::uint32_t rgb =
        std::uint32_t{shown.red} << 16 | std::uint32_t{shown.green} << 8 | shown.blue;
    colours.pixelRgb[colour] = look_.truecolour ? rgb : penRgb_[pen];
    colours.raw[colour] = look_.truecolour ? static_cast<std::int32_t>(rgb) : pen;
  }
  return colours;
}

std::string Picture::DrawPixels(const Palette& palette) {
  const CellColours colours = ColoursOf(palette);
  const std::size_t width = std::size_t{static_cast<unsigned>(columns_)} * cellWidthPx_;
  rgb_.resize(3 * colours_.size());
  std::uint8_t* out = rgb_.data();
  for (const std::uint8_t colour : colours_) {
    const std::uint32_t value = colours.pixelRgb[colour];
    *out++ = static_cast<std::uint8_t>(value >> 16);
    *out++ = static_cast<std::uint8_t>(value >> 8);
    *out++ = static_cast<std::uint8_t>(value);
  }
  chafa_canvas_config_set_geometry(config_, columns_, rows_);
  ChafaCanvas* canvas = chafa_canvas_new(config_);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb_.data(), static_cast<gint>(width),
                               rows_ * cellHeightPx_, static_cast<gint>(width * 3));
  GString* printed = chafa_canvas_print(canvas, info_);
  std::string text = MoveTo(1, 1);
  text.append(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_canvas_unref(canvas);
  // kitty keeps every image it is sent: the last frame's goes before the next is placed.
  if (look_.graphics == GraphicsMode::Kitty) text.insert(0, kDeleteKittyImages);
  return text;
}

std::string Picture::Render(const Raster& raster, const Palette& palette) {
  const bool all = !drawn_ || palette != drawnPalette_;
  std::vector<bool> changed(rows_);
  bool any = false;
  for (int row = 0; row < rows_; ++row) {
    const RasterRows under = RowsUnder(row, rows_);
    const std::size_t from = std::size_t{kScreenWidth} * under.begin;
    const std::size_t length = std::size_t{kScreenWidth} * (under.end - under.begin);
    changed[row] = all || std::memcmp(&raster[from], &drawnRaster_[from], length) != 0;
    any = any || changed[row];
  }
  drawn_ = true;
  drawnRaster_ = raster;
  drawnPalette_ = palette;
  if (!any) return {};
  if (look_.graphics != GraphicsMode::Symbols) {
    // A picture of pixels is one image, drawn whole.
    ScaleNearest(raster, columns_ * cellWidthPx_, rows_ * cellHeightPx_, colours_);
    return DrawPixels(palette);
  }
  // Each run of changed rows of cells is drawn on its own.
  const CellColours colours = ColoursOf(palette);
  std::string text;
  for (int row = 0; row < rows_;) {
    int end = row;
    while (end < rows_ && changed[end]) ++end;
    if (end == row) {
      ++row;
      continue;
    }
    ReduceToCells(raster, columns_, rows_, colours_, row, end);
    text += symbolRows_.Draw(colours_, row, end, colours);
    row = end;
  }
  return text;
}

}  // namespace platform::terminal
