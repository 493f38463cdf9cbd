// SPDX-License-Identifier: GPL-2.0-or-later
// chafa's canvas matches symbols for every cell it draws, whatever the cell holds; a flat cell
// needs no match, and on the game's screens two cells in three are flat.
#include "platform/devices/terminal/symbol_rows.h"

#include <algorithm>

#include "platform/devices/terminal/cell_image.h"
#include "platform/devices/terminal/console_text.h"

namespace platform::terminal {
namespace {

// Both canvases come from the one shared config, so its geometry is set right before each
// creation; row_ keeps its own size when Draw later makes a taller canvas.
ChafaCanvas* NewCanvas(ChafaCanvasConfig* config, int columns, int rows) {
  chafa_canvas_config_set_geometry(config, columns, rows);
  return chafa_canvas_new(config);
}

}  // namespace

SymbolRows::SymbolRows(ChafaCanvasConfig* config, ChafaTermInfo* info)
    : config_(config), info_(info) {
  chafa_canvas_config_ref(config_);
  chafa_term_info_ref(info_);
}

// row_ is still null when Fit was never called.
SymbolRows::~SymbolRows() {
  if (row_ != nullptr) chafa_canvas_unref(row_);
  chafa_term_info_unref(info_);
  chafa_canvas_config_unref(config_);
}

// Has to run before Draw, with at least one column: Draw divides by columns_ and writes into row_.
// A repeated call replaces the old row.
void SymbolRows::Fit(int columns) {
  columns_ = columns;
  if (row_ != nullptr) chafa_canvas_unref(row_);
  row_ = NewCanvas(config_, columns, 1);
  // A canvas prints what is set into it only once it has been drawn.
  const std::uint8_t black[3] = {0, 0, 0};
  // One black pixel stretched over the row is enough, since Draw sets each cell anew before
  // printing.
  chafa_canvas_draw_all_pixels(row_, CHAFA_PIXEL_RGB8, black, 1, 1, 3);
}

// Works in three passes: sort cells into flat and mixed, let chafa draw the mixed ones packed
// together, then set and print row by row. Rows index cells from the top of the picture, not from
// firstRow, so cells must reach down to endRow.
std::string SymbolRows::Draw(const std::vector<std::uint8_t>& cells, int firstRow, int endRow,
                             const CellColours& colours) {
  const std::size_t width = std::size_t{static_cast<unsigned>(columns_)} * kSymbolCellPx;
  const auto pixel = [&](int row, int column, int y) {
    return &cells[width * (row * kSymbolCellPx + y) + column * kSymbolCellPx];
  };
  // Which cells are flat, and the pixels of the others side by side, columns_ to a row.
  uniform_.assign(std::size_t{static_cast<unsigned>(columns_)} * (endRow - firstRow), -1);
  std::vector<int> mixed;
  for (int row = firstRow; row < endRow; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const std::uint8_t first = *pixel(row, column, 0);
      bool flat = true;
      for (int y = 0; y < kSymbolCellPx && flat; ++y) {
        const std::uint8_t* line = pixel(row, column, y);
        flat = std::all_of(line, line + kSymbolCellPx, [&](std::uint8_t c) { return c == first; });
      }
      // Counted from firstRow, as uniform_ holds only the rows being drawn.
      const int cell = (row - firstRow) * columns_ + column;
      if (flat) {
        uniform_[cell] = first;
      } else {
        mixed.push_back(cell);
      }
    }
  }
  // Rounded up: with 80 columns, 85 mixed cells give (85 + 79) / 80 = 2 rows. Slots left over in
  // the last row stay black and are not read back.
  const int mixedRows = (static_cast<int>(mixed.size()) + columns_ - 1) / columns_;
  ChafaCanvas* gathered = nullptr;
  if (!mixed.empty()) {
    mixedRgb_.assign(3 * width * mixedRows * kSymbolCellPx, 0);
    for (std::size_t slot = 0; slot < mixed.size(); ++slot) {
      const int row = firstRow + mixed[slot] / columns_;
      const int column = mixed[slot] % columns_;
      for (int y = 0; y < kSymbolCellPx; ++y) {
        const std::uint8_t* from = pixel(row, column, y);
        // With 80 columns of 8 pixels, slot 81 is row 1, column 1 of the gathered canvas, so its
        // first byte is at 3 * (640 * 8 + 8) = 15384.
        std::uint8_t* to = &mixedRgb_[3 * (width * (slot / columns_ * kSymbolCellPx + y) +
                                           slot % columns_ * kSymbolCellPx)];
        for (int x = 0; x < kSymbolCellPx; ++x) {
          const std::uint32_t rgb = colours.pixelRgb[from[x]];
          *to++ = static_cast<std::uint8_t>(rgb >> 16);
          *to++ = static_cast<std::uint8_t>(rgb >> 8);
          *to++ = static_cast<std::uint8_t>(rgb);
        }
      }
    }
    gathered = NewCanvas(config_, columns_, mixedRows);
    chafa_canvas_draw_all_pixels(gathered, CHAFA_PIXEL_RGB8, mixedRgb_.data(),
                                 static_cast<gint>(width), mixedRows * kSymbolCellPx,
                                 static_cast<gint>(3 * width));
  }

  std::string text;
  // Advances in the same row-by-row order that filled mixed, so the nth mixed cell finds the nth
  // gathered one. A cell marked -1 also implies that gathered exists.
  std::size_t slot = 0;
  for (int row = firstRow; row < endRow; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const int cell = (row - firstRow) * columns_ + column;
      if (uniform_[cell] >= 0) {
        const std::int32_t raw = colours.raw[uniform_[cell]];
        chafa_canvas_set_char_at(row_, column, 0, U' ');
        chafa_canvas_set_raw_colors_at(row_, column, 0, raw, raw);
        continue;
      }
      const int x = static_cast<int>(slot % columns_);
      const int y = static_cast<int>(slot / columns_);
      ++slot;
      gint foreground = 0;
      gint background = 0;
      // Raw colours can be carried over unchanged because both canvases have the same config and
      // so the same canvas mode.
      chafa_canvas_get_raw_colors_at(gathered, x, y, &foreground, &background);
      chafa_canvas_set_char_at(row_, column, 0, chafa_canvas_get_char_at(gathered, x, y));
      chafa_canvas_set_raw_colors_at(row_, column, 0, foreground, background);
    }
    // The printed string belongs to the caller and is freed once its bytes are appended.
    GString* printed = chafa_canvas_print(row_, info_);
    text += MoveTo(row + 1, 1);
    text.append(printed->str, printed->len);
    g_string_free(printed, TRUE);
  }
  if (gathered != nullptr) chafa_canvas_unref(gathered);
  return text;
}

}  // namespace platform::terminal
