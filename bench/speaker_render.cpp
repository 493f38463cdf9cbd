// SPDX-License-Identifier: GPL-2.0-or-later
// What the speaker's sound costs the audio thread: one block of 240 samples rendered, silent, at
// the lowest and the highest pitch the game plays, and with a change in it.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/speaker_stream.h"

namespace {

using platform::audio::kBlockFrames;
using platform::audio::SpeakerStream;

void Block(benchmark::State& state) {
  const auto hz = static_cast<std::uint16_t>(state.range(0));
  SpeakerStream stream;
  std::vector<float> block(kBlockFrames);
  std::int64_t nowUs = 0;
  if (hz != 0) stream.Change(0, hz);
  for (auto _ : state) {
    stream.Render(block.data(), kBlockFrames, nowUs);
    nowUs += 5'000;
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["ns_per_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBlockFrames,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Block)->Arg(0)->Arg(100)->Arg(3000);

}  // namespace

BENCHMARK_MAIN();
