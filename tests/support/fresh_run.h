// SPDX-License-Identifier: GPL-2.0-or-later
// A new run of the program inside a test or fuzz process, on the headless device: every test
// and every fuzz target starts its run here, so that none of them leaves out a reset.
#pragma once

#include "platform/state/time_of_day.h"

namespace testing_support {

// The platform as the program finds it at its start, headless: text mode, a blank console with
// the cursor at (1, 1), no keys on their way, silence, no end actions, no file fault pending,
// the clock at 0 and the time of day at startTime.
void FreshRun(platform::DayHundredths startTime = 0);

}  // namespace testing_support
