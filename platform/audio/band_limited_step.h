// SPDX-License-Identifier: GPL-2.0-or-later
// The band-limited step that each edge of the speaker's square wave becomes: a windowed sinc
// (Kaiser) integrated, so that the wave has nothing above 20 kHz that could fold back below the
// Nyquist frequency, tabulated at fine fractions of a sample. It is centred kEdgeDelayFrames
// after the edge: the speaker sounds that much late, every change alike.
#pragma once

#include <vector>

namespace platform::audio {

// Samples over which one edge rises, and half of them: the delay of every sound.
inline constexpr int kStepFrames = 64;
inline constexpr int kEdgeDelayFrames = kStepFrames / 2;
// A ring of upcoming samples that holds a whole step.
inline constexpr int kEdgeRingFrames = 128;

class BandLimitedStep {
 public:
  // The one table, worked out on first use.
  static const BandLimitedStep& Get();

  // What a unit edge fraction of a sample (0..1) before sample 0 adds to samples 0..kStepFrames-1
  // on top of the plain step: -1 at first, rising through -1/2 at kEdgeDelayFrames to 0.
  void Residual(double fraction, float* out) const;
  // The step's highest value: over 1 by the ringing of its band-limited edge.
  double Peak() const { return peak_; }

 private:
  BandLimitedStep();

  // The step's value at every 1/kPhases of a sample across its kStepFrames + 1 samples.
  std::vector<float> rise_;
  double peak_ = 1.0;
};

}  // namespace platform::audio
