// SPDX-License-Identifier: GPL-2.0-or-later
// The browser device: the screen drawn on a canvas, keys from keydown events and the page's own
// buttons, taps on the screen, gamepads, the clock on the page's performance clock, and the
// speaker as a square wave on the page's audio clock. A sleep
// suspends the program (ASYNCIFY) and leaves the page live.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/run/device.h"
#include "platform/state/screen.h"

namespace platform {

class BrowserDevice final : public Device {
 public:
  BrowserDevice();
  std::int64_t NowUs() override;
  // The page shows a new picture once a display frame.
  std::int64_t FramePeriodUs() const override { return 16'667; }
  // Yields to the browser until the nap's end or a key. Timers overshoot by a few milliseconds;
  // Delay's running deadline makes up for it, so a run of short pauses keeps its total length.
  void Sleep(const Nap& nap) override;
  bool Present(const Frame& frame) override;
  void SpeakerChanged(std::int64_t atUs, std::uint16_t hz) override;
  void Shutdown() override;

  // Starts taking keydown events, and the page's taps, buttons, text input and gamepads.
  void ListenForKeys();

 private:
  double startMs_;
  bool presentedAny_ = false;
  bool textWanted_ = false;
  std::uint64_t presentedRevision_ = 0;
  // The key the game last waited for with the page showing what it drew, for the page's tests.
  std::size_t countedKeyWait_ = static_cast<std::size_t>(-1);
  std::array<std::uint8_t, kScreenWidth * kScreenHeight * 4> rgba_{};
  Raster picture_{};
};

}  // namespace platform
