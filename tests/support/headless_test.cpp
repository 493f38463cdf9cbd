// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh platform on the headless device for each test.
#include "tests/support/headless_test.h"

#include "platform/run/run.h"
#include "platform/run_tools/keyscript.h"
#include "platform/state/screen.h"
#include "platform/state/screen_internal.h"
#include "platform/state/speaker_timeline.h"
#include "tests/support/fresh_run.h"

namespace testing_support {

// Puts the platform into a known state before each test and gives the test body short ways to feed
// it keys and look at its state. SetUp asks for the speaker timeline and then starts the fresh
// run; SoundLog later reads that timeline. Times come in microseconds and are cut to whole
// milliseconds, so 1999 us reads as 1 ms.
void HeadlessTest::SetUp() {
  platform::KeepSpeakerTimeline();
  FreshRun();
}

void HeadlessTest::TypeKeys(std::string_view script) {
  std::string error;
  std::optional<platform::KeyScript> keys = platform::ParseKeyScript(script, error);
  // A failed ASSERT_TRUE leaves only this function: no keys are typed, and the calling test goes
  // on.
  ASSERT_TRUE(keys) << error;
  platform::TypeKeyScript(std::move(*keys));
}

std::vector<std::pair<std::int64_t, std::uint16_t>> HeadlessTest::SoundLog() {
  std::vector<std::pair<std::int64_t, std::uint16_t>> log;
  for (const platform::SpeakerChange& change : platform::SpeakerTimeline()) {
    log.emplace_back(change.atUs / 1000, change.hz);
  }
  return log;
}

std::int64_t HeadlessTest::NowMs() {
  return platform::NowUs() / 1000;
}

std::uint8_t HeadlessTest::Pixel(int x, int y) {
  return platform::TheScreen().raster[y * platform::kScreenWidth + x];
}

std::string HeadlessTest::ConsoleRow(int row) {
  return platform::ConsoleRowText(row);
}

}  // namespace testing_support
