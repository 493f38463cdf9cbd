// SPDX-License-Identifier: GPL-2.0-or-later
// What the window and the terminal share as live devices: the run's real-time clock, and the
// speaker played on the sound device from the moment the medium is open, at the player's level,
// its rendered changes handed to the trace.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/real_time_clock.h"
#include "platform/audio/sound_level.h"
#include "platform/audio/sound_output.h"
#include "platform/run/device.h"
#include "platform/run_tools/trace.h"

namespace platform {

class LiveDevice : public Device {
 public:
  std::int64_t NowUs() override { return clock_.NowUs(); }
  void SpeakerChanged(std::int64_t atUs, std::uint16_t hz) override { sound_->Change(atUs, hz); }

 protected:
  // Opens the sound device, paused, at this level (a silent output when muted or when there is
  // none).
  void OpenSound(const audio::SoundLevel& level) {
    level_ = level;
    deviceTried_ = !level.muted;
    sound_ = audio::OpenSoundOutput(clock_, level.muted);
    sound_->SetGain(audio::Gain(level));
  }
  // Once the medium is open: the clock starts at 0, as a headless run's, and the sound plays.
  void Start() {
    clock_.Start();
    sound_->Resume();
    started_ = true;
  }
  // The player changes the level with the device's own keys; a run that started muted opens its
  // sound device when it is first heard. The new level.
  audio::SoundLevel ChangeSound(audio::SoundChange change) {
    level_ = audio::Changed(level_, change);
    if (!level_.muted && !deviceTried_) {
      deviceTried_ = true;
      sound_->Close();
      sound_ = audio::OpenSoundOutput(clock_, false);
      if (started_) sound_->Resume();
    }
    sound_->SetGain(audio::Gain(level_));
    return level_;
  }
  const audio::SoundLevel& Level() const { return level_; }
  // Hands the trace what the sound device rendered since the last call, from the game's thread.
  void TraceSound() { sound_->TraceRendered(); }
  // Lets what is still to sound play out, closes the sound device, and writes the trace out with
  // the last of what it rendered.
  void CloseSound() {
    sound_->Close();
    sound_->TraceRendered();
    trace::Flush();
  }

  // The nap, cut short when the sound device is due to rest before it ends (a rest that comes
  // a little late does no harm); the device rests now when it is due.
  Nap WithSoundUpkeep(const Nap& nap) {
    const std::int64_t dueUs = sound_->Upkeep(NowUs());
    if (dueUs >= nap.untilUs) return nap;
    return Nap{dueUs, false, nap.forKey};
  }

 private:
  audio::RealTimeClock clock_;
  std::unique_ptr<audio::SoundOutput> sound_;
  audio::SoundLevel level_;
  bool deviceTried_ = false;  // a sound device was opened, or found missing
  bool started_ = false;
};

}  // namespace platform
