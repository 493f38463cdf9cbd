// SPDX-License-Identifier: GPL-2.0-or-later
// What a device hands the run loop as its medium reports it: the player's keys, an interrupt, a
// picture lost. Every way of playing ends up here as the keys a keyboard player would have typed.
#pragma once

#include "platform/run/pad_keys.h"
#include "platform/services/keyboard.h"

namespace platform {

// A key the player typed now. It reaches the type-ahead queue on the clock's next whole
// millisecond, or is dropped there if the queue is full, as on the PC. Ctrl-C ends the run.
void LiveKeyTyped(Key key);
// The player pressed the mouse's main button or touched the screen at (x, y) of the 640 x 350
// screen (in text mode too: 80 x 25 cells of 8 x 14). What the game said a press there means
// becomes keys (run/pointer_keys.h), all typed at once; those the queue has no room for wait for
// it, so that no step of a walk is lost.
void PointerPressed(int x, int y);
// A gamepad's button was pressed or let go, its left stick moved (each axis -1 to 1, right and
// down positive): run/pad_keys.h makes them keys, typed as the player's.
void PadButtonChanged(PadButton button, bool pressed);
void PadStickMoved(float x, float y);
// The player ends the run: Ctrl-C, the window closed, the terminal gone.
[[noreturn]] void PlayerInterrupted();
// What the medium showed is gone (a window exposed or resized): the next frame shows it all.
void PictureLost();

}  // namespace platform
