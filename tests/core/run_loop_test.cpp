// SPDX-License-Identifier: GPL-2.0-or-later
// The run loop on a device of the test's own, whose sleep may wake late: what a change made on
// waking is stamped with, when frames are shown, how the cursor blinks, and how script and live
// keys reach the queue. Every device shares this loop, so what holds here holds for all.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/run/device.h"
#include "platform/run/device_input.h"
#include "platform/run/run.h"
#include "platform/run_tools/keyscript.h"
#include "platform/services/clock.h"
#include "platform/services/console.h"
#include "platform/services/graphics.h"
#include "platform/services/keyboard.h"
#include "platform/services/speaker.h"
#include "platform/state/screen.h"
#include "platform/state/speaker_timeline.h"

namespace {

using platform::kNever;

// A live device on a clock of the test's: each sleep ends lateUs after its wake time (or at
// once for a key typed meanwhile), and the player types the keys given for their times.
class TestDevice final : public platform::Device {
 public:
  struct Shown {
    std::int64_t atUs;
    std::uint64_t revision;
    std::optional<platform::TextCursor> cursor;
  };

  std::int64_t lateUs = 0;
  std::int64_t framePeriodUs = kNever;
  std::int64_t presentCostUs = 0;                       // how long showing a frame takes
  std::multimap<std::int64_t, platform::Key> liveKeys;  // typed at these times
  std::vector<std::pair<std::int64_t, std::uint16_t>> speaker;
  std::vector<Shown> shown;
  std::string order;  // 'f' for each frame shown, 's' for each speaker change, as they came

  std::int64_t NowUs() override { return clockUs_; }
  std::int64_t FramePeriodUs() const override { return framePeriodUs; }
  void Poll() override {
    while (!liveKeys.empty() && liveKeys.begin()->first <= clockUs_) {
      const platform::Key key = liveKeys.begin()->second;
      liveKeys.erase(liveKeys.begin());
      platform::LiveKeyTyped(key);
    }
  }
  void Sleep(const platform::Nap& nap) override {
    const std::int64_t typedUs = liveKeys.empty() ? kNever : liveKeys.begin()->first;
    ASSERT_FALSE(nap.untilUs == kNever && typedUs == kNever) << "a wait that never ends";
    clockUs_ = typedUs <= nap.untilUs ? std::max(clockUs_, typedUs) : nap.untilUs + lateUs;
    Poll();
  }
  bool Present(const platform::Frame& frame) override {
    shown.push_back({clockUs_, frame.screen.revision, frame.cursor});
    order += 'f';
    clockUs_ += presentCostUs;
    return true;
  }
  void SpeakerChanged(std::int64_t atUs, std::uint16_t hz) override {
    speaker.emplace_back(atUs, hz);
    order += 's';
  }

