// SPDX-License-Identifier: GPL-2.0-or-later
// The spectrum of a steady tone from its samples: how much of its energy lies at the odd
// harmonics a square wave has, how much anywhere else (aliases, offset, noise), and the level of
// each harmonic, against an ideal band-limited square wave of the same pitch.
#pragma once

#include <vector>

namespace spectrum {

struct ToneSpectrum {
  // Energy outside the odd harmonics' peaks, against the fundamental's, in dB.
  double aliasDb = 0;
  // For each odd harmonic n = 1, 3, 5, ... below topHz: its level against an ideal square
  // wave's (the fundamental's 4/pi, the n-th's a n-th of it), in dB.
  std::vector<double> harmonicErrorDb;
};

// Of the samples (steady, at least 1024; the first 65536 at most) of a square wave of amplitude
// at hz.
ToneSpectrum Analyse(const std::vector<float>& samples, double sampleRate, double hz,
                     double amplitude, double topHz);

}  // namespace spectrum
