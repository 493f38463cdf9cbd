// SPDX-License-Identifier: GPL-2.0-or-later
// A recording is a key script: read back, it gives the same keys at the same times, from the same
// time of day.
#include "platform/run_tools/key_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run_tools/keyscript.h"

namespace {

using platform::Key;
using platform::KeyScriptWriter;

struct Arrival {
  Key key;
  std::int64_t atUs;
};

TEST(KeyRecorder, ARecordingReadsBackAsTheKeysAtTheirTimes) {
  const std::vector<Arrival> arrivals = {
      {{'1', 0}, 0},         {{13, 0}, 0},           {{0, 77}, 2'500'000},  {{0, 72}, 2'650'400},
      {{0, 80}, 2'651'600},  {{0, 75}, 2'700'000},   {{27, 0}, 2'700'000},  {{8, 0}, 2'700'999},
      {{9, 0}, 2'800'000},   {{0xA4, 0}, 3'000'000}, {{'"', 0}, 3'000'000}, {{'\\', 0}, 3'000'000},
      {{' ', 0}, 3'000'000}, {{0x7F, 0}, 3'100'000}, {{3, 0}, 3'100'000},   {{0, 59}, 3'200'000},
      {{0, 0}, 3'200'000},   {{0xE0, 0}, 3'200'000},
  };
  KeyScriptWriter writer;
  std::string text = writer.Start(4'512'345);
  for (const Arrival& arrival : arrivals) text += writer.Arrival(arrival.key, arrival.atUs);

  std::string error;
  const std::optional<platform::KeyScriptContents> script =
      platform::ParseKeyScriptContents(text, error);
  ASSERT_TRUE(script) << error << "\n" << text;
  EXPECT_EQ(script->timeOfDay, 4'512'345u);
  ASSERT_EQ(script->keys.size(), arrivals.size()) << text;
  std::int64_t arrivalMs = 0;
  for (std::size_t i = 0; i < arrivals.size(); ++i) {
    EXPECT_EQ(script->keys[i].key.code, arrivals[i].key.code) << i << "\n" << text;
    EXPECT_EQ(script->keys[i].key.scan, arrivals[i].key.scan) << i << "\n" << text;
    // Each time to the nearest millisecond from the start, however many waits add up to it.
    arrivalMs += script->keys[i].waitMs;
    EXPECT_EQ(arrivalMs, (arrivals[i].atUs + 500) / 1000) << i << "\n" << text;
  }
}

TEST(KeyRecorder, TheTimeOfDayComesFirstAsTheScriptFormatAsksForIt) {
  KeyScriptWriter writer;
  EXPECT_EQ(writer.Start(0), "time-of-day:00:00:00.00\n");
  EXPECT_EQ(writer.Start(8'639'999), "time-of-day:23:59:59.99\n");
  EXPECT_EQ(writer.Arrival({0, 72}, 1'250'000), "wait:1250 up\n");
  EXPECT_EQ(writer.Arrival({'a', 0}, 1'250'400), "\"a\"\n");
}

}  // namespace
