// Opening, feeding and closing the sound device. The device's thread only renders the stream:
// no locks and no allocation there.
#include "platform/devices/sdl_audio/sdl_sound_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/run_tools/trace.h"

namespace platform::audio {
namespace {

// How long closing waits at most for the last sounds to be heard.
constexpr int kDrainMs = 1000;
constexpr int kDrainStepMs = 5;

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

// What a muted run, or one with no sound device, plays.
class Silence final : public SoundOutput {
 public:
  void Resume() override {}
  void Change(std::int64_t, std::uint16_t) override {}
  void TraceRendered() override {}
  void Close() override {}
};

}  // namespace

std::unique_ptr<SoundOutput> OpenSoundOutput(const RealTimeClock& clock, bool mute) {
  if (mute) return std::make_unique<Silence>();
  auto output = std::make_unique<SdlSoundOutput>(clock);
  std::string failure;
  {
    const QuietStderr quiet;
    failure = output->Open();
  }
  if (failure.empty()) return output;
  std::fprintf(stderr, "tolimoza: no sound, %s\n", failure.c_str());
  return std::make_unique<Silence>();
}

std::string SdlSoundOutput::Open() {
  // Without a window (in a terminal) the program's own handling of signals stays.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return std::string("the sound system failed (") + SDL_GetError() + ")";
  }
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
  if (device_ == 0) {
    const std::string failure =
        std::string("no sound device could be opened (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return failure;
  }
  return {};
}

void SdlSoundOutput::Resume() {
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

void SdlSoundOutput::Change(std::int64_t atUs, std::uint16_t hz) {
  if (device_ != 0) stream_.Change(atUs, hz);
}

void SdlSoundOutput::TraceRendered() {
  while (const auto rendered = stream_.TakeRendered()) {
    // The block went to the device when it was rendered; each sample follows at the rate.
    const std::int64_t atUs =
        rendered->blockUs + (rendered->frame - rendered->blockFrame) * 1'000'000 / kSampleRate;
    trace::SoundRendered(atUs, rendered->frame, rendered->hz, rendered->stampUs);
  }
}

void SdlSoundOutput::Close() {
  if (device_ == 0) return;
  stream_.Change(clock_.NowUs(), 0);
  for (int waitedMs = 0; !stream_.Idle() && waitedMs < kDrainMs; waitedMs += kDrainStepMs) {
    SDL_Delay(kDrainStepMs);
  }
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundOutput::Fill(void* self, Uint8* stream, int bytes) {
  auto& audio = *static_cast<SdlSoundOutput*>(self);
  audio.stream_.Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)),
                       audio.clock_.NowUs());
}

}  // namespace platform::audio
