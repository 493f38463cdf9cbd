// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics screen drawn by chafa: the 640 x 350 raster in a 4 : 3 frame sized to the
// terminal, as Unicode block symbols in the terminal's colours, or as sixel or kitty pixels.
#pragma once

#include <chafa.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/devices/terminal/symbol_rows.h"
#include "platform/devices/terminal/terminal_look.h"
#include "platform/devices/terminal/terminal_size.h"
#include "platform/state/screen.h"

namespace platform::terminal {

class Picture {
 public:
  // Draws with the terminal's sequences from info (the picture keeps a reference).
  Picture(TerminalLook look, ChafaTermInfo* info);
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture();

  // Sizes the picture to the largest 4 : 3 frame that the terminal holds, from its top-left
  // cell; the next Render draws all of it.
  void Fit(const TerminalSize& size);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

  // The raster in these colours as terminal output: the rows of cells over raster rows that
  // changed since the last Render, or all of them after Fit.
  std::string Render(const Raster& raster, const Palette& palette);

 private:
  CellColours ColoursOf(const Palette& palette) const;
  // The whole picture of pixels from colours_.
  std::string DrawPixels(const Palette& palette);

  TerminalLook look_;
  ChafaTermInfo* info_;
  ChafaCanvasConfig* config_ = nullptr;
  SymbolRows symbolRows_;
  int columns_ = 0;
  int rows_ = 0;
  // The raster at whole pixels of each cell, so that rows of cells can be drawn apart: in
  // colour numbers, then in the colours that chafa is given.
  int cellWidthPx_ = 0;
  int cellHeightPx_ = 0;
  std::vector<std::uint8_t> colours_;
  std::vector<std::uint8_t> rgb_;  // pixels only
  // What the last Render drew from; nothing after Fit.
  bool drawn_ = false;
  Raster drawnRaster_{};
  Palette drawnPalette_{};
  // With 16 colours each colour number goes to chafa as the very colour of its pen, so that
  // chafa picks that pen and no other.
  std::array<std::uint32_t, 16> penRgb_{};
};

}  // namespace platform::terminal
