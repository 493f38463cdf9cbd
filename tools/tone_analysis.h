// SPDX-License-Identifier: GPL-2.0-or-later
// Measuring the speaker's sound from its samples: where each tone starts and ends (at half its
// level, which the fades reach half-way through) and the steps of pitch inside it, each edge of
// the square wave placed to a fraction of a sample.
#pragma once

#include <vector>

namespace tone_analysis {

struct Step {
  double startFrame = 0;
  double endFrame = 0;
  double hz = 0;
};

struct Tone {
  double startFrame = 0;
  double endFrame = 0;
  std::vector<Step> steps;
};

// The tones of a mono stream at sampleRate whose fades take fadeFrames.
std::vector<Tone> FindTones(const std::vector<float>& samples, int sampleRate, int fadeFrames);
// The largest difference between two neighbouring samples, and the largest level.
double LargestJump(const std::vector<float>& samples);
double Peak(const std::vector<float>& samples);

}  // namespace tone_analysis
