// The window run's clock: the steady clock since the start, read by the game and the audio
// thread alike.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform::sdl {

class RunClock {
 public:
  std::int64_t NowUs() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }

 private:
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace platform::sdl
