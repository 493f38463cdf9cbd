// SPDX-License-Identifier: GPL-2.0-or-later
// Recording a run's keys as a key script: the time of day at the start, then every key that
// arrived in the type-ahead queue with the time since the one before, so that playing the script
// back with --keys replays the same game.
#pragma once

#include <cstdint>
#include <string>

#include "platform/services/keyboard.h"
#include "platform/state/time_of_day.h"

namespace platform {

// Turns arrivals into key-script text, one line for each key.
class KeyScriptWriter {
 public:
  // The first line: the time of day at start.
  std::string Start(DayHundredths startHundredths) const;
  // A key that arrived at atUs on the clock.
  std::string Arrival(Key key, std::int64_t atUs);

 private:
  std::int64_t lastArrivalMs_ = 0;
};

// Writes the script to path as the keys of this run arrive, so that it is whole however the run
// ends; false with the reason in error when the file cannot be created. A write that fails later
// is said, and the run ends with status 1.
bool StartRecording(const std::string& path, DayHundredths startHundredths, std::string& error);

}  // namespace platform
