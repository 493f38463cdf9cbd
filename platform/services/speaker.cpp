// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's state and its timeline: every change is stamped with the clock and handed to the
// device, which renders it; the timeline also feeds the sound log.
#include "platform/services/speaker.h"

#include "platform/run/run.h"
#include "platform/run_tools/trace.h"
#include "platform/state/resets.h"
#include "platform/state/speaker_timeline.h"

namespace platform {
namespace {

// Below this the PC's timer divisor would not fit in 16 bits: such a tone changes nothing.
constexpr std::uint16_t kLowestHz = 19;

std::uint16_t currentHz = 0;
std::vector<SpeakerChange> timeline;

void Change(std::uint16_t hz) {
  if (hz == currentHz) return;
  currentHz = hz;
  const std::int64_t nowUs = NowUs();
  timeline.push_back({nowUs, hz});
  trace::SpeakerChanged(hz);
  HandSpeakerChange(nowUs, hz);
}

}  // namespace

void SoundOn(std::uint16_t hz) {
  if (hz < kLowestHz) return;
  Change(hz);
}

void SoundOff() {
  Change(0);
}

const std::vector<SpeakerChange>& SpeakerTimeline() {
  return timeline;
}

void ResetSpeaker() {
  currentHz = 0;
  timeline.clear();
}

}  // namespace platform
