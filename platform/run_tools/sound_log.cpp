// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's changes written out as the sound log, a line as each comes.
#include "platform/run_tools/sound_log.h"

#include <cstdio>

#include "platform/run/run.h"
#include "platform/run_tools/output_files.h"
#include "platform/state/speaker_timeline.h"

namespace platform {
namespace {

OutputStream soundLog;

}  // namespace

bool StartSoundLog(const std::string& path, bool wholeMilliseconds, std::string& error) {
  if (!soundLog.Open(path, "sound log", error)) return false;
  OnSpeakerChange([wholeMilliseconds](const SpeakerChange& change) {
    char line[64];
    if (wholeMilliseconds) {
      std::snprintf(line, sizeof line, "%lld %u\n", static_cast<long long>(change.atUs / 1000),
                    unsigned{change.hz});
    } else {
      std::snprintf(line, sizeof line, "%.3f %u\n", static_cast<double>(change.atUs) / 1000.0,
                    unsigned{change.hz});
    }
    soundLog.Write(line);
  });
  AtProgramEnd([] { soundLog.Close(); });
  return true;
}

}  // namespace platform
