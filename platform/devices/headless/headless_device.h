// SPDX-License-Identifier: GPL-2.0-or-later
// The headless device: no picture, no sound and nobody at the keyboard, on a virtual clock that
// jumps to every wake time at once, so that a whole game runs in milliseconds and always the same
// way.
#pragma once

#include "platform/run/device.h"

namespace platform {

class HeadlessDevice final : public Device {
 public:
  std::int64_t NowUs() override { return clockUs_; }
  bool VirtualClock() const override { return true; }
  std::int64_t FramePeriodUs() const override { return kNever; }
  void Sleep(const Nap& nap) override;
  bool Present(const Frame&) override { return false; }
  void SpeakerChanged(std::int64_t, std::uint16_t) override {}

  // From now on SIGINT ends the run with the status of Ctrl-C: a program with no keyboard hears
  // it so.
  static void HearInterrupts();

 private:
  std::int64_t clockUs_ = 0;
};

}  // namespace platform
