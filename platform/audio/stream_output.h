// SPDX-License-Identifier: GPL-2.0-or-later
// What every sound device that plays the speaker stream shares: the stream the game's changes
// go into, the trace of what was rendered, and the drain before closing. A device adds only how
// its sound library opens, feeds and closes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/sound_output.h"
#include "platform/audio/speaker_stream.h"

namespace platform::audio {

// How long the speaker must have been silent before the sound device rests.
inline constexpr std::int64_t kRestAfterUs = 2'000'000;

class StreamOutput : public SoundOutput {
 public:
  explicit StreamOutput(const RealTimeClock& clock) : clock_(clock) {}
  StreamOutput(const StreamOutput&) = delete;
  StreamOutput& operator=(const StreamOutput&) = delete;

  void Change(std::int64_t atUs, std::uint16_t hz) override;
  void SetGain(float gain) override { gain_ = gain; }
  void TraceRendered() override;
  std::int64_t Upkeep(std::int64_t nowUs) override;
  bool Resting() const { return resting_; }

 protected:
  // Sound thread: the next frames, rendered now at the gain asked for.
  void Render(float* out, int frames);
  // Silences the speaker and waits (a moment at most) until all it had to play has sounded;
  // nothing to wait for while the device rests.
  void Drain();
  // How the sound library stops its device and its thread, and starts them again (false when
  // it cannot): the stream is idle and its thread stopped in between.
  virtual void StopDevice() = 0;
  virtual bool StartDevice() = 0;
  // Whether the device may rest at all: not one that records what it plays to a file.
  virtual bool MayRest() const { return true; }

 private:
  const RealTimeClock& clock_;
  SpeakerStream stream_;
  std::atomic<float> gain_{1.0F};
  float appliedGain_ = 1.0F;  // sound thread: moves towards gain_ a little every sample
  // The game's thread's view: the last change it made, and whether the device rests.
  std::int64_t lastChangeUs_ = 0;
  std::uint16_t lastHz_ = 0;
  bool resting_ = false;
};

// The sound library's device, open and paused; nullptr with what failed in failure. Each sound
// library the program can be built with defines it.
std::unique_ptr<SoundOutput> OpenSoundDevice(const RealTimeClock& clock, std::string& failure);

}  // namespace platform::audio
