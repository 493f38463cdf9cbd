// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker on the desktop's sound device through SDL's audio, opened with its own subsystem so
// that a failing device never takes a window down.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/audio/stream_output.h"

namespace platform::audio {

class SdlSoundOutput final : public StreamOutput {
 public:
  using StreamOutput::StreamOutput;
  ~SdlSoundOutput() override { Close(); }

  // Opens the default device, paused; empty when it is open, else what failed.
  std::string Open();
  void Resume() override;
  void Close() override;

 private:
  std::string OpenDevice();
  void StopDevice() override;
  bool StartDevice() override;
  bool MayRest() const override;
  static void Fill(void* self, Uint8* stream, int bytes);

  bool open_ = false;  // the audio subsystem
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace platform::audio
