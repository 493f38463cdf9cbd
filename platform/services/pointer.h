// SPDX-License-Identifier: GPL-2.0-or-later
// What a click or a tap on the screen means: the game says so for the screen it shows, and the
// run loop turns each press of a mouse, a finger or a gamepad into the keys a keyboard player
// would have typed there, through the type-ahead queue. Nothing here is shown or sounded.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/services/keyboard.h"

namespace platform {

// A grid of cells over which the arrow keys move a cursor, one cell a key and never past an
// edge, and on which Enter acts at the cursor. In screen pixels; cell (0, 0) is the top left.
struct PointerGrid {
  int left = 0;
  int top = 0;
  int cellWidth = 1;
  int cellHeight = 1;
  int columns = 0;
  int rows = 0;
};

// A part of the screen that types keys when pressed.
struct PointerTarget {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<Key> keys;
};

// A press on a cell of the grid walks the cursor there and presses Enter; the cursor is now at
// (column, row). The run loop follows it through the arrow keys the game takes from here on.
void PointAtGrid(const PointerGrid& grid, int column, int row);
// A press on a target types its keys; elsewhere nothing.
void PointAtTargets(std::vector<PointerTarget> targets);
// The game waits for any key: a press anywhere (or any gamepad button) is one.
void PointAnywhereForAKey();
// A press means nothing.
void PointAtNothing();

// The console's text cells from (column, row) to (lastColumn, lastRow), counted from 1, as a
// target; the cells are those of the text console and of text on the graphics screen alike.
PointerTarget TextCellsTarget(int column, int row, int lastColumn, int lastRow,
                              std::vector<Key> keys);

}  // namespace platform
