// SPDX-License-Identifier: GPL-2.0-or-later
// The tones of a recording of the speaker (SDL's disk audio driver: 32-bit floats, mono, 48 kHz)
// as JSON lines, one for each step of pitch: its tone, first and last sample, pitch, and the
// energy of its steady middle away from the odd harmonics, against the fundamental's (null for
// a step too short to tell).
// Usage: speaker_tones FILE.raw
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/square_voice.h"
#include "spectrum.h"
#include "tools/tone_analysis.h"

namespace {

using platform::audio::kEdgeDelayFrames;
using platform::audio::kFadeFrames;

// Past a step's edges (a fade, or a change of pitch with its band-limited edge) the wave is
// steady.
constexpr double kSettleFrames = kFadeFrames + 2 * kEdgeDelayFrames;

std::string AliasDb(const std::vector<float>& samples, const tone_analysis::Step& step) {
  const double from = step.startFrame + kSettleFrames;
  const double to = step.endFrame;
  if (to - from < 1024) return "null";
  const std::vector<float> middle(samples.begin() + static_cast<long>(from),
                                  samples.begin() + static_cast<long>(to));
  char text[32];
  std::snprintf(text, sizeof text, "%.1f",
                spectrum::Analyse(middle, platform::audio::kSampleRate, step.hz,
                                  platform::audio::SquareAmplitude(), 20'000)
                    .aliasDb);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: speaker_tones FILE.raw\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "speaker_tones: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  const auto tones =
      tone_analysis::FindTones(samples, platform::audio::kSampleRate, platform::audio::kFadeFrames);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    for (const tone_analysis::Step& step : tones[i].steps) {
      std::printf("{\"tone\":%zu,\"start\":%.2f,\"end\":%.2f,\"hz\":%.3f,\"alias_db\":%s}\n", i,
                  step.startFrame, step.endFrame, step.hz, AliasDb(samples, step).c_str());
    }
  }
  return 0;
}
