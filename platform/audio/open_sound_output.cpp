// SPDX-License-Identifier: GPL-2.0-or-later
// The one way a live device gets its sound output, whichever sound library the program is built
// with: built into that library's device (devices/sdl_audio or devices/alsa_sound).
#include <cstdio>
#include <memory>
#include <string>

#include "platform/audio/stream_output.h"

namespace platform::audio {
namespace {

// What a muted run, or one with no sound device, plays.
class Silence final : public SoundOutput {
 public:
  void Resume() override {}
  void Change(std::int64_t, std::uint16_t) override {}
  void SetGain(float) override {}
  void TraceRendered() override {}
  std::int64_t Upkeep(std::int64_t) override { return kNeverUs; }
  void Close() override {}
};

}  // namespace

std::unique_ptr<SoundOutput> OpenSoundOutput(const RealTimeClock& clock, bool mute) {
  if (mute) return std::make_unique<Silence>();
  std::string failure;
  std::unique_ptr<SoundOutput> output = OpenSoundDevice(clock, failure);
  if (output) return output;
  std::fprintf(stderr, "tolimoza: no sound, %s\n", failure.c_str());
  return std::make_unique<Silence>();
}

}  // namespace platform::audio
