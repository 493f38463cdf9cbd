// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker: a tone that sounds until it is changed or stopped.
#pragma once

#include <cstdint>

namespace platform {

// A tone of hz until the next SoundOn or SoundOff; 18 Hz or less changes nothing.
void SoundOn(std::uint16_t hz);
void SoundOff();

}  // namespace platform
