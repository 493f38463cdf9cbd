// The speaker stream's trace and drain.
#include "platform/audio/stream_output.h"

#include <chrono>
#include <thread>

#include "platform/run_tools/trace.h"

namespace platform::audio {
namespace {

// How long closing waits at most for the last sounds to be heard.
constexpr auto kDrainLimit = std::chrono::seconds(1);
constexpr auto kDrainStep = std::chrono::milliseconds(5);

}  // namespace

void StreamOutput::TraceRendered() {
  while (const auto rendered = stream_.TakeRendered()) {
    // The block went to the device when it was rendered; each sample follows at the rate.
    const std::int64_t atUs =
        rendered->blockUs + (rendered->frame - rendered->blockFrame) * 1'000'000 / kSampleRate;
    trace::SoundRendered(atUs, rendered->frame, rendered->hz, rendered->stampUs);
  }
}

void StreamOutput::Drain() {
  stream_.Change(clock_.NowUs(), 0);
  const auto limit = std::chrono::steady_clock::now() + kDrainLimit;
  while (!stream_.Idle() && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(kDrainStep);
  }
}

}  // namespace platform::audio
