// SPDX-License-Identifier: GPL-2.0-or-later
// The game in a real window: with square pixels at scale 1 the window shows exactly what a
// headless run of the same keys shows, on a screen of 16-bit colour too; by default the picture
// fills a 4 : 3 frame letterboxed in any window; a game played there and recorded replays headless
// to the same end.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/run_tools/keyscript.h"
#include "window_run.h"

namespace {

using desktop::Difference;
using desktop::RgbImage;

constexpr int kPlayersKeyTimeoutMs = 30'000;
// The table of best scores as earlier games left it.
constexpr const char* kEarlierScores = "7 ANA\r\n5 Mu\xA4oz\r\n\r\n\x1A";

// A game played in a window, recorded, and replayed headless.
class RecordedGame : public window_run::WindowRunTest {
 protected:
  static std::size_t KeysIn(const std::string& script) {
    std::string error;
    const std::optional<platform::KeyScriptContents> parsed =
        platform::ParseKeyScriptContents(script, error);
    return parsed ? parsed->keys.size() : 0;
  }

  // Waits until the recording holds this many keys.
  bool RecordingHolds(const std::string& path, std::size_t keys) {
    return PollUntil([&] { return KeysIn(ReadFile(path)) >= keys; }, kPlayersKeyTimeoutMs);
  }

  // The screen a headless replay of the recording so far ends on, waiting for the next key.
  RgbImage ReplayedSoFar(const std::string& recording, const std::string& name) {
    const std::string dir = GameFolder(name, kEarlierScores);
    WriteFile(dir + "/replay.keys", ReadFile(recording));
    EXPECT_EQ(Headless(dir, {"--keys=replay.keys", "--screenshot=shot.png"}), 3) << name;
    return desktop::ReadScreenshot(dir + "/shot.png");
  }
};

TEST_F(RecordedGame, TheWindowShowsTheHeadlessPicturesAndItsRecordingReplaysTheGame) {
  const std::string probe = GameFolder("probe");
  const std::optional<std::uint32_t> start = StableStart(probe);
  ASSERT_TRUE(start) << "no time of day with a steady deal";
  const std::vector<std::string> steps = PairedCard(probe, *start);
  ASSERT_FALSE(steps.empty()) << "no card pairs with the first";

  // The difficulty comes from a script; the rest is pressed and typed in the window.
  const std::string window = GameFolder("window", kEarlierScores);
  WriteFile(window + "/start.keys", TimeOfDay(*start) + " \"1\" enter");
  const std::string board = GameFolder("board");
  WriteFile(board + "/start.keys", ReadFile(window + "/start.keys"));
  ASSERT_EQ(Headless(board, {"--keys=start.keys", "--screenshot=board.png"}), 3);

  const auto game =
      StartWindow(window, {"--keys=start.keys", "--record=game.keys", "--square-pixels",
                           "--scale=1", "--mute", "--screenshot=final.png"});
  const std::string id = FindWindow();
  ASSERT_FALSE(id.empty()) << "the window never appeared";
  const RgbImage dealt = desktop::ReadScreenshot(board + "/board.png");
  EXPECT_EQ(
      Difference(CaptureUntil(id, [&](const RgbImage& shown) { return shown == dealt; }), dealt),
      "")
      << "the dealt board as the headless run shows it";

  // Turn the first card and its pair, then give up: the table of best scores awaits a key.
  std::vector<std::string> keys = {"Return"};
  keys.insert(keys.end(), steps.begin(), steps.end());
  keys.insert(keys.end(), {"Return", "Escape"});
  PressKeys(id, keys);
  ASSERT_TRUE(RecordingHolds(window + "/game.keys", 2 + keys.size()));
  const RgbImage table = ReplayedSoFar(window + "/game.keys", "table");
  EXPECT_EQ(
      Difference(CaptureUntil(id, [&](const RgbImage& shown) { return shown == table; }), table),
      "")
      << "the table of best scores";
  // Any key ends the game: one typed as text.
  TypeText(id, "ñ");
  ASSERT_EQ(game->Wait(kPlayersKeyTimeoutMs), 0) << ReadFile(window + "/window-output.txt");
  std::string error;
  const auto recorded = platform::ParseKeyScriptContents(ReadFile(window + "/game.keys"), error);
  ASSERT_TRUE(recorded) << error;
  EXPECT_EQ(recorded->timeOfDay, start);
  EXPECT_EQ(recorded->keys.back().key.code, 0xA4) << "ñ in code page 437";

  const std::string replay = GameFolder("replay", kEarlierScores);
  WriteFile(replay + "/game.keys", ReadFile(window + "/game.keys"));
  ASSERT_EQ(Headless(replay, {"--keys=game.keys", "--screenshot=final.png"}), 0);
  EXPECT_EQ(ReadFile(replay + "/result.dat"), ReadFile(window + "/result.dat"));
  EXPECT_EQ(Difference(desktop::ReadScreenshot(replay + "/final.png"),
                       desktop::ReadScreenshot(window + "/final.png")),
            "");
}

using FewerColours = window_run::WindowRunTest;

// A screen whose pixels are not the window's usual 32 bits takes the picture through a copy
// of its own: a card turned and the cursor moved over the dealt board, each shown only where
// it changed, still give the headless picture, to the bits the screen keeps.
TEST_F(FewerColours, ASixteenBitScreenShowsTheHeadlessPicture) {
  UseScreen(1280, 1024, 16);
  const std::string headless = GameFolder("headless");
  const std::optional<std::uint32_t> start = StableStart(headless);
  ASSERT_TRUE(start) << "no time of day with a steady deal";
  const std::string keys =
      TimeOfDay(*start) + " \"1\" enter wait:2500 enter wait:300 right wait:300 right";
  WriteFile(headless + "/play.keys", keys);
  ASSERT_EQ(Headless(headless, {"--keys=play.keys", "--screenshot=shot.png"}), 3);
  const int bits[3] = {5, 6, 5};
  const RgbImage expected =
      desktop::KeptBits(desktop::ReadScreenshot(headless + "/shot.png"), bits);

  const std::string window = GameFolder("window");
  WriteFile(window + "/play.keys", keys);
  const auto game =
      StartWindow(window, {"--keys=play.keys", "--square-pixels", "--scale=1", "--mute"});
  const std::string id = FindWindow();
  ASSERT_FALSE(id.empty()) << "the window never appeared";
  EXPECT_EQ(Difference(CaptureUntil(id, [&](const RgbImage& shown) { return shown == expected; }),
                       expected),
            "");
}

}  // namespace
