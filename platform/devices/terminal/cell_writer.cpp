// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's cursor is followed while cells are written, so that a run of cells needs no move
// of its own; at the right edge (wrapping is off) it is no longer known.
#include "platform/devices/terminal/cell_writer.h"

#include "platform/devices/terminal/console_text.h"
#include "platform/devices/terminal/sgr_colours.h"
#include "platform/state/cp437.h"

namespace platform::terminal {
namespace {

constexpr std::uint8_t kBrown = 6;
constexpr int kBrown256 = 130;  // #AF5F00

void AppendColour(std::string& out, std::uint8_t colour, bool behind,
                  const TerminalColours& colours) {
  if (colour == kDefaultColour) {
    out += behind ? "49" : "39";
  } else if (colours.truecolour) {
    const Rgb& rgb = colours.palette[colour & 0x0F];
    out += behind ? "48;2;" : "38;2;";
    out +=
        std::to_string(rgb.red) + ";" + std::to_string(rgb.green) + ";" + std::to_string(rgb.blue);
  } else if (colours.brown256 && (colour & 0x0F) == kBrown) {
    out += behind ? "48;5;" : "38;5;";
    out += std::to_string(kBrown256);
  } else {
    out += std::to_string(behind ? BackgroundSgr(colour) : ForegroundSgr(colour));
  }
}

}  // namespace

std::string ColourSequence(std::uint8_t foreground, std::uint8_t background,
                           const TerminalColours& colours) {
  std::string out = "\x1b[";
  AppendColour(out, foreground, false, colours);
  out += ';';
  AppendColour(out, background, true, colours);
  out += 'm';
  return out;
}

std::string DrawChangedCells(const CellGrid& now, CellGrid& shown, const TerminalColours& colours) {
  std::string out;
  int cursorColumn = -1;
  int cursorRow = -1;
  bool coloured = false;
  std::uint8_t foreground = 0;
  std::uint8_t background = 0;
  for (int row = 0; row < now.rows; ++row) {
    for (int column = 0; column < now.columns; ++column) {
      const SymbolCell& cell = now.At(column, row);
      SymbolCell& was = shown.At(column, row);
      if (cell == was || cell.ch == 0) continue;
      was = cell;
      if (row != cursorRow || column != cursorColumn) out += MoveTo(row + 1, column + 1);
      // A blank shows only its background: its foreground may stay as it is.
      const bool sameForeground = cell.foreground == foreground || cell.ch == U' ';
      if (!coloured || !sameForeground || cell.background != background) {
        const std::uint8_t front = cell.ch == U' ' && coloured ? foreground : cell.foreground;
        out += ColourSequence(front, cell.background, colours);
        coloured = true;
        foreground = front;
        background = cell.background;
      }
      AppendUtf8(out, cell.ch);
      cursorRow = row;
      cursorColumn = column + 1 < now.columns ? column + 1 : -1;
    }
  }
  if (coloured) out += "\x1b[0m";
  return out;
}

}  // namespace platform::terminal
