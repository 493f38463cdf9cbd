// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's state and its changes: every change is stamped with the clock and handed to the
// device, which renders it, and to whoever watches (the sound log); kept only when asked, so that
// a long run's memory does not grow with its sounds.
#include "platform/services/speaker.h"

#include <utility>

#include "platform/run/run.h"
#include "platform/run_tools/trace.h"
#include "platform/state/resets.h"
#include "platform/state/speaker_timeline.h"

namespace platform {
namespace {

// Below this the PC's timer divisor would not fit in 16 bits: such a tone changes nothing.
constexpr std::uint16_t kLowestHz = 19;

std::uint16_t currentHz = 0;
bool keeping = false;
std::vector<SpeakerChange> timeline;
std::vector<std::function<void(const SpeakerChange&)>> watchers;

void Change(std::uint16_t hz) {
  if (hz == currentHz) return;
  currentHz = hz;
  // The change belongs to the moment the game made it; a picture shown first does not delay it.
  const SpeakerChange change{NowUs(), hz};
  ShowPictureBeforeSound();
  if (keeping) timeline.push_back(change);
  for (const auto& watcher : watchers) watcher(change);
  trace::SpeakerChanged(hz);
  HandSpeakerChange(NowUs(), hz);
}

}  // namespace

void SoundOn(std::uint16_t hz) {
  if (hz < kLowestHz) return;
  Change(hz);
}

void SoundOff() {
  Change(0);
}

void OnSpeakerChange(std::function<void(const SpeakerChange&)> watcher) {
  watchers.push_back(std::move(watcher));
}

void KeepSpeakerTimeline() {
  keeping = true;
}

const std::vector<SpeakerChange>& SpeakerTimeline() {
  return timeline;
}

void ResetSpeaker() {
  currentHz = 0;
  timeline.clear();
}

}  // namespace platform
