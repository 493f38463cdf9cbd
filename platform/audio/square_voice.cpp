// SPDX-License-Identifier: GPL-2.0-or-later
// The square wave: a naive +1 / -1 wave with each edge's step replaced by a two-sample polynomial
// (PolyBLEP), which removes most of the aliasing that makes a plain digital square wave harsh.
#include "platform/audio/square_voice.h"

#include <algorithm>

namespace platform::audio {
namespace {

constexpr double kTimerHz = 1'193'182.0;
constexpr double kGainStep = 1.0 / kFadeFrames;

// The correction for an edge at phase 0, for a sample t (0..1 of a period) from it: just past the
// edge, which the last step crossed, or just before it, which the next step crosses. Taking each
// step as it is keeps an edge whole when the pitch changes next to it.
double PolyBlep(double t, double lastStep, double nextStep) {
  if (t < lastStep) {
    const double x = t / lastStep;
    return x + x - x * x - 1.0;
  }
  if (t > 1.0 - nextStep) {
    const double x = (t - 1.0) / nextStep;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

}  // namespace

double PitFrequency(std::uint16_t hz) {
  const auto divisor = static_cast<std::uint32_t>(kTimerHz) / hz;
  return kTimerHz / divisor;
}

void SquareVoice::Set(std::uint16_t hz) {
  if (hz == 0) {
    on_ = false;
    return;
  }
  step_ = PitFrequency(hz) / kSampleRate;
  if (Silent()) {
    phase_ = 0.0;
    lastStep_ = step_;
  }
  on_ = true;
}

float SquareVoice::Next() {
  gain_ = on_ ? std::min(1.0, gain_ + kGainStep) : std::max(0.0, gain_ - kGainStep);
  if (gain_ == 0.0) return 0.0F;
  const double falling = phase_ < 0.5 ? phase_ + 0.5 : phase_ - 0.5;
  double value = phase_ < 0.5 ? 1.0 : -1.0;
  value += PolyBlep(phase_, lastStep_, step_) - PolyBlep(falling, lastStep_, step_);
  phase_ += step_;
  lastStep_ = step_;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<float>(kAmplitude * gain_ * value);
}

}  // namespace platform::audio
