// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's changes as the clock stamped them, for the sound log and for tests.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct SpeakerChange {
  std::int64_t atUs = 0;
  std::uint16_t hz = 0;  // 0 for silence
};

const std::vector<SpeakerChange>& SpeakerTimeline();
// Silence and an empty timeline: a fresh run.
void ResetSpeaker();

}  // namespace platform
