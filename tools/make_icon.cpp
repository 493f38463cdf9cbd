// SPDX-License-Identifier: GPL-2.0-or-later
// Draws the game's icon with the game's own board code: a corner of a board with a pair found,
// two cards still face down and the cursor on the last card turned, and writes it as a square
// PNG of the given size or as an SVG. Usage: make_icon FILE.png SIZE | make_icon FILE.svg
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "board/panel.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/run/run.h"
#include "platform/services/graphics.h"
#include "tools/icon_image.h"

namespace {

using namespace platform;

constexpr std::uint16_t kCells = 2;  // across and down
constexpr std::uint16_t kLeft = 8;   // where the board is drawn; only the board is cut out
constexpr std::uint16_t kTop = 14;

struct Card {
  std::uint16_t column, row;
  bool faceUp;
  panel::PictureId picture;
};

// The two cards face down hide a second pair.
// clang-format off
constexpr Card kCards[] = {
    // column  row  faceUp  picture
    { 0,       0,   true,   0 },
    { 1,       0,   false,  1 },
    { 0,       1,   false,  1 },
    { 1,       1,   true,   0 },
};
// clang-format on
constexpr std::uint16_t kCursorColumn = 1;
constexpr std::uint16_t kCursorRow = 1;

// A board as NewBoard sets it up at level 0, moved to the corner of the screen.
panel::Board IconBoard() {
  panel::Board board{};
  board.lineColour = 14;
  board.cellWidth = 32;
  board.cellHeight = 25;
  board.boardWidth = kCells * board.cellWidth;
  board.boardHeight = kCells * board.cellHeight;
  board.boardLeft = kLeft;
  board.boardTop = kTop;
  return board;
}

void DrawIcon() {
  panel::Board record = IconBoard();
  panel::Board* board = &record;
  for (std::uint16_t k = 0; k <= kCells; ++k) {
    const auto x = static_cast<std::uint16_t>(kLeft + k * record.cellWidth);
    const auto y = static_cast<std::uint16_t>(kTop + k * record.cellHeight);
    DrawLine(x, kTop, x, kTop + record.boardHeight, record.lineColour);
    DrawLine(kLeft, y, kLeft + record.boardWidth, y, record.lineColour);
  }
  for (const Card& card : kCards) {
    record.grid[card.column][card.row] = card.picture;
    if (card.faceUp) {
      panel::TurnUp(card.column, card.row, board);
    } else {
      panel::TurnDown(card.column, card.row, board);
    }
  }
  panel::DrawCursor(kCursorColumn, kCursorRow, board);
}

int Usage() {
  std::fprintf(stderr, "usage: make_icon FILE.png SIZE | make_icon FILE.svg\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string path = argv[1];
  const bool svg = path.ends_with(".svg");
  const int sizePx = argc == 3 ? std::atoi(argv[2]) : 0;
  if (svg ? argc != 2 : argc != 3 || sizePx < 16 || sizePx > 1024) return Usage();

  HeadlessDevice device;
  BeginRun(device);
  SetGraphicsMode();
  DrawIcon();
  auto raster = std::make_unique<Raster>();
  RenderScreen(*raster);
  const icon::Picture picture =
      icon::CutOut(*raster, CurrentPalette(), kLeft, kTop, kCells * 32 + 1, kCells * 25 + 1);

  std::string error;
  const bool written = svg ? icon::WriteIconSvg(path, picture, error)
                           : icon::WriteIconPng(path, picture, sizePx, error);
  if (!written) {
    std::fprintf(stderr, "make_icon: cannot write %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
