// SPDX-License-Identifier: GPL-2.0-or-later
// The seam between the run loop and a medium that presents the game: a device tells the time,
// sleeps until a moment or until the player does something, shows a frame and sounds the speaker.
// When any of that happens is the run loop's decision; a device only knows how its medium does it.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/state/screen.h"

namespace platform {

inline constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// The text cursor of line input at a console cell (from 1), in its colour; lit while its blink
// shows it. A terminal shows its own cursor there and lets the terminal blink it.
struct TextCursor {
  int column = 1;
  int row = 1;
  Rgb colour;
  bool lit = true;
  bool operator==(const TextCursor&) const = default;
};

// What a device is asked to show: the screen as it stands, its colours, and the text cursor while
// line input reads.
struct Frame {
  const Screen& screen;
  const Palette& palette;
  std::optional<TextCursor> cursor;

  // The cursor a device that draws it itself shows now: only while it is lit.
  std::optional<TextCursor> LitCursor() const {
    return cursor && cursor->lit ? cursor : std::nullopt;
  }
};

// How long a device may sleep.
struct Nap {
  std::int64_t untilUs = kNever;  // at the latest until then on the clock; kNever: no limit
  bool exact = true;              // false when waking a little late does no harm (a frame)
  bool forKey = false;            // the game waits for the player's next key
};

class Device {
 public:
  virtual ~Device() = default;

  // Microseconds on this run's clock since the start.
  virtual std::int64_t NowUs() = 0;
  // True when the clock is virtual: nobody types in real time, and sleeping jumps the clock.
  virtual bool VirtualClock() const { return false; }
  // How often the medium can show a new picture; kNever when it shows none.
  virtual std::int64_t FramePeriodUs() const = 0;
  // Takes what the player has done meanwhile (see device_input.h), without waiting.
  virtual void Poll() {}
  // Waits until the nap's end or until the player does something, which it takes as Poll does.
  virtual void Sleep(const Nap& nap) = 0;
  // Shows the frame; false when nothing needed showing.
  virtual bool Present(const Frame& frame) = 0;
  // The speaker changes to hz (0 for silence) at atUs on the clock.
  virtual void SpeakerChanged(std::int64_t atUs, std::uint16_t hz) = 0;
  // The program ends: restore the terminal, close the window and the sound.
  virtual void Shutdown() {}
};

}  // namespace platform
