// SPDX-License-Identifier: GPL-2.0-or-later
// The whole won game of bench/won_game.keys headless and in-process: how long the game's 84 s
// of clock take on a fresh platform each time, with Google Benchmark. Not a test.
// Usage: headless_benchmark [Google Benchmark's options]
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "game/tolimoza.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/run/run.h"
#include "platform/run_tools/keyscript.h"
#include "platform/services/clock.h"
#include "platform/state/screen_internal.h"
#include "platform/state/speaker_timeline.h"

namespace {

using namespace platform;

KeyScript LoadScript() {
  std::ifstream in(TOLIMOZA_WON_GAME, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  std::optional<KeyScript> script = ParseKeyScript(text, error);
  if (!script) {
    std::fprintf(stderr, "headless_benchmark: %s: %s\n", TOLIMOZA_WON_GAME, error.c_str());
    std::exit(2);
  }
  return *script;
}

HeadlessDevice device;
std::size_t changesInGame = 0;

// What a new process would start from: blank screen, empty queue, the clock at 0, no table of
// scores (so that both tables ask for a name, as in the first game of a fresh folder).
void FreshPlatform(const KeyScript& script) {
  changesInGame = 0;
  device = HeadlessDevice{};
  BeginRun(device, script.timeOfDay.value_or(0));
  TypeKeyScript(script);
  std::remove("result.dat");
}

void WonGame(benchmark::State& state) {
  const KeyScript script = LoadScript();
  std::int64_t gameUs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreshPlatform(script);
    state.ResumeTiming();
    tolimoza::MainSequence();
    gameUs = NowUs();
  }
  state.counters["game_s"] = static_cast<double>(gameUs) / 1e6;
  state.counters["changes"] = static_cast<double>(changesInGame);
}
BENCHMARK(WonGame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The table of scores is written where the game runs: in a folder of its own.
  char folder[] = "/tmp/tolimoza-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) return 1;
  OnSpeakerChange([](const SpeakerChange&) { ++changesInGame; });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The table and the lock beside it that lets one game at a time save it.
  std::remove("result.dat");
  std::remove("result.dat.lock");
  return chdir("/") == 0 && rmdir(folder) == 0 ? 0 : 1;
}
