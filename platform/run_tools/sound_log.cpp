// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's timeline written out as the sound log.
#include "platform/run_tools/sound_log.h"

#include <cstdio>

#include "platform/state/speaker_timeline.h"

namespace platform {

std::string SoundLog(bool wholeMilliseconds) {
  std::string log;
  char line[64];
  for (const SpeakerChange& change : SpeakerTimeline()) {
    if (wholeMilliseconds) {
      std::snprintf(line, sizeof line, "%lld %u\n", static_cast<long long>(change.atUs / 1000),
                    unsigned{change.hz});
    } else {
      std::snprintf(line, sizeof line, "%.3f %u\n", static_cast<double>(change.atUs) / 1000.0,
                    unsigned{change.hz});
    }
    log += line;
  }
  return log;
}

}  // namespace platform
