// SPDX-License-Identifier: GPL-2.0-or-later
// A Kaiser window with side lobes far under the figures measured (about -150 dB) over the
// longest power of two of the samples (65536 at most: 0.73 Hz apart at 48 kHz): each harmonic's
// energy is what lies within a few points of it, and everything else counts against the tone.
#include "tools/spectrum.h"

#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <stdexcept>

namespace spectrum {
namespace {

constexpr std::size_t kMostPoints = 1 << 16;
constexpr std::size_t kFewestPoints = 1 << 10;
constexpr double kBeta = 20.0;
// The window's main lobe is about 6.5 points either side of a peak.
constexpr int kPeakHalfWidth = 8;

double BesselI0(double x) {
  double term = 1.0;
  double sum = 1.0;
  for (int k = 1; term > sum * 1e-17; ++k) {
    term *= x * x / 4 / (static_cast<double>(k) * k);
    sum += term;
  }
  return sum;
}

void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const double angle = -2 * std::numbers::pi / static_cast<double>(length);
    for (std::size_t i = 0; i < n; i += length) {
      for (std::size_t k = 0; k < length / 2; ++k) {
        const std::complex<double> w = std::polar(1.0, angle * static_cast<double>(k));
        const std::complex<double> u = a[i + k];
        const std::complex<double> v = a[i + k + length / 2] * w;
        a[i + k] = u + v;
        a[i + k + length / 2] = u - v;
      }
    }
  }
}

double Db(double powerRatio) {
  return 10 * std::log10(powerRatio);
}

}  // namespace

ToneSpectrum Analyse(const std::vector<float>& samples, double sampleRate, double hz,
                     double amplitude, double topHz) {
  if (samples.size() < kFewestPoints) throw std::invalid_argument("too few samples");
  std::size_t count = kMostPoints;
  while (count > samples.size()) count /= 2;
  std::vector<std::complex<double>> points(count);
  double windowSquares = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = 2.0 * static_cast<double>(i) / (count - 1) - 1.0;
    const double w = BesselI0(kBeta * std::sqrt(std::max(0.0, 1 - x * x))) / BesselI0(kBeta);
    windowSquares += w * w;
    points[i] = samples[i] * w;
  }
  Fft(points);
  const std::size_t half = count / 2;
  std::vector<double> power(half + 1);
  for (std::size_t i = 0; i <= half; ++i) power[i] = std::norm(points[i]);

  const double binHz = sampleRate / count;
  std::vector<bool> harmonic(half + 1, false);
  ToneSpectrum result;
  double fundamental = 0;
  for (int n = 1; n * hz < sampleRate / 2; n += 2) {
    const auto centre = static_cast<long>(std::lround(n * hz / binHz));
    double energy = 0;
    for (long i = centre - kPeakHalfWidth; i <= centre + kPeakHalfWidth; ++i) {
      if (i < 0 || i > static_cast<long>(half)) continue;
      harmonic[i] = true;
      energy += power[i];
    }
    if (n == 1) fundamental = energy;
    if (n * hz < topHz) {
      // A sine of amplitude a puts a^2 / 4 of the window's squares, times the points, in its peak.
      const double ideal = 4 / std::numbers::pi * amplitude / n;
      result.harmonicErrorDb.push_back(
          Db(energy / (ideal * ideal / 4 * windowSquares * static_cast<double>(count))));
    }
  }
  double elsewhere = 0;
  for (std::size_t i = 0; i <= half; ++i) {
    if (!harmonic[i]) elsewhere += power[i];
  }
  result.aliasDb = Db(elsewhere / fundamental);
  return result;
}

}  // namespace spectrum
