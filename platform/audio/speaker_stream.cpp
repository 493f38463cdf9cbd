// SPDX-License-Identifier: GPL-2.0-or-later
// Mapping the clock to samples: one fixed line through an anchor at the nominal 48 kHz, so that
// durations come out exact. A device whose clock drifts from the system's moves the present
// moment away from the lead it should have; the line is then laid again while the speaker is
// silent with nothing pending, where the move only lengthens or shortens a silence.
#include "platform/audio/speaker_stream.h"

#include <algorithm>

namespace platform::audio {
namespace {

constexpr std::int64_t kUsPerSecond = 1'000'000;
// The band of leads that needs no new anchor: narrow, since a device a little slow (as SDL's
// dummy and disk drivers are, by a few per cent) would otherwise put off every key's beep more
// and more.
constexpr std::int64_t kLowestLead = kBlockFrames;
constexpr std::int64_t kHighestLead = kLeadFrames + kBlockFrames / 2;

}  // namespace

bool SpeakerStream::Change(std::int64_t atUs, std::uint16_t hz) {
  if (!changes_.Push({atUs, hz})) return false;
  ++changesMade_;
  return true;
}

bool SpeakerStream::Idle() const {
  return silentAfter_.load(std::memory_order_acquire) == changesMade_;
}

std::int64_t SpeakerStream::SampleAt(std::int64_t atUs) const {
  return anchorFrame_ + (atUs - anchorUs_) * kSampleRate / kUsPerSecond;
}

void SpeakerStream::Anchor(std::int64_t nowUs) {
  anchored_ = true;
  anchorUs_ = nowUs;
  anchorFrame_ = renderedFrames_ + kLeadFrames;
}

void SpeakerStream::Render(float* out, int frames, std::int64_t nowUs) {
  const std::int64_t lead = SampleAt(nowUs) - renderedFrames_;
  const bool quiet = voice_.Silent() && changes_.Empty();
  if (!anchored_ || (quiet && (lead < kLowestLead || lead > kHighestLead))) Anchor(nowUs);

  if (quiet) {
    // Nothing sounds and nothing is due: most blocks, while the game waits.
    std::fill(out, out + frames, 0.0F);
    renderedFrames_ += frames;
    silentAfter_.store(changesRendered_, std::memory_order_release);
    return;
  }
  const std::int64_t end = renderedFrames_ + frames;
  const std::int64_t blockFrame = renderedFrames_;
  std::int64_t frame = renderedFrames_;
  for (;;) {
    const auto change = changes_.Peek();
    if (change && voice_.Silent() && SampleAt(change->atUs) < frame) {
      // A tone that comes too late for its first sample: the line moves on, so that the tone
      // keeps its length and only the silence before it grows.
      anchorFrame_ += frame - SampleAt(change->atUs);
    }
    // Any other change that comes too late for its sample sounds at once.
    const std::int64_t changeFrame = change ? std::max(SampleAt(change->atUs), frame) : end;
    const std::int64_t until = std::min(changeFrame, end);
    for (; frame < until; ++frame) *out++ = voice_.Next();
    if (changeFrame >= end) break;
    voice_.Set(change->hz);
    rendered_.Push({change->atUs, frame, nowUs, blockFrame, change->hz});
    changes_.Pop();
    ++changesRendered_;
  }
  renderedFrames_ = end;
  if (voice_.Silent()) silentAfter_.store(changesRendered_, std::memory_order_release);
}

std::optional<SpeakerStream::Rendered> SpeakerStream::TakeRendered() {
  std::optional<Rendered> rendered = rendered_.Peek();
  if (rendered) rendered_.Pop();
  return rendered;
}

}  // namespace platform::audio
