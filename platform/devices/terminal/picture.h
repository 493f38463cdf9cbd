// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics screen in the terminal: the 640 x 350 raster in a 4 : 3 frame sized to the
// terminal, as Unicode block symbols in the terminal's colours with the game's text as text, or
// as one sixel or kitty image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/terminal/cell_grid.h"
#include "platform/devices/terminal/cell_writer.h"
#include "platform/devices/terminal/symbol_match.h"
#include "platform/devices/terminal/terminal_look.h"
#include "platform/devices/terminal/terminal_size.h"
#include "platform/state/screen.h"

namespace platform::terminal {

class Picture {
 public:
  explicit Picture(TerminalLook look);
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture();

  // Sizes the picture to the largest 4 : 3 frame that the terminal holds, from its top-left
  // cell, on a screen that has just been cleared: the next Render draws all of it.
  void Fit(const TerminalSize& size);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // The size of an image in pixels; 0 for symbols.
  int ImageWidthPx() const { return imageWidthPx_; }
  int ImageHeightPx() const { return imageHeightPx_; }

  // The graphics screen in these colours as terminal output: the cells that changed since the
  // last Render, or for an image the whole image when anything in it changed.
  std::string Render(const Screen& screen, const Palette& palette);

 private:
  std::string RenderSymbols(const Screen& screen, const std::vector<bool>& changed);
  std::string RenderImage(const Screen& screen, const Palette& palette);
  // The text over an image, when the image's own is too small to read.
  std::string TextOverImage(const Screen& screen);

  TerminalLook look_;
  std::unique_ptr<SymbolMatcher> matcher_;
  int paneColumns_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  int imageWidthPx_ = 0;
  int imageHeightPx_ = 0;
  Raster textless_{};                 // the raster with the text's cells in colour 0
  std::vector<std::uint8_t> pixels_;  // colour numbers: symbol cells' 8 x 8, or the image
  CellGrid picture_;                  // the symbols of the picture alone
  CellGrid frame_;                    // the picture with the text over it, the pane's width
  CellGrid shown_;                    // what the terminal shows
  TerminalColours colours_;
  // What the last Render drew from; nothing after Fit.
  bool drawn_ = false;
  Raster drawnRaster_{};
  Palette drawnPalette_{};
};

}  // namespace platform::terminal
