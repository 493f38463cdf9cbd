// The speaker on the desktop's sound device through SDL's audio, opened with its own subsystem so
// that a failing device never takes a window down.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/audio/sound_output.h"
#include "platform/audio/speaker_stream.h"

namespace platform::audio {

class SdlSoundOutput final : public SoundOutput {
 public:
  explicit SdlSoundOutput(const RealTimeClock& clock) : clock_(clock) {}
  SdlSoundOutput(const SdlSoundOutput&) = delete;
  SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;
  ~SdlSoundOutput() override { Close(); }

  // Opens the default device, paused; empty when it is open, else what failed.
  std::string Open();
  void Resume() override;
  void Change(std::int64_t atUs, std::uint16_t hz) override;
  void TraceRendered() override;
  void Close() override;

 private:
  static void Fill(void* self, Uint8* stream, int bytes);

  const RealTimeClock& clock_;
  SpeakerStream stream_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace platform::audio
