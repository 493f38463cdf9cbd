// SPDX-License-Identifier: GPL-2.0-or-later
// The tones of a recording of the speaker (32-bit floats, mono, 48 kHz: SDL's disk audio driver,
// or the web page's speaker rendered in the browser) as JSON lines, one for each step of pitch:
// its tone, first and last sample, pitch, and from its steady middle the energy away from the
// odd harmonics against the fundamental's, and each harmonic's level up to 20 kHz against an
// ideal square wave's (null for a step too short to tell). The ideal square's peaks, the
// ringing of its band-limited edges included, come to PEAK (the desktop speaker's by default).
// Usage: speaker_tones FILE.raw [PEAK]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/square_voice.h"
#include "tools/spectrum.h"
#include "tools/tone_analysis.h"

namespace {

using platform::audio::kEdgeDelayFrames;
using platform::audio::kFadeFrames;

// Past a step's edges (a fade, or a change of pitch with its band-limited edge) the wave is
// steady.
constexpr double kSettleFrames = kFadeFrames + 2 * kEdgeDelayFrames;

std::string Spectrum(const std::vector<float>& samples, const tone_analysis::Step& step,
                     double amplitude) {
  const double from = step.startFrame + kSettleFrames;
  const double to = step.endFrame;
  if (to - from < 1024) return "\"alias_db\":null,\"harmonic_error_db\":null";
  const std::vector<float> middle(samples.begin() + static_cast<long>(from),
                                  samples.begin() + static_cast<long>(to));
  const spectrum::ToneSpectrum measured =
      spectrum::Analyse(middle, platform::audio::kSampleRate, step.hz, amplitude, 20'000);
  char number[32];
  std::snprintf(number, sizeof number, "%.1f", measured.aliasDb);
  std::string text = std::string("\"alias_db\":") + number + ",\"harmonic_error_db\":[";
  for (std::size_t i = 0; i < measured.harmonicErrorDb.size(); ++i) {
    std::snprintf(number, sizeof number, "%s%.3f", i == 0 ? "" : ",", measured.harmonicErrorDb[i]);
    text += number;
  }
  return text + "]";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: speaker_tones FILE.raw [PEAK]\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "speaker_tones: cannot read %s\n", argv[1]);
    return 1;
  }
  const double peak = argc == 3 ? std::atof(argv[2]) : platform::audio::kAmplitude;
  const double amplitude = platform::audio::SquareAmplitude() * peak / platform::audio::kAmplitude;
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  const auto tones =
      tone_analysis::FindTones(samples, platform::audio::kSampleRate, platform::audio::kFadeFrames);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    for (const tone_analysis::Step& step : tones[i].steps) {
      std::printf("{\"tone\":%zu,\"start\":%.2f,\"end\":%.2f,\"hz\":%.3f,%s}\n", i, step.startFrame,
                  step.endFrame, step.hz, Spectrum(samples, step, amplitude).c_str());
    }
  }
  return 0;
}
