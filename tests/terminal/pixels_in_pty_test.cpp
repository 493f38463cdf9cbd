// SPDX-License-Identifier: GPL-2.0-or-later
// The game in terminals that show pixels, in a pty whose cells are 6 x 13 (xterm's default font),
// 8 x 16 or 10 x 20 pixels: it finds out by itself that the terminal shows sixels or kitty's
// images, the last image it sends is the screen as the game left it, and the game keeps its pace
// whatever a picture costs, a slow terminal's included.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/run_tools/png.h"
#include "tests/terminal/decoded_image.h"
#include "tests/terminal/game_in_pane.h"
#include "tests/terminal/pty_terminal.h"

namespace {

using namespace terminal_testing;
using namespace std::chrono_literals;

// Level 0, Escape as soon as the board is there, and a key once the table has shown for a while:
// tableMs after the Escape (the table shows 4.2 s after it).
std::string ShortGame(int tableMs) {
  return "wait:3000 \"0\" wait:300 enter esc wait:" + std::to_string(tableMs) + " \" \"\n";
}

struct Folder {
  explicit Folder(int tableMs) {
    path = ::testing::TempDir() + "tolimoza-pty-XXXXXX";
    if (mkdtemp(path.data()) == nullptr) std::abort();
    std::ofstream(path + "/result.dat");
    std::ofstream(path + "/keys.txt") << ShortGame(tableMs);
  }
  ~Folder() {
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(path);
  }
  std::string path;
};

// The same game headless: its screen at the end, and how long it took on its clock.
struct Headless {
  platform::Raster screen{};
  platform::Palette palette{};
  std::chrono::milliseconds length{0};
};

Headless PlayHeadless(int tableMs) {
  Folder folder(tableMs);
  const std::string command = "cd '" + folder.path + "' && '" + GameBinary() +
                              "' --headless --keys=keys.txt --screenshot=end.png "
                              "--trace=trace.jsonl >/dev/null";
  Headless headless;
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::string error;
  EXPECT_TRUE(platform::ReadPng(folder.path + "/end.png", headless.screen, headless.palette, error))
      << error;
  // The last event of the trace is the last key taken, at the end of the game.
  std::ifstream trace(folder.path + "/trace.jsonl");
  std::string line;
  std::string last;
  while (std::getline(trace, line)) last = line;
  const std::size_t at = last.find("\"t\":");
  if (at != std::string::npos)
    headless.length = std::chrono::milliseconds(std::atoll(last.c_str() + at + 4) / 1000);
  return headless;
}

// The share of the image's pixels that show the colour of the screen's pixel they lie on.
double Agreement(const DecodedImage& image, const Headless& headless) {
  int same = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t colour =
          headless.screen[y * platform::kScreenHeight / image.height * platform::kScreenWidth +
                          x * platform::kScreenWidth / image.width];
      const platform::Rgb& rgb = headless.palette[colour & 0x0F];
      const std::uint32_t shown = image.At(x, y);
      same += std::abs(static_cast<int>(shown >> 16) - rgb.red) <= 2 &&
              std::abs(static_cast<int>(shown >> 8 & 0xFF) - rgb.green) <= 2 &&
              std::abs(static_cast<int>(shown & 0xFF) - rgb.blue) <= 2;
    }
  }
  return static_cast<double>(same) / (image.width * image.height);
}

struct Case {
  const char* name;
  bool kitty;
  int cellWidthPx;
  int cellHeightPx;
  int bytesPerSecond;
  int tableMs;  // how long after the Escape the last key comes
};

class PixelsInPty : public ::testing::TestWithParam<Case> {};

TEST_P(PixelsInPty, TheLastImageIsTheScreenAndTheGameKeepsItsPace) {
  const Case& c = GetParam();
  const Headless headless = PlayHeadless(c.tableMs);
  ASSERT_GT(headless.length, 9000ms);
  Folder folder(c.tableMs);
  PtyRun run;
  run.arguments = {"--terminal", "--mute", "--keys=keys.txt"};
  run.folder = folder.path;
  run.cellWidthPx = c.cellWidthPx;
  run.cellHeightPx = c.cellHeightPx;
  run.answersSixel = !c.kitty;
  run.answersKitty = c.kitty;
  run.bytesPerSecond = c.bytesPerSecond;
  const PtyResult result = RunInPty(run, 60s);
  ASSERT_EQ(result.exitStatus, 0) << folder.path;
  EXPECT_LE(result.took, headless.length + 1s) << "headless " << headless.length.count() << " ms";
  const std::optional<DecodedImage> image =
      c.kitty ? LastKittyImage(result.output) : LastSixelImage(result.output);
  ASSERT_TRUE(image) << "no image among " << result.output.size() << " bytes";
  // The 4 : 3 frame as tall as all the rows but the last, in the terminal's pixels.
  EXPECT_EQ(image->height, (run.rows - 1) * c.cellHeightPx);
  EXPECT_NEAR(image->width, image->height * 4 / 3, c.cellWidthPx);
  EXPECT_GE(Agreement(*image, headless), 0.97);
  if (::testing::Test::HasFailure()) std::ofstream(folder.path + "/output.bin") << result.output;
}

TEST(PixelsInPtyAnsweringNothing, SymbolsOrWhatTheCommandLineAsks) {
  for (const bool sixelAsked : {false, true}) {
    Folder folder(6000);
    PtyRun run;
    run.arguments = {"--terminal", "--mute", "--keys=keys.txt"};
    if (sixelAsked) run.arguments.push_back("--terminal-graphics=sixel");
    run.folder = folder.path;
    run.answers = false;
    const PtyResult result = RunInPty(run, 60s);
    EXPECT_EQ(result.exitStatus, 0) << sixelAsked;
    EXPECT_EQ(LastSixelImage(result.output).has_value(), sixelAsked);
    // Symbols: the quadrant blocks, UTF-8 E2 96 9x.
    EXPECT_EQ(result.output.find("\xe2\x96\x9d") != std::string::npos, !sixelAsked);
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, PixelsInPty,
                         ::testing::Values(Case{"Sixel6x13", false, 6, 13, 0, 6000},
                                           Case{"Sixel8x16", false, 8, 16, 0, 6000},
                                           Case{"Sixel10x20", false, 10, 20, 0, 6000},
                                           Case{"Kitty6x13", true, 6, 13, 0, 6000},
                                           Case{"Kitty8x16", true, 8, 16, 0, 6000},
                                           Case{"Kitty10x20", true, 10, 20, 0, 6000},
                                           // A terminal over a slow line, 200 kB a second, takes
                                           // more than a second for each picture: the game
                                           // keeps its pace, and the table comes in the end.
                                           Case{"SlowSixel10x20", false, 10, 20, 200'000, 9000}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
