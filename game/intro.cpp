// SPDX-License-Identifier: GPL-2.0-or-later
// The switch to graphics and the intro: rings drawn outwards from the centre, one a millisecond,
// their colour changing every 79 radii; they stay as the background of the board.
#include "game/tolimoza.h"
#include "platform/services/clock.h"
#include "platform/services/graphics.h"

namespace tolimoza {

void EnterGraphics() {
  platform::SetGraphicsMode();
}

void IntroAnimation() {
  constexpr std::uint16_t kCentreX = 250;
  constexpr std::uint16_t kCentreY = 150;
  constexpr std::uint16_t kRings = 500;
  for (std::uint16_t r = 1; r <= kRings; ++r) {
    platform::DrawCircle(kCentreX, kCentreY, r, static_cast<std::uint16_t>(100 + r / 79));
    platform::Delay(1);
  }
}

}  // namespace tolimoza
