// SPDX-License-Identifier: GPL-2.0-or-later
// The square wave: the plain +1 / -1 wave, each edge followed by what its band-limited step adds
// over the next kStepFrames samples, so that the wave is the plain one delayed by
// kEdgeDelayFrames with every edge smoothed to the band of hearing. Edges are found from the
// phase to a fraction of a sample, at whatever pitch.
#include "platform/audio/square_voice.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {
namespace {

constexpr double kTimerHz = 1'193'182.0;
constexpr int kRingMask = kEdgeRingFrames - 1;
static_assert((kEdgeRingFrames & kRingMask) == 0 && kEdgeRingFrames >= kStepFrames);

}  // namespace

double PitFrequency(std::uint16_t hz) {
  const auto divisor = static_cast<std::uint32_t>(kTimerHz) / hz;
  return kTimerHz / divisor;
}

float SquareAmplitude() {
  // From -1 to +1 an edge rises by 2 and overshoots by twice the step's.
  return static_cast<float>(kAmplitude / (2 * BandLimitedStep::Get().Peak() - 1));
}

SquareVoice::SquareVoice() : step_(BandLimitedStep::Get()), amplitude_(SquareAmplitude()) {}

void SquareVoice::Set(std::uint16_t hz) {
  SetFrequency(hz == 0 ? 0.0 : PitFrequency(hz));
}

void SquareVoice::SetFrequency(double frequency) {
  if (frequency <= 0) {
    on_ = false;
    return;
  }
  periodsPerSample_ = frequency / kSampleRate;
  if (Silent()) {
    // From silence the wave rises at the very next sample.
    ahead_.fill(0.0F);
    level_ = -1.0F;
    phase_ = -periodsPerSample_;
  }
  on_ = true;
}

void SquareVoice::Edge(double beforeSample, float jump) {
  float residual[kStepFrames];
  step_.Residual(beforeSample, residual);
  for (int k = 0; k < kStepFrames; ++k) ahead_[(frame_ + k) & kRingMask] += jump * residual[k];
}

float SquareVoice::Next() {
  bool& delayed = onDelay_[frame_ % kEdgeDelayFrames];
  const bool delayedOn = delayed;
  onsAhead_ += static_cast<int>(on_) - static_cast<int>(delayed);
  delayed = on_;
  // Each sample takes the gain the fade had reached before it: the first sample of a start and
  // the first after a stop's last step are silent, so that the half-way points lie a tone's
  // length apart.
  const int fade = fade_;
  fade_ = delayedOn ? std::min(kFadeFrames, fade_ + 1) : std::max(0, fade_ - 1);
  if (fade == 0 && Silent()) return 0.0F;

  // The edges since the last sample: at every half period, rising at whole ones.
  const double end = phase_ + periodsPerSample_;
  for (double edge = std::floor(2 * phase_) / 2 + 0.5; edge <= end; edge += 0.5) {
    const float level = edge == std::floor(edge) ? 1.0F : -1.0F;
    Edge((end - edge) / periodsPerSample_, level - level_);
    level_ = level;
  }
  phase_ = end - std::floor(end);

  float& ahead = ahead_[frame_ & kRingMask];
  const float value = level_ + ahead;
  ahead = 0.0F;
  ++frame_;
  return amplitude_ * static_cast<float>(fade) / kFadeFrames * value;
}

}  // namespace platform::audio
