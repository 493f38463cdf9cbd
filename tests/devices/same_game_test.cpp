// SPDX-License-Identifier: GPL-2.0-or-later
// One key script through every device that CI can run: headless, the terminal in a tmux pane and
// the window on a private X server. Each run ends on the same screenshot and the same table of
// best scores, and its sound log holds the same pitches in the same order, at the same times on
// the virtual clock and within a tolerance on the live ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sdl/window_run.h"
#include "tests/terminal/tmux_pane.h"

namespace {

// A live clock follows the wall clock with a running deadline, so a wait that wakes late makes
// no later wait start late; what is left is one late wake-up (a few ms on a busy machine) and the
// drawing of the grid, which a frame never delays. A fifth of a key's 150 ms beep stays well
// inside it, and a change in the wrong place is a whole tone off.
constexpr double kLiveToleranceMs = 30;
constexpr int kGameTimeoutMs = 60'000;
// The table of best scores as earlier games left it, with room for the new score.
constexpr const char* kEarlierScores = "7 ANA\r\n5 Mu\xA4oz\r\n\r\n\x1A";

struct Change {
  double ms;
  int hz;
};

std::vector<Change> SoundLog(const std::string& text) {
  std::vector<Change> log;
  std::istringstream lines(text);
  for (Change change; lines >> change.ms >> change.hz;) log.push_back(change);
  return log;
}

std::vector<int> Pitches(const std::vector<Change>& log) {
  std::vector<int> pitches;
  for (const Change& change : log) pitches.push_back(change.hz);
  return pitches;
}

// What a run left behind.
struct Ended {
  std::string what;
  int exitStatus = -1;
  std::string folder;
};

class SameGame : public window_run::WindowRunTest {
 protected:
  // The run's screenshot, sound log and table of best scores against the headless run's.
  void ExpectSameAsHeadless(const Ended& live, const std::string& headless) {
    ASSERT_EQ(live.exitStatus, 0) << live.what << " in " << live.folder;
    EXPECT_EQ(ReadFile(live.folder + "/result.dat"), ReadFile(headless + "/result.dat"))
        << live.what;
    EXPECT_EQ(desktop::Difference(desktop::ReadScreenshot(live.folder + "/final.png"),
                                  desktop::ReadScreenshot(headless + "/final.png")),
              "")
        << live.what;
    const std::vector<Change> expected = SoundLog(ReadFile(headless + "/sound.log"));
    const std::vector<Change> heard = SoundLog(ReadFile(live.folder + "/sound.log"));
    ASSERT_EQ(Pitches(heard), Pitches(expected)) << live.what;
    double worstMs = 0;
    std::size_t worst = 0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
      const double offMs = std::abs(heard[i].ms - expected[i].ms);
      if (offMs > worstMs) worstMs = offMs, worst = i;
    }
    EXPECT_LE(worstMs, kLiveToleranceMs)
        << live.what << ": change " << worst << " to " << heard[worst].hz << " Hz at "
        << heard[worst].ms << " ms, on the virtual clock at " << expected[worst].ms << " ms";
  }
};

TEST_F(SameGame, HeadlessInTheTerminalAndInTheWindow) {
  // A start whose deal the live clocks reach alike, a card that pairs with the first one: the
  // pair found, its tune, then Escape, tune 3 and the table, and a key to end.
  const std::string probe = GameFolder("probe");
  const std::optional<std::uint32_t> start = StableStart(probe);
  ASSERT_TRUE(start) << "no time of day with a steady deal";
  const std::vector<std::string> steps = PairedCard(probe, *start);
  ASSERT_FALSE(steps.empty()) << "no card pairs with the first";
  std::string script = TimeOfDay(*start) + " \"1\" enter enter";
  for (const std::string& step : steps) script += step == "Right" ? " right" : " down";
  script += " enter esc \"x\"";
  const std::string keys = probe + "/game.keys";
  WriteFile(keys, script);
  const std::vector<std::string> outputs = {"--keys=" + keys, "--screenshot=final.png",
                                            "--sound-log=sound.log"};

  const std::string headless = GameFolder("headless", kEarlierScores);
  ASSERT_EQ(Headless(headless, outputs), 0) << ReadFile(headless + "/headless-output.txt");
  ASSERT_NE(ReadFile(headless + "/result.dat"), kEarlierScores) << "the game's score is in it";
  ASSERT_GT(SoundLog(ReadFile(headless + "/sound.log")).size(), 20u);

  terminal_testing::PaneRun paneRun{{binary_, "--terminal", "--mute"}};
  paneRun.command.insert(paneRun.command.end(), outputs.begin(), outputs.end());
  paneRun.resultDat = kEarlierScores;
  const terminal_testing::TmuxPane pane(paneRun);
  const std::optional<int> paneStatus = pane.WaitForExit(std::chrono::milliseconds(kGameTimeoutMs));
  ExpectSameAsHeadless({"the terminal", paneStatus.value_or(-1), pane.Folder()}, headless);

  const std::string window = GameFolder("window", kEarlierScores);
  std::vector<std::string> windowOptions = {"--mute"};
  windowOptions.insert(windowOptions.end(), outputs.begin(), outputs.end());
  const int windowStatus = StartWindow(window, windowOptions)->Wait(kGameTimeoutMs);
  ExpectSameAsHeadless({"the window", windowStatus, window}, headless);
}

}  // namespace
