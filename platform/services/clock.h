// SPDX-License-Identifier: GPL-2.0-or-later
// Time and chance: Delay, and the random generator that reseeds from the time of day.
#pragma once

#include <cstdint>

namespace platform {

// Waits ms milliseconds; a tone goes on sounding.
void Delay(std::uint16_t ms);
// Restarts the random sequence from the time of day, as the PC's clock showed it.
void Randomize();
// The next number of the sequence modulo n; unreduced for n = 0.
std::uint16_t Random(std::uint16_t n);

// The time of day as the PC's clock shows it, advancing about 18.2 times a second.
struct TimeOfDay {
  std::uint16_t hours = 0;
  std::uint16_t minutes = 0;
  std::uint16_t seconds = 0;
  std::uint16_t hundredths = 0;
};
TimeOfDay CurrentTimeOfDay();

}  // namespace platform
