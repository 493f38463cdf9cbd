// SPDX-License-Identifier: GPL-2.0-or-later
// Games in real windows (on a private X server) that share one folder's "result.dat": a game
// that saves while another's player is still typing a name loses nothing when that name is
// saved; a game whose save waits for another's still ends with status 130 on its close button.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/reliability/game_process.h"
#include "tests/sdl/window_run.h"

namespace {

using desktop::RgbImage;
using window_run::SameTable;

constexpr const char* kTable = "5 ANA\r\n0 LUIS\r\n0 PEPE\r\n\x1A";
constexpr int kGameMs = 120'000;
const std::vector<std::string> kQuiet = {"--square-pixels", "--scale=1", "--mute"};
const std::vector<std::string> kDummySound = {"SDL_AUDIODRIVER=dummy"};

std::vector<std::string> With(std::vector<std::string> options, const std::string& keys) {
  options.insert(options.begin(), "--keys=" + keys);
  return options;
}

class SharedTableWindows : public window_run::WindowRunTest {};

// The first game scores 1 point and its player is typing a name for the second entry; meanwhile a
// second game scores 2 and saves them there. The first name then goes to the third entry.
TEST_F(SharedTableWindows, ANameTypedWhileAnotherGameSavesIsKeptWithIt) {
  const std::string still = GameFolder("headless", kTable);
  const std::string upToTheName = reliability::KeysToTheTable(1) + "\"EV\"";
  WriteFile(still + "/first.keys", upToTheName);
  ASSERT_EQ(Headless(still, {"--keys=first.keys", "--screenshot=name.png"}), 3);
  const RgbImage prompt = desktop::ReadScreenshot(still + "/name.png");

  const std::string dir = GameFolder("shared", kTable);
  WriteFile(dir + "/first.keys", upToTheName);
  WriteFile(dir + "/second.keys", reliability::KeysScoring(2, "LUZ"));
  const auto first = StartWindow(dir, With(kQuiet, "first.keys"), kDummySound);
  const std::string id = FindWindow();
  ASSERT_FALSE(id.empty()) << "the window never appeared";
  ASSERT_TRUE(
      SameTable(CaptureUntil(
                    id, [&](const RgbImage& shown) { return SameTable(shown, prompt); }, kGameMs),
                prompt))
      << "the name prompt never came";

  const auto second = StartWindow(dir, With(kQuiet, "second.keys"), kDummySound);
  EXPECT_EQ(second->Wait(kGameMs), 0) << ReadFile(dir + "/window-output.txt");
  EXPECT_EQ(ReadFile(dir + "/result.dat"), "5 ANA\r\n2 LUZ\r\n0 PEPE\r\n\x1A");

  TypeText(id, "A");
  PressKeys(id, {"Return", "x"});
  EXPECT_EQ(first->Wait(30'000), 0) << ReadFile(dir + "/window-output.txt");
  EXPECT_EQ(ReadFile(dir + "/result.dat"), "5 ANA\r\n2 LUZ\r\n1 EVA\r\n\x1A");
}

// Another game holds the save (here, this test); the window waits for it, says so, and its close
// button still ends it with status 130, the table as it was.
TEST_F(SharedTableWindows, AWindowWaitingForAnotherSaveClosesWith130) {
  const std::string dir = GameFolder("waiting", kTable);
  WriteFile(dir + "/escape.keys", "\"0\" enter esc");
  const int held = open((dir + "/result.dat.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const auto game = StartWindow(dir, With(kQuiet, "escape.keys"), kDummySound);
  const std::string id = FindWindow();
  ASSERT_FALSE(id.empty()) << "the window never appeared";
  const std::string waiting = "tolimoza: waiting for another game to save result.dat\n";
  EXPECT_TRUE(PollUntil(
      [&] { return ReadFile(dir + "/window-output.txt").find(waiting) != std::string::npos; },
      kGameMs))
      << ReadFile(dir + "/window-output.txt");
  X({CLOSE_WINDOW, id});
  EXPECT_EQ(game->Wait(10'000), 130) << ReadFile(dir + "/window-output.txt");
  EXPECT_EQ(ReadFile(dir + "/result.dat"), kTable);
  close(held);
}

}  // namespace
