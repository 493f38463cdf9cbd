// SPDX-License-Identifier: GPL-2.0-or-later
// The seam between a device and the sound card: the speaker's changes go in stamped by the run's
// real-time clock, and the sound device plays them as a stream (speaker_stream.h). Which sound
// library plays them is chosen at build time; the devices only see this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/real_time_clock.h"

namespace platform::audio {

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Starts playing: from now on the sound device reads the clock.
  virtual void Resume() = 0;
  // The speaker changes to hz (0 for silence) at atUs on the clock.
  virtual void Change(std::int64_t atUs, std::uint16_t hz) = 0;
  // What every sample is multiplied by from now on (sound_level.h), reached within a moment
  // so that the change never clicks.
  virtual void SetGain(float gain) = 0;
  // Hands the trace what was rendered since the last call; from the game's thread.
  virtual void TraceRendered() = 0;
  // From the game's thread whenever it is about to sleep: after a long silence the sound
  // device rests (its thread no longer wakes), until the next change wakes it. When this should
  // be called again, at the latest; kNever when nothing is due.
  virtual std::int64_t Upkeep(std::int64_t nowUs) = 0;
  // Silences the speaker, lets what is still to sound play out (a moment at most) and closes.
  virtual void Close() = 0;
};

// The desktop's default sound device, paused, playing on clock; muted, or with no device to open
// (said on stderr in one line), an output that stays silent.
std::unique_ptr<SoundOutput> OpenSoundOutput(const RealTimeClock& clock, bool mute);

}  // namespace platform::audio