 private:
  std::int64_t clockUs_ = 0;
};

void TypeScript(std::string_view text) {
  std::string error;
  std::optional<platform::KeyScript> script = platform::ParseKeyScript(text, error);
  ASSERT_TRUE(script) << error;
  platform::TypeKeyScript(std::move(*script));
}

std::vector<std::pair<std::int64_t, std::uint16_t>> Timeline() {
  std::vector<std::pair<std::int64_t, std::uint16_t>> changes;
  for (const platform::SpeakerChange& change : platform::SpeakerTimeline()) {
    changes.emplace_back(change.atUs, change.hz);
  }
  return changes;
}

TEST(RunLoop, ABeepAfterALateWakeUpSoundsFromTheMomentTheGameWasToWake) {
  platform::KeepSpeakerTimeline();
  TestDevice device;
  device.lateUs = 7'000;
  platform::BeginRun(device, 0);
  TypeScript("wait:100 enter");
  EXPECT_EQ(platform::ReadKey(), 13);
  platform::SoundOn(440);
  platform::Delay(30);
  platform::SoundOff();
  // The game ran 7 ms late each time it woke; the sound keeps the key's moment and its length.
  EXPECT_EQ(Timeline(),
            (std::vector<std::pair<std::int64_t, std::uint16_t>>{{107'000, 440}, {137'000, 0}}));
  EXPECT_EQ(device.speaker,
            (std::vector<std::pair<std::int64_t, std::uint16_t>>{{100'000, 440}, {130'000, 0}}));
}

TEST(RunLoop, AKeyTypedAheadDuringALatePauseKeepsThePausesWakeTime) {
  TestDevice device;
  device.lateUs = 6'000;
  platform::BeginRun(device, 0);
  TypeScript("wait:100 enter");
  // The key waits in the queue while the game pauses; the pause ends 6 ms late, and the game
  // takes the key at once: it has not slept since, so its beep still starts at the pause's end.
  platform::Delay(800);
  EXPECT_EQ(platform::ReadKey(), 13);
  platform::SoundOn(150);
  platform::Delay(150);
  platform::SoundOff();
  EXPECT_EQ(device.speaker,
            (std::vector<std::pair<std::int64_t, std::uint16_t>>{{800'000, 150}, {950'000, 0}}));
}

TEST(RunLoop, WhatIsDrawnBeforeASoundIsShownWithItAndTheSoundKeepsItsMomentAndLength) {
  TestDevice device;
  device.framePeriodUs = 16'667;
  device.presentCostUs = 4'000;
  platform::BeginRun(device, 0);
  platform::WriteString("title");
  platform::SoundOn(100);  // the first picture, before the first beep
  platform::Delay(150);
  platform::WriteString(" line");
  platform::SoundOn(200);  // a frame is due: shown before the beep, which keeps its moment
  platform::Delay(150);
  platform::SoundOff();
  ASSERT_EQ(device.shown.size(), 2u);
  EXPECT_EQ(device.shown[0].atUs, 0);
  EXPECT_EQ(device.shown[1].atUs, 150'000);
  EXPECT_EQ(device.shown[1].revision, platform::TheScreen().revision);
  EXPECT_EQ(device.speaker, (std::vector<std::pair<std::int64_t, std::uint16_t>>{
                                {0, 100}, {150'000, 200}, {300'000, 0}}));
  EXPECT_EQ(device.order, "fsfss");
}

TEST(RunLoop, AFrameIsShownWhenTheScreenChangedAtMostOnceAPeriodAndNeverHoldsUpAPause) {
  TestDevice device;
  device.framePeriodUs = 20'000;
  platform::BeginRun(device, 0);
  platform::WriteString("A");
  platform::Delay(100);  // shown at once, then nothing new to show
  platform::WriteString("B");
  platform::Delay(5);  // the last frame is long past: shown at once
  platform::WriteString("C");
  platform::Delay(5);   // the next frame is due after this pause ends: not shown in it
  platform::Delay(20);  // shown when due, within this pause
  ASSERT_EQ(device.shown.size(), 3u);
  EXPECT_EQ(device.shown[0].atUs, 0);
  EXPECT_EQ(device.shown[1].atUs, 100'000);
  EXPECT_EQ(device.shown[2].atUs, 120'000);
  EXPECT_EQ(device.shown[2].revision, platform::TheScreen().revision);
}

TEST(RunLoop, ABusyStretchOfShortPausesShowsEveryFrameOnTheDisplaysBeatAndKeepsItsLength) {
  // As the intro: 500 changes, each followed by Delay(1), at 60 Hz, on media whose frames cost
  // nothing, a fifth of a period, and more than half of one; and one whose sleeps end late,
  // whose frames are each shown a little after their beat without the beat drifting.
  const struct {
    std::int64_t costUs;
    std::int64_t lateUs;
    std::size_t fewestFrames;
    std::int64_t longestGapUs;
  } media[] = {{0, 0, 30, 16'667},
               {3'500, 0, 30, 16'667 + 1'000},
               {9'000, 0, 14, 2 * 16'667 + 1'000},
               {3'500, 2'000, 30, 16'667 + 1'000 + 2'000}};
  for (const auto& medium : media) {
    TestDevice device;
    device.framePeriodUs = 16'667;
    device.presentCostUs = medium.costUs;
    device.lateUs = medium.lateUs;
    platform::BeginRun(device, 0);
    platform::WriteString("*");
    platform::Delay(100);
    const std::int64_t startUs = platform::NowUs();
    const std::size_t before = device.shown.size();
    for (int ring = 0; ring < 500; ++ring) {
      platform::WriteString("o");
      platform::Delay(1);
    }
    EXPECT_LE(platform::NowUs() - startUs, 500'000 + medium.costUs) << medium.costUs;
    std::vector<std::int64_t> times;
    for (std::size_t i = before; i < device.shown.size(); ++i)
      times.push_back(device.shown[i].atUs);
    EXPECT_GE(times.size(), medium.fewestFrames) << medium.costUs;
    for (std::size_t i = 1; i < times.size(); ++i) {
      EXPECT_LE(times[i] - times[i - 1], medium.longestGapUs) << medium.costUs << " frame " << i;
    }
  }
}

TEST(RunLoop, LineInputsCursorBlinksEveryEighthOfTheDisplaysSixtiethsInItsCellsColour) {
  TestDevice device;
  device.framePeriodUs = 16'667;
  platform::BeginRun(device, 0);
  platform::SetConsoleColour(14);
  platform::WriteString("?");
  platform::MoveCursor(1, 1);  // over the "?": the cursor takes its yellow
  platform::SetConsoleColour(2);
  TypeScript("wait:500 \"7\" enter");
  EXPECT_EQ(platform::ReadNumber(), 7);
  const platform::Rgb yellow = platform::CurrentPalette()[14];
  std::vector<std::pair<std::int64_t, bool>> blinks;
  for (const TestDevice::Shown& shown : device.shown) {
    if (shown.atUs >= 500'000) break;
    ASSERT_TRUE(shown.cursor.has_value()) << "line input reads: its cursor stands";
    blinks.emplace_back(shown.atUs, shown.cursor->lit);
    EXPECT_EQ(shown.cursor->column, 1);
    EXPECT_EQ(shown.cursor->row, 1);
    EXPECT_EQ(shown.cursor->colour, yellow);
  }
  EXPECT_EQ(blinks, (std::vector<std::pair<std::int64_t, bool>>{
                        {0, true}, {133'333, false}, {266'666, true}, {399'999, false}}));
}

TEST(RunLoop, AGraphicsLinesCursorBlinksAfterItsTextInTheTextColour) {
  TestDevice device;
  device.framePeriodUs = 16'667;
  platform::BeginRun(device, 0);
  platform::SetGraphicsMode();
  platform::SetTextColour(9);
  platform::SetTextPosition(19, 31);
  TypeScript("wait:300 \"E\" wait:300 enter");
  char name[35];
  platform::ReadGraphicsLine(name, 35, false);
  platform::Delay(100);
  const platform::Rgb lightBlue = platform::CurrentPalette()[9];
  std::vector<std::pair<std::int64_t, int>> columns;
  for (const TestDevice::Shown& shown : device.shown) {
    if (shown.atUs >= 600'000) break;
    ASSERT_TRUE(shown.cursor.has_value()) << "at " << shown.atUs;
    EXPECT_EQ(shown.cursor->row, 19);
    EXPECT_EQ(shown.cursor->colour, lightBlue);
    EXPECT_EQ(shown.cursor->lit, shown.atUs / 133'333 % 2 == 0);
    if (columns.empty() || columns.back().second != shown.cursor->column) {
      columns.emplace_back(shown.atUs, shown.cursor->column);
    }
  }
  EXPECT_EQ(columns, (std::vector<std::pair<std::int64_t, int>>{{0, 31}, {300'000, 32}}));
  EXPECT_FALSE(device.shown.back().cursor.has_value()) << "gone once the line is in";
}

TEST(RunLoop, ANameTypedUnseenOnTheGraphicsScreenShowsNoCursor) {
  TestDevice device;
  device.framePeriodUs = 16'667;
  platform::BeginRun(device, 0);
  platform::SetGraphicsMode();
  TypeScript("wait:300 \"EVA\" wait:300 enter");
  char name[35];
  platform::ReadLine(name, 35);
  ASSERT_FALSE(device.shown.empty());
  for (const TestDevice::Shown& shown : device.shown) EXPECT_FALSE(shown.cursor.has_value());
}

TEST(RunLoop, ScriptKeysWaitForRoomInTheQueueWhileLiveKeysAreDroppedWithoutIt) {
  TestDevice device;
  platform::BeginRun(device, 0);
  // Twenty script keys at once, then twenty live keys typed at 10 ms while the queue is full.
  TypeScript("\"abcdefghijklmnopqrst\"");
  for (int i = 0; i < 20; ++i) device.liveKeys.emplace(10'000, platform::Key{'0', 0});
  platform::Delay(20);
  EXPECT_EQ(platform::TheKeyQueue().Size(), platform::KeyQueue::kCapacity);
  std::string taken;
  for (int i = 0; i < 20; ++i) taken += static_cast<char>(platform::ReadKey());
  EXPECT_EQ(taken, "abcdefghijklmnopqrst") << "every script key, none of the live ones";
  platform::Delay(1);
  EXPECT_TRUE(platform::TheKeyQueue().Empty()) << "the live keys were dropped, not held";
}

TEST(RunLoop, ALiveKeyArrivesOnTheClocksNextWholeMillisecond) {
  TestDevice device;
  platform::BeginRun(device, 0);
  device.liveKeys.emplace(2'345, platform::Key{'x', 0});
  std::vector<std::pair<platform::Key, std::int64_t>> arrivals;
  platform::OnKeyArrival(
      [&arrivals](platform::Key key, std::int64_t atUs) { arrivals.emplace_back(key, atUs); });
  EXPECT_EQ(platform::ReadKey(), 'x');
  ASSERT_EQ(arrivals.size(), 1u);
  EXPECT_EQ(arrivals[0].second, 3'000);
  EXPECT_EQ(platform::NowUs(), 3'000);
}

}  // namespace
