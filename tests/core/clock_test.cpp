// SPDX-License-Identifier: GPL-2.0-or-later
// The clock: Delay on the virtual clock, the time of day in the PC's ticks, and the generator.
#include "platform/services/clock.h"

#include <gtest/gtest.h>

#include "platform/run/run.h"
#include "tests/support/fresh_run.h"
#include "tests/support/headless_test.h"

namespace {

using namespace platform;

class ClockTest : public testing_support::HeadlessTest {};

TEST_F(ClockTest, DelayAdvancesTheVirtualClockExactly) {
  Delay(150);
  Delay(1);
  Delay(0);
  EXPECT_EQ(NowUs(), 151'000);
}

TEST_F(ClockTest, TheTimeOfDayAdvancesInTicksOfAbout55Ms) {
  // 13:05:07.00, on a tick boundary or not.
  testing_support::FreshRun(((13 * 60 + 5) * 60 + 7) * 100);
  const TimeOfDay start = CurrentTimeOfDay();
  EXPECT_EQ(start.hours, 13);
  EXPECT_EQ(start.minutes, 5);
  EXPECT_LE(start.seconds, 7);
  int changes = 0;
  TimeOfDay previous = start;
  for (int ms = 0; ms < 10'000; ++ms) {
    Delay(1);
    const TimeOfDay now = CurrentTimeOfDay();
    if (now.hundredths != previous.hundredths || now.seconds != previous.seconds) ++changes;
    previous = now;
  }
  // 18.2 readings a second: 182 changes in ten seconds.
  EXPECT_EQ(changes, 182);
  EXPECT_EQ(previous.seconds, 16);
}

TEST_F(ClockTest, TheTimeOfDayWrapsAtMidnight) {
  testing_support::FreshRun(((23 * 60 + 59) * 60 + 59) * 100 + 99);
  Delay(1000);
  const TimeOfDay now = CurrentTimeOfDay();
  EXPECT_EQ(now.hours, 0);
  EXPECT_EQ(now.minutes, 0);
  EXPECT_EQ(now.seconds, 0);
}

TEST_F(ClockTest, OneSeedOneSequence) {
  testing_support::FreshRun(((9 * 60 + 30) * 60 + 15) * 100 + 50);
  Randomize();
  std::vector<std::uint16_t> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random(18));
  Randomize();
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random(18), first[i]);
  for (const std::uint16_t n : first) EXPECT_LT(n, 18);
  Delay(60);  // the next tick: another seed
  Randomize();
  std::vector<std::uint16_t> second;
  for (int i = 0; i < 50; ++i) second.push_back(Random(18));
  EXPECT_NE(first, second);
}

TEST_F(ClockTest, RandomOfZeroIsUnreducedAndCoversTheWholeRange) {
  Randomize();
  bool above255 = false;
  for (int i = 0; i < 1000; ++i) above255 |= Random(0) > 255;
  EXPECT_TRUE(above255);
  // Every remainder by 18 turns up, so a deal's retry loop always ends.
  std::array<bool, 18> seen{};
  for (int i = 0; i < 1000; ++i) seen[Random(18)] = true;
  for (const bool s : seen) EXPECT_TRUE(s);
}

}  // namespace
