// SPDX-License-Identifier: GPL-2.0-or-later
// The gamepad's buttons and stick, turned into arrows, Enter and Escape with a held key's repeat.
#include "platform/run/pad_keys.h"

#include <cmath>

#include "platform/run/device.h"
#include "platform/state/pc_keys.h"

namespace platform {
namespace {

std::optional<Key> ArrowOf(PadButton direction) {
  switch (direction) {
    case PadButton::Up:
      return PcKeyCode(PcKey::Up);
    case PadButton::Down:
      return PcKeyCode(PcKey::Down);
    case PadButton::Left:
      return PcKeyCode(PcKey::Left);
    case PadButton::Right:
      return PcKeyCode(PcKey::Right);
    default:
      return std::nullopt;
  }
}

// The stick's direction: the axis pushed further, if beyond the dead zone.
std::optional<PadButton> StickDirection(float x, float y) {
  if (std::fabs(x) < PadKeys::kDeadZone && std::fabs(y) < PadKeys::kDeadZone) return std::nullopt;
  if (std::fabs(x) >= std::fabs(y)) return x > 0 ? PadButton::Right : PadButton::Left;
  return y > 0 ? PadButton::Down : PadButton::Up;
}

}  // namespace

std::vector<Key> PadKeys::Push(Source source, std::optional<PadButton> direction,
                               std::int64_t nowUs) {
  if (held_[source] == direction) return {};
  held_[source] = direction;
  if (!direction) {
    // A direction still held on the other goes on repeating, without a step of its own now.
    const std::optional<PadButton> other = held_[source == kPad ? kStick : kPad];
    repeating_ = other ? ArrowOf(*other) : std::nullopt;
    return {};
  }
  repeating_ = ArrowOf(*direction);
  nextRepeatUs_ = nowUs + kRepeatDelayUs;
  return {*repeating_};
}

std::vector<Key> PadKeys::Button(PadButton button, bool pressed, bool anyKey, std::int64_t nowUs) {
  if (ArrowOf(button)) {
    if (pressed) return Push(kPad, button, nowUs);
    return held_[kPad] == button ? Push(kPad, std::nullopt, nowUs) : std::vector<Key>{};
  }
  if (!pressed) return {};
  if (button == PadButton::South) return {kEnterKey};
  if (button == PadButton::Back) return {kEscapeKey};
  if (anyKey) return {kEnterKey};
  return {};
}

std::vector<Key> PadKeys::Stick(float x, float y, std::int64_t nowUs) {
  return Push(kStick, StickDirection(x, y), nowUs);
}

std::int64_t PadKeys::NextRepeatUs() const {
  return repeating_ ? nextRepeatUs_ : kNever;
}

std::vector<Key> PadKeys::Repeats(std::int64_t nowUs) {
  std::vector<Key> keys;
  while (repeating_ && nextRepeatUs_ <= nowUs) {
    keys.push_back(*repeating_);
    nextRepeatUs_ += kRepeatUs;
  }
  return keys;
}

}  // namespace platform
