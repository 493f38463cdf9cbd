// SPDX-License-Identifier: GPL-2.0-or-later
// Symbols are matched only for the rows of cells over raster rows that changed, and written only
// where a cell changed; an image is drawn whole, as one sixel or kitty image of its own making
// (chafa 1.12's images shear when their width is not a multiple of four pixels).
#include "platform/devices/terminal/picture.h"

#include <algorithm>
#include <cstring>

#include "platform/devices/terminal/cell_image.h"
#include "platform/devices/terminal/console_text.h"
#include "platform/devices/terminal/kitty_image.h"
#include "platform/devices/terminal/sixel.h"
#include "platform/devices/terminal/text_overlay.h"
#include "platform/state/drawn_text.h"
#include "platform/state/font.h"

namespace platform::terminal {
namespace {

// The 640 x 350 raster fills a 4 : 3 frame: a pixel is 48/35 as tall as wide.
constexpr int kFrameWidth = 4 * 160;
constexpr int kFrameHeight = 3 * 160;
// Most terminals' cells are twice as tall as wide; sixel and kitty need them in pixels.
constexpr int kGuessedCellWidthPx = 10;
constexpr int kGuessedCellHeightPx = 20;
// Below three quarters of the raster's width, the image's 8 x 14 glyphs are too small to read.
constexpr int kReadableImageWidthPx = kScreenWidth * 3 / 4;
// A cell that no character equals: drawn at the next Render.
constexpr SymbolCell kUnknown{0xFFFFFFFF, 0, 0};
// Left as the terminal has it.
constexpr SymbolCell kUntouched{0, 0, 0};

}  // namespace

Picture::Picture(TerminalLook look) : look_(look) {
  if (look_.graphics == GraphicsMode::Symbols) {
    matcher_ = std::make_unique<SymbolMatcher>(look_.sextants);
  }
  colours_.truecolour = look_.truecolour;
  colours_.brown256 = look_.colours256;
}

Picture::~Picture() = default;

void Picture::Fit(const TerminalSize& size) {
  const bool symbols = look_.graphics == GraphicsMode::Symbols;
  const bool cellsKnown =
      size.widthPx > 0 && size.heightPx > 0 && size.columns > 0 && size.rows > 0;
  const int cellWidthPx = cellsKnown ? size.widthPx / size.columns : kGuessedCellWidthPx;
  const int cellHeightPx = cellsKnown ? size.heightPx / size.rows : kGuessedCellHeightPx;
  paneColumns_ = std::max(1, size.columns);
  // An image that reaches the bottom row would scroll the screen.
  columns_ = paneColumns_;
  rows_ = std::max(1, symbols ? size.rows : size.rows - 1);
  chafa_calc_canvas_geometry(kFrameWidth, kFrameHeight, &columns_, &rows_,
                             static_cast<gfloat>(cellWidthPx) / static_cast<gfloat>(cellHeightPx),
                             TRUE, FALSE);
  imageWidthPx_ = symbols ? 0 : columns_ * cellWidthPx;
  imageHeightPx_ = symbols ? 0 : rows_ * cellHeightPx;
  picture_.Resize(columns_, rows_);
  frame_.Resize(paneColumns_, rows_);
  shown_.Resize(paneColumns_, rows_, kUnknown);
  drawn_ = false;
}

std::string Picture::Render(const Screen& screen, const Palette& palette) {
  if (palette != drawnPalette_) {
    drawn_ = false;
    std::fill(shown_.cells.begin(), shown_.cells.end(), kUnknown);
  }
  colours_.palette = palette;
  std::vector<bool> changed(static_cast<std::size_t>(rows_));
  for (int row = 0; row < rows_; ++row) {
    const RasterRows under = RowsUnder(row, rows_);
    const std::size_t from = std::size_t{kScreenWidth} * under.begin;
    const std::size_t length = std::size_t{kScreenWidth} * (under.end - under.begin);
    changed[row] = !drawn_ || std::memcmp(&screen.raster[from], &drawnRaster_[from], length) != 0;
  }
  const bool any = std::find(changed.begin(), changed.end(), true) != changed.end();
  drawn_ = true;
  drawnRaster_ = screen.raster;
  drawnPalette_ = palette;
  if (look_.graphics == GraphicsMode::Symbols) return RenderSymbols(screen, changed);
  if (!any) return {};
  return RenderImage(screen, palette);
}

std::string Picture::RenderSymbols(const Screen& screen, const std::vector<bool>& changed) {
  // The picture is what lies around the text: a cell that the text covers only in part shows no
  // strokes of its glyphs.
  textless_ = screen.raster;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      if (!TextShownAt(screen, row, column)) continue;
      for (int y = (row - 1) * kGlyphHeight; y < row * kGlyphHeight; ++y) {
        std::fill_n(&textless_[y * kScreenWidth + (column - 1) * kGlyphWidth], kGlyphWidth, 0);
      }
    }
  }
  // Each run of changed rows of cells is matched on its own.
  for (int row = 0; row < rows_;) {
    int end = row;
    while (end < rows_ && changed[end]) ++end;
    if (end == row) {
      ++row;
      continue;
    }
    ReduceToCells(textless_, columns_, rows_, pixels_, row, end, matcher_->BlockRowCount());
    matcher_->Match(pixels_, row, end, picture_);
    row = end;
  }
  for (int row = 0; row < rows_; ++row) {
    std::copy_n(&picture_.At(0, row), columns_, &frame_.At(0, row));
  }
  OverlayText(screen, columns_, frame_);
  return DrawChangedCells(frame_, shown_, colours_);
}

std::string Picture::RenderImage(const Screen& screen, const Palette& palette) {
  std::string text = MoveTo(1, 1);
  ScaleNearest(screen.raster, imageWidthPx_, imageHeightPx_, pixels_);
  if (look_.graphics == GraphicsMode::Sixel) {
    text += EncodeSixel(pixels_, imageWidthPx_, imageHeightPx_, palette);
  } else {
    text += EncodeKittyImage(pixels_, imageWidthPx_, imageHeightPx_, columns_, rows_, palette);
  }
  if (imageWidthPx_ < kReadableImageWidthPx) text += TextOverImage(screen);
  return text;
}

std::string Picture::TextOverImage(const Screen& screen) {
  std::fill(frame_.cells.begin(), frame_.cells.end(), kUntouched);
  OverlayText(screen, columns_, frame_);
  // The image was drawn again under all of it.
  std::fill(shown_.cells.begin(), shown_.cells.end(), kUntouched);
  return DrawChangedCells(frame_, shown_, colours_);
}

}  // namespace platform::terminal
