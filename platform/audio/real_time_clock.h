// SPDX-License-Identifier: GPL-2.0-or-later
// The clock of a live run (a window, a terminal): the steady clock since the game started, read
// by the game and the sound device's thread alike.
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>

namespace platform::audio {

// A moment that never comes, on the clock.
inline constexpr std::int64_t kNeverUs = std::numeric_limits<std::int64_t>::max();

class RealTimeClock {
 public:
  // Once the window and the sound are open, before the audio thread first reads the clock: the
  // game's first pause then starts at 0 as in a headless run.
  void Start() { start_ = std::chrono::steady_clock::now(); }
  std::int64_t NowUs() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace platform::audio
