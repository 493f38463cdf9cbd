// The headless backend: no window and no sound device, and a virtual clock that jumps to every
// deadline at once, so that a whole game runs in milliseconds and always the same way.
#pragma once

#include "platform/run/backend.h"

namespace platform {

class HeadlessBackend final : public Backend {
 public:
  std::int64_t NowUs() override { return clockUs_; }
  bool VirtualClock() const override { return true; }
  // With nothing left to wait for, the key script has run out: the run ends with status 3.
  void Wait(std::int64_t wakeUs, bool untilKey) override;
  void SpeakerChanged(std::int64_t, std::uint16_t) override {}

 private:
  std::int64_t clockUs_ = 0;
};

}  // namespace platform
