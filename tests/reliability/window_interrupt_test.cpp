// SPDX-License-Identifier: GPL-2.0-or-later
// A game in a real window (on a private X server) left while the player types a name for the
// table: the window closed, Ctrl-C pressed in it, or SIGINT sent to the program. Each ends the
// game with status 130 and leaves the old "result.dat" byte for byte, with no temporary file.
// And windows closed as soon as they show, each ending with that status too.
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/reliability/held_display.h"
#include "tests/sdl/window_run.h"
#include "tests/support/winning_keys.h"

namespace {

using desktop::RgbImage;
using window_run::SameTable;

constexpr const char* kOldTable = "30 ANA\r\n20 LUIS\r\n10 PEPE\r\n\x1A";
constexpr int kWinMs = 120'000;  // the won game's tones and tunes take about 30 s

// A won game, whose 18 points take the third entry's place; then the first two letters of the
// name.
std::string KeysUpToTheName() {
  return testing_support::WinningKeys() + "\"EV\"";
}

enum class Leave { CloseTheWindow, PressCtrlC, SendSigint };

class LeftWhileTypingAName : public window_run::WindowRunTest,
                             public ::testing::WithParamInterface<Leave> {};

TEST_P(LeftWhileTypingAName, LeavesTheOldTable) {
  // What the screen shows while the name is typed, as a headless run of the same keys ends.
  const std::string still = GameFolder("headless", kOldTable);
  WriteFile(still + "/name.keys", KeysUpToTheName());
  ASSERT_EQ(Headless(still, {"--keys=name.keys", "--screenshot=name.png"}), 3);
  const RgbImage prompt = desktop::ReadScreenshot(still + "/name.png");

  // A shell leaves SIGINT ignored in what it starts in the background, and the game keeps it so;
  // a player's Ctrl-C comes to a game that has it.
  std::signal(SIGINT, SIG_DFL);
  const std::string dir = GameFolder("window", kOldTable);
  WriteFile(dir + "/name.keys", KeysUpToTheName());
  const auto game = StartWindow(dir, {"--keys=name.keys", "--square-pixels", "--scale=1", "--mute"},
                                {"SDL_AUDIODRIVER=dummy"});
  const std::string id = FindWindow();
  ASSERT_FALSE(id.empty()) << "the window never appeared";
  ASSERT_TRUE(
      SameTable(CaptureUntil(
                    id, [&](const RgbImage& shown) { return SameTable(shown, prompt); }, kWinMs),
                prompt))
      << "the name prompt never came";

  switch (GetParam()) {
    case Leave::CloseTheWindow:
      X({CLOSE_WINDOW, id});
      break;
    case Leave::PressCtrlC:
      PressKeys(id, {"ctrl+c"});
      break;
    case Leave::SendSigint:
      kill(game->Pid(), SIGINT);
      break;
  }
  EXPECT_EQ(game->Wait(10'000), 130) << ReadFile(dir + "/window-output.txt");
  EXPECT_EQ(ReadFile(dir + "/result.dat"), kOldTable);
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(!name.starts_with("result.dat") || name == "result.dat" ||
                name == "result.dat.lock")
        << "a temporary file left behind: " << name;
  }
}

// SDL's message that wakes its wait for events can reach the X server after the window is gone;
// Xlib's error for it once ended the program with status 1, about one close in 15 to 20 under
// load, which these 24 would show three times in four.
class ClosedAtOnce : public window_run::WindowRunTest {};

TEST_F(ClosedAtOnce, EndsWithTheGamesOwnStatus) {
  const HeldDisplay held(xvfb_.DisplayVariable().substr(std::strlen("DISPLAY=")));
  ASSERT_TRUE(held.Held());
  std::mt19937 random(7);
  for (int run = 0; run < 24; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const std::string dir = GameFolder("closed" + std::to_string(run), kOldTable);
    WriteFile(dir + "/level.keys", "\"0\" enter");
    const auto game = StartWindow(dir, {"--keys=level.keys", "--mute"}, {"SDL_AUDIODRIVER=dummy"});
    const std::string id = FindWindow();
    ASSERT_FALSE(id.empty()) << "the window never appeared";
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 500));
    X({CLOSE_WINDOW, id});
    EXPECT_EQ(game->Wait(10'000), 130) << ReadFile(dir + "/window-output.txt");
  }
}

std::string NameOf(const ::testing::TestParamInfo<Leave>& info) {
  switch (info.param) {
    case Leave::CloseTheWindow:
      return "WindowClosed";
    case Leave::PressCtrlC:
      return "CtrlC";
    case Leave::SendSigint:
      return "Sigint";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Window, LeftWhileTypingAName,
                         ::testing::Values(Leave::CloseTheWindow, Leave::PressCtrlC,
                                           Leave::SendSigint),
                         NameOf);

}  // namespace
