// SPDX-License-Identifier: GPL-2.0-or-later
// The beep and the three tunes. A tune is a list of steps: a tone step changes the pitch and
// waits, a silence step stops the speaker and waits, so consecutive tones follow without a gap.
#include "sound/sonido.h"

#include <array>
#include <span>

#include "platform/services/clock.h"
#include "platform/services/speaker.h"

namespace sonido {
namespace {

using namespace platform;

constexpr std::uint16_t kBeepMs = 150;
constexpr std::uint16_t kSilence = 0;

struct TuneStep {
  std::uint16_t hz;  // kSilence for a pause
  std::uint16_t durationMs;
};

// clang-format off
// Game won.
constexpr std::array kTune1 = {
    TuneStep{3000,       50},
    TuneStep{2500,       50},
    TuneStep{1500,       50},
    TuneStep{1000,       50},
    TuneStep{ 500,       50},
    TuneStep{kSilence,  150},
    TuneStep{2000,      150},
    TuneStep{kSilence,   50},
    TuneStep{3000,      250},
    TuneStep{kSilence,  800},
};

// Pair found.
constexpr std::array kTune2 = {
    TuneStep{ 500,       50},
    TuneStep{1000,       50},
    TuneStep{1500,       50},
    TuneStep{2000,       50},
    TuneStep{2500,       50},
    TuneStep{3000,       50},
    TuneStep{kSilence,  800},
};

// Game lost or abandoned.
constexpr std::array kTune3 = {
    TuneStep{1000,       70},
    TuneStep{ 500,       50},
    TuneStep{1500,       50},
    TuneStep{ 100,       50},
    TuneStep{kSilence,  800},
};
// clang-format on

void Play(std::span<const TuneStep> steps) {
  for (const TuneStep& step : steps) {
    if (step.hz == kSilence) {
      SoundOff();
    } else {
      SoundOn(step.hz);
    }
    Delay(step.durationMs);
  }
}

}  // namespace

void Beep(std::uint16_t hz) {
  SoundOn(hz);
  Delay(kBeepMs);
  SoundOff();
}

void PlayTune(std::uint16_t tune) {
  switch (tune) {
    case 1:
      Play(kTune1);
      break;
    case 2:
      Play(kTune2);
      break;
    case 3:
      Play(kTune3);
      break;
    default:
      break;
  }
}

}  // namespace sonido
