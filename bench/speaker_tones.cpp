// SPDX-License-Identifier: GPL-2.0-or-later
// The tones of a recording of the speaker (SDL's disk audio driver: 32-bit floats, mono, 48 kHz)
// as JSON lines, one for each step of pitch: its tone, first and last sample, and pitch.
// Usage: speaker_tones FILE.raw
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/square_voice.h"
#include "tools/tone_analysis.h"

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
      std::printf("{\"tone\":%zu,\"start\":%.2f,\"end\":%.2f,\"hz\":%.3f}\n", i, step.startFrame,
                  step.endFrame, step.hz);
    }
  }
  return 0;
}
