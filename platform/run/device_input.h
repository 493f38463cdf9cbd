// SPDX-License-Identifier: GPL-2.0-or-later
// What a device hands the run loop as its medium reports it: the player's keys, an interrupt, a
// picture lost. Every way of playing ends up here as the keys a keyboard player would have typed.
#pragma once

#include "platform/services/keyboard.h"

namespace platform {

// A key the player typed now. It reaches the type-ahead queue on the clock's next whole
// millisecond, or is dropped there if the queue is full, as on the PC. Ctrl-C ends the run.
void LiveKeyTyped(Key key);
// The player ends the run: Ctrl-C, the window closed, the terminal gone.
[[noreturn]] void PlayerInterrupted();
// What the medium showed is gone (a window exposed or resized): the next frame shows it all.
void PictureLost();

}  // namespace platform
