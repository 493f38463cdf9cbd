// SPDX-License-Identifier: GPL-2.0-or-later
// Module sonido: every sound of the game on the PC speaker, played to its end before returning.
#pragma once

#include <cstdint>

namespace sonido {

// A 150 ms tone of hz, then silence.
void Beep(std::uint16_t hz);
// Tune 1 when all pairs are found, 2 for a pair, 3 when the game is lost or abandoned; any other
// number plays nothing.
void PlayTune(std::uint16_t tune);

}  // namespace sonido
