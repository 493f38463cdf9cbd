// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's changes as the clock stamped them, for the sound log and for tests. A run keeps
// none of them unless something asks: the sound log takes each as it comes, and a test that
// reads the whole timeline asks for it to be kept.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

struct SpeakerChange {
  std::int64_t atUs = 0;
  std::uint16_t hz = 0;  // 0 for silence
};

// Called with each change as it is made, from then on in this process.
void OnSpeakerChange(std::function<void(const SpeakerChange&)> watcher);
// From now on every run keeps its changes, for SpeakerTimeline.
void KeepSpeakerTimeline();
// The changes of this run, while they are kept; else empty.
const std::vector<SpeakerChange>& SpeakerTimeline();
// Silence and an empty timeline: a fresh run.
void ResetSpeaker();

}  // namespace platform
