// SPDX-License-Identifier: GPL-2.0-or-later
// Tones are the stretches where the wave stays above half its peak; inside one, the half periods
// between zero crossings fall into runs of one length, a step of pitch each. A change of pitch
// inside a half period leaves one half period of neither length, and where in it the change came
// follows from how much of it ran at each pitch.
#include "tools/tone_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tone_analysis {
namespace {

// Half periods within this share of their run's mean belong to it.
constexpr double kSameLength = 0.03;

std::vector<double> Crossings(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  std::vector<double> crossings;
  for (std::size_t n = from; n + 1 < to; ++n) {
    const double a = samples[n];
    const double b = samples[n + 1];
    if ((a < 0 && b > 0) || (a > 0 && b < 0)) crossings.push_back(n + a / (a - b));
  }
  return crossings;
}

struct Run {
  std::size_t first = 0;  // index of its first crossing
  std::size_t last = 0;   // index of its last crossing
  double meanHalf = 0;
};

std::vector<Run> HalfPeriodRuns(const std::vector<double>& crossings) {
  std::vector<Run> runs;
  for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
    const double half = crossings[i + 1] - crossings[i];
    if (!runs.empty() && runs.back().last == i &&
        std::abs(half - runs.back().meanHalf) <= kSameLength * runs.back().meanHalf) {
      Run& run = runs.back();
      const double count = static_cast<double>(run.last - run.first);
      run.meanHalf = (run.meanHalf * count + half) / (count + 1);
      run.last = i + 1;
    } else {
      runs.push_back({i, i + 1, half});
    }
  }
  // A run of one half period is where a step ended inside it.
  std::erase_if(runs, [](const Run& run) { return run.last - run.first < 2; });
  return runs;
}

// Where the pitch changed between two runs: at the shared crossing, or inside the one half
// period between them, b - e0 of it at the first run's length and e1 - b at the second's.
double ChangeFrame(const std::vector<double>& crossings, const Run& before, const Run& after) {
  const double e0 = crossings[before.last];
  const double e1 = crossings[after.first];
  if (after.first == before.last) return e0;
  const double rate0 = 1.0 / before.meanHalf;
  const double rate1 = 1.0 / after.meanHalf;
  const double b = (1.0 + e0 * rate0 - e1 * rate1) / (rate0 - rate1);
  return std::clamp(b, e0, e1);
}

}  // namespace

std::vector<Tone> FindTones(const std::vector<float>& samples, int sampleRate, int fadeFrames) {
  const double half = Peak(samples) / 2;
  auto loud = [&](std::size_t n) {
    const std::size_t from = n == 0 ? 0 : n - 1;
    const std::size_t to = std::min(samples.size(), n + 2);
    for (std::size_t i = from; i < to; ++i) {
      if (std::abs(samples[i]) > half) return true;
    }
    return false;
  };
  std::vector<Tone> tones;
  std::size_t n = 0;
  while (n < samples.size()) {
    if (!loud(n)) {
      ++n;
      continue;
    }
    const std::size_t begin = n;
    // A fade's last edges may ring over the half once more: a stretch that comes back within half
    // a fade is the same tone.
    for (;;) {
      while (n < samples.size() && loud(n)) ++n;
      std::size_t next = n;
      while (next < samples.size() && next - n < static_cast<std::size_t>(fadeFrames / 2) &&
             !loud(next)) {
        ++next;
      }
      if (next >= samples.size() || !loud(next)) break;
      n = next;
    }
    Tone tone;
    tone.startFrame = static_cast<double>(begin) - fadeFrames / 2.0;
    tone.endFrame = static_cast<double>(n) - fadeFrames / 2.0;
    // Out of true silence the fades are exact: a tone runs from the silent sample where its fade
    // up begins to where its fade down begins, fadeFrames before the first silent one after it.
    // (Half the peak only comes near that: each band-limited edge rings over the level.)
    const std::size_t reach = fadeFrames + 2;
    std::size_t first = begin;
    while (first > 0 && begin - first < reach && samples[first - 1] != 0.0F) --first;
    if (first > 0 && begin - first < reach) tone.startFrame = static_cast<double>(first) - 1;
    std::size_t last = n - 1;
    while (last + 1 < samples.size() && last + 1 - n < reach && samples[last + 1] != 0.0F) ++last;
    if (last + 1 < samples.size() && last + 1 - n < reach) {
      tone.endFrame = static_cast<double>(last) + 1 - fadeFrames;
    }
    const std::size_t from = begin > static_cast<std::size_t>(fadeFrames) ? begin - fadeFrames : 0;
    const std::vector<double> crossings =
        Crossings(samples, from, std::min(samples.size(), n + fadeFrames));
    const std::vector<Run> runs = HalfPeriodRuns(crossings);
    double stepStart = tone.startFrame;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const double stepEnd =
          r + 1 < runs.size() ? ChangeFrame(crossings, runs[r], runs[r + 1]) : tone.endFrame;
      tone.steps.push_back({stepStart, stepEnd, sampleRate / (2 * runs[r].meanHalf)});
      stepStart = stepEnd;
    }
    tones.push_back(tone);
  }
  return tones;
}

double LargestJump(const std::vector<float>& samples) {
  double largest = 0;
  for (std::size_t n = 0; n + 1 < samples.size(); ++n) {
    largest = std::max(largest, std::abs(static_cast<double>(samples[n + 1]) - samples[n]));
  }
  return largest;
}

double Peak(const std::vector<float>& samples) {
  double peak = 0;
  for (const float sample : samples) peak = std::max(peak, std::abs(static_cast<double>(sample)));
  return peak;
}

}  // namespace tone_analysis
