// The browser backend: the screen drawn on a canvas, keys from keydown events, the clock on the
// page's performance clock, and the speaker as a square wave on the page's audio clock.
#pragma once

#include <array>
#include <cstdint>

#include "platform/run/backend.h"
#include "platform/state/screen.h"

namespace platform {

class WebBackend final : public Backend {
 public:
  WebBackend();
  std::int64_t NowUs() override;
  bool VirtualClock() const override { return false; }
  // Shows the screen if it changed, then yields to the browser: for wakeUs on the clock, or with
  // untilKey until a key is typed. Timers overshoot by a few milliseconds; Delay's running
  // deadline makes up for it, so a run of short pauses keeps its total length.
  void Wait(std::int64_t wakeUs, bool untilKey) override;
  void SpeakerChanged(std::int64_t atUs, std::uint16_t hz) override;
  void Shutdown() override;

  // Starts taking keydown events into the type-ahead queue.
  void ListenForKeys();

 private:
  void PresentIfChanged();

  double startMs_;
  std::uint64_t presentedRevision_;
  std::array<std::uint8_t, kScreenWidth * kScreenHeight * 4> rgba_{};
  Raster picture_{};
};

}  // namespace platform
