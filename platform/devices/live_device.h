// SPDX-License-Identifier: GPL-2.0-or-later
// What the window and the terminal share as live devices: the run's real-time clock, and the
// speaker played on the sound device from the moment the medium is open, at the player's level,
// its rendered changes handed to the trace.
#pragma once

#include <chrono>
#include <cstdint>
#include <future>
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
  void SpeakerChanged(std::int64_t atUs, std::uint16_t hz) override { Sound().Change(atUs, hz); }

 protected:
  // Opens the sound device, paused, at this level (a silent output when muted or when there is
  // none).
  void OpenSound(const audio::SoundLevel& level) {
    level_ = level;
    deviceTried_ = !level.muted;
    sound_ = audio::OpenSoundOutput(clock_, level.muted);
    sound_->SetGain(audio::Gain(level));
  }
  // The same once the medium has started, on a thread of its own while the medium shows its
  // first picture, and playing as soon as it is open: the medium waits for it once that picture
  // is out (AwaitSound), or when the sound is first used. Only for a medium that leaves standard
  // error alone meanwhile, which the opening silences for a moment.
  void OpenSoundMeanwhile(const audio::SoundLevel& level) {
    level_ = level;
    deviceTried_ = !level.muted;
    opening_ = std::async(std::launch::async, [this, level] {
      std::unique_ptr<audio::SoundOutput> sound = audio::OpenSoundOutput(clock_, level.muted);
      sound->SetGain(audio::Gain(level));
      sound->Resume();
      return sound;
    });
  }
  // Whether the sound is open: false while it still opens meanwhile.
  bool SoundOpened() {
    return !opening_.valid() ||
           opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  // Waits until the sound is open.
  void AwaitSound() { Sound(); }
  // Once the medium is open: the clock starts at 0, as a headless run's, and the sound plays.
  void Start() {
    clock_.Start();
    if (sound_) sound_->Resume();
    started_ = true;
  }
  // The player changes the level with the device's own keys; a run that started muted opens its
  // sound device when it is first heard. The new level.
  audio::SoundLevel ChangeSound(audio::SoundChange change) {
    level_ = audio::Changed(level_, change);
    if (!level_.muted && !deviceTried_) {
      deviceTried_ = true;
      Sound().Close();
      sound_ = audio::OpenSoundOutput(clock_, false);
      if (started_) sound_->Resume();
    }
    Sound().SetGain(audio::Gain(level_));
    return level_;
  }
  const audio::SoundLevel& Level() const { return level_; }
  // Hands the trace what the sound device rendered since the last call, from the game's thread.
  void TraceSound() {
    if (SoundOpened()) Sound().TraceRendered();
  }
  // Lets what is still to sound play out, closes the sound device, and writes the trace out with
  // the last of what it rendered.
  void CloseSound() {
    Sound().Close();
    sound_->TraceRendered();
    trace::Flush();
  }

  // The nap, cut short when the sound device is due to rest before it ends (a rest that comes
  // a little late does no harm); the device rests now when it is due.
  Nap WithSoundUpkeep(const Nap& nap) {
    if (!SoundOpened()) return nap;
    const std::int64_t dueUs = Sound().Upkeep(NowUs());
    if (dueUs >= nap.untilUs) return nap;
    return Nap{dueUs, false, nap.forKey};
  }

 private:
  // The sound output, once it is open.
  audio::SoundOutput& Sound() {
    if (opening_.valid()) sound_ = opening_.get();
    return *sound_;
  }

  audio::RealTimeClock clock_;
  std::unique_ptr<audio::SoundOutput> sound_;
  std::future<std::unique_ptr<audio::SoundOutput>> opening_;  // while it opens meanwhile
  audio::SoundLevel level_;
  bool deviceTried_ = false;  // a sound device was opened, or found missing
  bool started_ = false;
};

}  // namespace platform
