// SPDX-License-Identifier: GPL-2.0-or-later
// The step is the running integral of a Kaiser-windowed sinc whose cut-off lies between the top
// of hearing (20 kHz, passed within a fraction of a dB) and the Nyquist frequency (24 kHz, from
// where it is down by 90 dB), taken at kPhases points a sample.
#include "platform/audio/band_limited_step.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::audio {
namespace {

constexpr int kPhases = 512;
constexpr int kHalfPoints = kEdgeDelayFrames * kPhases;  // from the middle to one end
// The cut-off as a share of the sample rate (22 kHz of 48), and the window's shape: its
// side lobes at about -90 dB.
constexpr double kCutoff = 22'000.0 / 48'000.0;
constexpr double kKaiserBeta = 9.0;

// The modified Bessel function of the first kind, order 0, by its series.
double BesselI0(double x) {
  const double quarterSquare = x * x / 4;
  double term = 1.0;
  double sum = 1.0;
  for (int k = 1; term > sum * 1e-17; ++k) {
    term *= quarterSquare / (static_cast<double>(k) * k);
    sum += term;
  }
  return sum;
}

// The windowed sinc t samples from its middle.
double Kernel(double t) {
  const double x = t / kEdgeDelayFrames;
  if (std::abs(x) >= 1.0) return 0.0;
  const double a = std::numbers::pi * 2 * kCutoff * t;
  const double sinc = t == 0.0 ? 1.0 : std::sin(a) / a;
  return 2 * kCutoff * sinc * BesselI0(kKaiserBeta * std::sqrt(1 - x * x)) / BesselI0(kKaiserBeta);
}

}  // namespace

const BandLimitedStep& BandLimitedStep::Get() {
  static const BandLimitedStep step;
  return step;
}

BandLimitedStep::BandLimitedStep() {
  // The kernel at every point, from its even half.
  constexpr int kPoints = 2 * kHalfPoints + 1;
  std::vector<double> kernel(kPoints + 2, 0.0);  // one zero either side for the rule below
  for (int j = 0; j <= kHalfPoints; ++j) {
    const double value = Kernel(static_cast<double>(j) / kPhases);
    kernel[1 + kHalfPoints + j] = value;
    kernel[1 + kHalfPoints - j] = value;
  }
  // Its running integral, each stretch by a four-point rule, scaled to end at exactly 1.
  std::vector<double> rise(kPoints, 0.0);
  for (int j = 1; j < kPoints; ++j) {
    const double* h = &kernel[j - 1];  // h[1] is point j - 1, h[2] point j
    rise[j] = rise[j - 1] + (-h[0] + 13 * h[1] + 13 * h[2] - h[3]) / (24.0 * kPhases);
  }
  const double total = rise.back();
  for (const double value : rise) peak_ = std::max(peak_, value / total);
  // Laid out by the fraction of a sample, so that an edge reads two neighbouring rows.
  rise_.resize(static_cast<std::size_t>(kPhases + 1) * kStepFrames);
  for (int phase = 0; phase <= kPhases; ++phase) {
    for (int k = 0; k < kStepFrames; ++k) {
      rise_[phase * kStepFrames + k] = static_cast<float>(rise[k * kPhases + phase] / total);
    }
  }
}

void BandLimitedStep::Residual(double fraction, float* out) const {
  const double at = fraction * kPhases;
  const int phase = std::min(static_cast<int>(at), kPhases - 1);
  const auto weight = static_cast<float>(at - phase);
  const float* low = &rise_[phase * kStepFrames];
  const float* high = low + kStepFrames;
  for (int k = 0; k < kStepFrames; ++k) out[k] = low[k] + weight * (high[k] - low[k]) - 1.0F;
}

}  // namespace platform::audio
