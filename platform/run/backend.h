// The one narrow interface between the platform core and what presents the game: a backend shows
// the screen, waits for input until a deadline, tells the time and carries the speaker's changes
// to an audio device. The core decides what is shown; the backend only shows it.
#pragma once

#include <cstdint>
#include <limits>

namespace platform {

inline constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

class Backend {
 public:
  virtual ~Backend() = default;

  // Microseconds on this run's clock since the start.
  virtual std::int64_t NowUs() = 0;
  // True when the clock is virtual and jumps to every deadline at once.
  virtual bool VirtualClock() const = 0;
  // Shows the screen as it stands and takes typed keys into the queue until the clock reaches
  // wakeUs, or, with untilKey, until the queue holds a key. kNever waits for a key alone.
  virtual void Wait(std::int64_t wakeUs, bool untilKey) = 0;
  // The game set the speaker to hz (0 for silence) at atUs on the clock.
  virtual void SpeakerChanged(std::int64_t atUs, std::uint16_t hz) = 0;
  // How long after its wake time (or its key's arrival) the last wait returned. What the game
  // does on waking belongs to that moment: a pause it then begins runs from there.
  virtual std::int64_t WokeLateUs() const { return 0; }
  // The program ends: restore the terminal or close the window and audio.
  virtual void Shutdown() {}
};

void UseBackend(Backend* backend);
Backend& TheBackend();

}  // namespace platform
