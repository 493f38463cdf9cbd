// SPDX-License-Identifier: GPL-2.0-or-later
// Opening, feeding and closing the sound device through SDL. The device's thread only renders
// the stream: no locks and no allocation there.
#include "platform/devices/sdl_audio/sdl_sound_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace platform::audio {
namespace {

// Sound libraries tried on the way to a device (ALSA's among them) complain on stderr about each
// one that is missing; the player gets one line instead.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace

std::unique_ptr<SoundOutput> OpenSoundDevice(const RealTimeClock& clock, std::string& failure) {
  auto output = std::make_unique<SdlSoundOutput>(clock);
  {
    const QuietStderr quiet;
    failure = output->Open();
  }
  if (!failure.empty()) return nullptr;
  return output;
}

std::string SdlSoundOutput::Open() {
  // Without a window (in a terminal) the program's own handling of signals stays.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // No session bus to start for the sound (see the window device).
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return std::string("the sound system failed (") + SDL_GetError() + ")";
  }
  const std::string failure = OpenDevice();
  if (!failure.empty()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return failure;
  }
  open_ = true;
  return {};
}

std::string SdlSoundOutput::OpenDevice() {
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBlockFrames;
  wanted.callback = &SdlSoundOutput::Fill;
  wanted.userdata = this;
  // Without allowed changes SDL converts to whatever the device needs, and the callback always
  // sees this format and block size.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) return std::string("no sound device could be opened (") + SDL_GetError() + ")";
  return {};
}

// A paused SDL device still plays silence, its thread waking for every block: resting closes
// it, and the audio subsystem (with its connection to the sound server) stays.
void SdlSoundOutput::StopDevice() {
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

// SDL's disk driver writes what it plays to a file, which it would begin anew on opening again.
bool SdlSoundOutput::MayRest() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver == nullptr || std::string_view(driver) != "disk";
}

bool SdlSoundOutput::StartDevice() {
  const QuietStderr quiet;
  if (!OpenDevice().empty()) return false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSoundOutput::Resume() {
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

void SdlSoundOutput::Close() {
  if (!open_) return;
  open_ = false;
  Drain();
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundOutput::Fill(void* self, Uint8* stream, int bytes) {
  static_cast<SdlSoundOutput*>(self)->Render(reinterpret_cast<float*>(stream),
                                             bytes / static_cast<int>(sizeof(float)));
}

}  // namespace platform::audio
