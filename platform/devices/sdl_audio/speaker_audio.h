// The speaker on the desktop's sound device: opened with its own SDL subsystem so that a failing
// device never takes the window down; without one the game plays silent after one notice line.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/audio/real_time_clock.h"
#include "platform/audio/speaker_stream.h"

namespace platform::sdl {

class SpeakerAudio {
 public:
  explicit SpeakerAudio(const RunClock& clock) : clock_(clock) {}
  SpeakerAudio(const SpeakerAudio&) = delete;
  SpeakerAudio& operator=(const SpeakerAudio&) = delete;
  ~SpeakerAudio() { Close(); }

  // Opens the default device, paused; on failure says so on stderr and stays silent.
  void Open();
  // Starts playing: from now on the audio thread reads the clock.
  void Resume();
  void Change(std::int64_t atUs, std::uint16_t hz);
  // Game thread: hands the trace the changes rendered since the last call.
  void TraceRendered();
  // Silences the speaker, lets what is still to sound play out (a moment at most) and closes.
  void Close();

 private:
  // Empty when the device is open, else what failed.
  std::string OpenDevice();
  static void Fill(void* self, Uint8* stream, int bytes);

  const RunClock& clock_;
  SpeakerStream stream_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace platform::sdl
