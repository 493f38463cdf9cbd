// SPDX-License-Identifier: GPL-2.0-or-later
// A gamepad as the keys a keyboard player would have typed: the d-pad and the left stick are the
// arrows, one step a push and repeated while held as the PC repeated a held key; the south
// button is Enter, Back is Escape, and any other button is a key where the game waits for any.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/services/keyboard.h"

namespace platform {

enum class PadButton { Up, Down, Left, Right, South, Back, Other };

class PadKeys {
 public:
  // The PC's keyboard repeated a held key after half a second, about 11 times a second.
  static constexpr std::int64_t kRepeatDelayUs = 500'000;
  static constexpr std::int64_t kRepeatUs = 91'000;
  // The stick counts as pushed beyond half its travel.
  static constexpr float kDeadZone = 0.5F;

  // The keys a button pressed or let go gives now; anyKey: the game waits for any key.
  std::vector<Key> Button(PadButton button, bool pressed, bool anyKey, std::int64_t nowUs);
  // The left stick at (x, y), each from -1 to 1, right and down positive.
  std::vector<Key> Stick(float x, float y, std::int64_t nowUs);
  // When the direction held repeats next; kNever when none is held.
  std::int64_t NextRepeatUs() const;
  // The repeats due by nowUs.
  std::vector<Key> Repeats(std::int64_t nowUs);

 private:
  enum Source { kPad, kStick };
  // A direction pushed: its key at once, then its repeats; a direction let go stops them.
  std::vector<Key> Push(Source source, std::optional<PadButton> direction, std::int64_t nowUs);

  std::optional<PadButton> held_[2];
  std::optional<Key> repeating_;
  std::int64_t nextRepeatUs_ = 0;
};

}  // namespace platform
