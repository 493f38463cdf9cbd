// SPDX-License-Identifier: GPL-2.0-or-later
// A press on the screen as the keys a keyboard player would have typed: what the game said the
// screen means (state/pointer_meaning.h), where the press was, and the keys already on their way
// to the game, which a grid's cursor will have followed by the time the game takes these.
#pragma once

#include <span>
#include <vector>

#include "platform/services/keyboard.h"
#include "platform/state/pointer_meaning.h"

namespace platform {

// The keys for a press at (x, y) of the 640 x 350 screen. On a grid: the arrow keys that walk
// the cursor to the cell pressed, columns first and then rows, one cell a key, then Enter;
// nothing off the grid, or when an Escape is on its way (the game is being left).
std::vector<Key> PointerKeys(const PointerMeaning& meaning, int x, int y,
                             std::span<const Key> keysAhead);

}  // namespace platform
