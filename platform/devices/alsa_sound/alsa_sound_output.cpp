// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker stream played on ALSA's default device, for a program built without the window
// (and so without SDL): a thread of its own renders a block and writes it, blocking, as the
// device takes it.
#include <alsa/asoundlib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/stream_output.h"

namespace platform::audio {
namespace {

// How much the device holds ahead: three blocks, as the stream's lead expects.
constexpr unsigned kLatencyUs = 3 * kBlockFrames * 1'000'000 / kSampleRate;

// ALSA reports each missing plug-in or card on stderr; the player gets one line instead.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

class AlsaSoundOutput final : public StreamOutput {
 public:
  using StreamOutput::StreamOutput;
  ~AlsaSoundOutput() override { Close(); }

  std::string Open() {
    snd_lib_error_set_handler(Quiet);
    int error = snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0);
    if (error < 0)
      return std::string("no sound device could be opened (") + snd_strerror(error) + ")";
    error = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_FLOAT, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                               kSampleRate, 1, kLatencyUs);
    if (error < 0) {
      snd_pcm_close(pcm_);
      pcm_ = nullptr;
      return std::string("the sound device takes no 48 kHz mono (") + snd_strerror(error) + ")";
    }
    return {};
  }

  void Resume() override {
    if (pcm_ == nullptr || player_.joinable()) return;
    playing_ = true;
    player_ = std::thread([this] { Play(); });
  }

  void Close() override {
    if (pcm_ == nullptr) return;
    if (player_.joinable()) Drain();
    StopDevice();
  }

 private:
  // Resting closes the device: an open one would want a block every few milliseconds.
  void StopDevice() override {
    if (player_.joinable()) {
      playing_ = false;
      player_.join();
    }
    if (pcm_ != nullptr) snd_pcm_close(pcm_);
    pcm_ = nullptr;
  }

  bool StartDevice() override {
    if (!Open().empty()) return false;
    Resume();
    return true;
  }

  void Play() {
    std::vector<float> block(kBlockFrames);
    while (playing_) {
      Render(block.data(), kBlockFrames);
      const float* next = block.data();
      snd_pcm_uframes_t left = kBlockFrames;
      while (left > 0 && playing_) {
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, next, left);
        if (written < 0) {
          // An underrun (or a suspended device) is recovered from; anything else ends the sound.
          if (snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) return;
          continue;
        }
        next += written;
        left -= static_cast<snd_pcm_uframes_t>(written);
      }
    }
  }

  snd_pcm_t* pcm_ = nullptr;
  std::atomic<bool> playing_{false};
  std::thread player_;
};

}  // namespace

std::unique_ptr<SoundOutput> OpenSoundDevice(const RealTimeClock& clock, std::string& failure) {
  auto output = std::make_unique<AlsaSoundOutput>(clock);
  failure = output->Open();
  if (!failure.empty()) return nullptr;
  return output;
}

}  // namespace platform::audio
