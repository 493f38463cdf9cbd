// SPDX-License-Identifier: GPL-2.0-or-later
// Where the run's clock stands in the day at its start: as --time-of-day, a key script's
// time-of-day: token and a recording's first line give it.
#pragma once

#include <cstdint>

namespace platform {

// A time of day in hundredths of a second since midnight, 0 .. 8'639'999.
using DayHundredths = std::uint32_t;

void SetStartTimeOfDay(DayHundredths start);
DayHundredths StartTimeOfDay();

}  // namespace platform
