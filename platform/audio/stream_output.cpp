// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker stream's trace, its rest in silence and its drain. Resting stops the sound
// device's thread, which otherwise wakes for every block of silence; the next change starts it
// again at once, and the stream lays its line anew from the first block, so that the change
// still lands at its sample when the device comes back within the stream's lead (or, later, the
// tone keeps its length).
#include "platform/audio/stream_output.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/run_tools/trace.h"

namespace platform::audio {
namespace {

// How long closing waits at most for the last sounds to be heard.
constexpr auto kDrainLimit = std::chrono::seconds(1);
constexpr auto kDrainStep = std::chrono::milliseconds(5);
// A change of gain by 1 (the default level) takes a block, 5 ms: no click, and no slow slide.
constexpr float kGainStepPerFrame = 1.0F / kBlockFrames;

}  // namespace

void StreamOutput::Render(float* out, int frames) {
  stream_.Render(out, frames, clock_.NowUs());
  const float gain = gain_;
  // At the default level the samples are the stream's own, untouched.
  if (gain == 1.0F && appliedGain_ == 1.0F) return;
  for (int i = 0; i < frames; ++i) {
    appliedGain_ =
        std::clamp(gain, appliedGain_ - kGainStepPerFrame, appliedGain_ + kGainStepPerFrame);
    out[i] = std::clamp(out[i] * appliedGain_, -1.0F, 1.0F);
  }
}

void StreamOutput::TraceRendered() {
  while (const auto rendered = stream_.TakeRendered()) {
    // The block went to the device when it was rendered; each sample follows at the rate, and
    // the change is heard as its band-limited edge's middle.
    const std::int64_t atUs =
        rendered->blockUs +
        (rendered->frame + kEdgeDelayFrames - rendered->blockFrame) * 1'000'000 / kSampleRate;
    trace::SoundRendered(atUs, rendered->frame, rendered->hz, rendered->stampUs);
  }
}

void StreamOutput::Change(std::int64_t atUs, std::uint16_t hz) {
  lastChangeUs_ = atUs;
  lastHz_ = hz;
  if (resting_) {
    if (hz == 0) return;
    stream_.Restart();
    if (!StartDevice()) return;
    resting_ = false;
  }
  stream_.Change(atUs, hz);
}

std::int64_t StreamOutput::Upkeep(std::int64_t nowUs) {
  if (resting_ || lastHz_ != 0 || !MayRest()) return kNeverUs;
  const std::int64_t restUs = lastChangeUs_ + kRestAfterUs;
  if (nowUs < restUs) return restUs;
  // The silence's fade has long been rendered: a stream not yet idle has a stalled device.
  if (!stream_.Idle()) return nowUs + kRestAfterUs;
  StopDevice();
  resting_ = true;
  return kNeverUs;
}

void StreamOutput::Drain() {
  if (resting_) return;
  stream_.Change(clock_.NowUs(), 0);
  const auto limit = std::chrono::steady_clock::now() + kDrainLimit;
  while (!stream_.Idle() && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(kDrainStep);
  }
}

}  // namespace platform::audio
