// What the window and the terminal share as live devices: the run's real-time clock, and the
// speaker played on the sound device from the moment the medium is open.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/real_time_clock.h"
#include "platform/audio/sound_output.h"
#include "platform/run/device.h"

namespace platform {

class LiveDevice : public Device {
 public:
  std::int64_t NowUs() override { return clock_.NowUs(); }
  void SpeakerChanged(std::int64_t atUs, std::uint16_t hz) override { sound_->Change(atUs, hz); }

 protected:
  // Opens the sound device, paused (a silent output when muted or when there is none).
  void OpenSound(bool mute) { sound_ = audio::OpenSoundOutput(clock_, mute); }
  // Once the medium is open: the clock starts at 0, as a headless run's, and the sound plays.
  void Start() {
    clock_.Start();
    sound_->Resume();
  }
  audio::SoundOutput& Sound() { return *sound_; }

 private:
  audio::RealTimeClock clock_;
  std::unique_ptr<audio::SoundOutput> sound_;
};

}  // namespace platform
