// SPDX-License-Identifier: GPL-2.0-or-later
// The beep and the tunes, as the speaker's timeline shows them.
#include "sound/sonido.h"

#include <gtest/gtest.h>

#include "tests/support/headless_test.h"

namespace {

using Log = std::vector<std::pair<std::int64_t, std::uint16_t>>;

// Each log entry pairs a time in milliseconds with the pitch set then, 0 meaning off. The clock is
// checked separately because silence that changes nothing leaves no entry.
class SonidoTest : public testing_support::HeadlessTest {};

TEST_F(SonidoTest, ABeepIs150MsOfTone) {
  sonido::Beep(220);
  EXPECT_EQ(SoundLog(), (Log{{0, 220}, {150, 0}}));
  EXPECT_EQ(NowMs(), 150);
}

TEST_F(SonidoTest, ABeepTooLowToSoundIs150MsOfSilence) {
  sonido::Beep(18);
  EXPECT_EQ(SoundLog(), Log{});
  EXPECT_EQ(NowMs(), 150);
  // 19 is the lowest pitch that sounds. Its tone starts at 150 because the silent beep before it
  // still took its time.
  sonido::Beep(19);
  EXPECT_EQ(SoundLog(), (Log{{150, 19}, {300, 0}}));
}

TEST_F(SonidoTest, TunesPlayTheirStepsWithoutGapsAndEndWith800MsOfSilence) {
  struct Case {
    std::uint16_t tune;
    Log log;
    std::int64_t lengthMs;
  };
  const Case cases[] = {
      {1,
       {{0, 3000},
        {50, 2500},
        {100, 1500},
        {150, 1000},
        {200, 500},
        {250, 0},
        {400, 2000},
        {550, 0},
        {600, 3000},
        {850, 0}},
       1650},
      {2,
       {{0, 500}, {50, 1000}, {100, 1500}, {150, 2000}, {200, 2500}, {250, 3000}, {300, 0}},
       1100},
      {3, {{0, 1000}, {70, 500}, {120, 1500}, {170, 100}, {220, 0}}, 1020},
  };
  for (const Case& c : cases) {
    // Another SetUp gives each tune an empty log and a clock at 0, which the expected times count
    // from.
    SetUp();
    sonido::PlayTune(c.tune);
    // Every change is in the log, so its closing silence is the speaker left off.
    EXPECT_EQ(SoundLog(), c.log) << "tune " << c.tune;
    // The length is the last change plus 800 ms: tune 1 goes quiet at 850 and ends at 1650.
    EXPECT_EQ(NowMs(), c.lengthMs) << "tune " << c.tune;
  }
}

TEST_F(SonidoTest, OtherTuneNumbersPlayNothing) {
  // 0 and 4 lie just outside the tunes 1 to 3, and 65535 is the largest value the type holds.
  for (const std::uint16_t tune : {0, 4, 65535}) sonido::PlayTune(tune);
  EXPECT_EQ(SoundLog(), Log{});
  EXPECT_EQ(NowMs(), 0);
}

}  // namespace
