// SPDX-License-Identifier: GPL-2.0-or-later
// What each service keeps, put back as it is when the program starts: the run loop's fresh run
// calls these, and nothing else should.
#pragma once

namespace platform {

// Text mode, a blank console with white text at (1, 1), a black raster.
void ResetScreen();
// No words left on the input line.
void ResetLineInput();
// No scan code that ReadKey has still to hand on, and an empty type-ahead queue.
void ResetKeyboard();
// A press on the screen means nothing.
void ResetPointer();
// Silence and an empty timeline.
void ResetSpeaker();
// No comfort, and the game's texts in Spanish.
void ResetComforts();
// Midnight at the start, no running deadline, the generator at its initial state.
void ResetClock();

}  // namespace platform
