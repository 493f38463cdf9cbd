// SPDX-License-Identifier: GPL-2.0-or-later
// The window's frame and its own keys: by default the picture fills a 4 : 3 frame letterboxed in
// a window of any shape; the fullscreen keys never reach the game and Ctrl-C ends it; without a
// display the game says how to play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/run_tools/keyscript.h"
#include "window_run.h"

namespace {

using desktop::RgbImage;

struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Where the picture lies: every pixel of it has a colour, the bars are black. (Colour 0 of the
// board's screen is the faint red the game sets for it.)
Box PictureIn(const RgbImage& image) {
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* rgb = image.At(x, y);
      if (rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

// A 4 : 3 frame as large as fits, centred, within a pixel.
bool Framed(const Box& box, int width, int height) {
  const double frameWidth = std::min<double>(width, height * 4.0 / 3.0);
  const double frameHeight = frameWidth * 3.0 / 4.0;
  return std::abs(box.width - frameWidth) <= 1 && std::abs(box.height - frameHeight) <= 1 &&
         std::abs(box.left - (width - frameWidth) / 2) <= 1 &&
         std::abs(box.top - (height - frameHeight) / 2) <= 1;
}

using WindowFrame = window_run::WindowRunTest;

TEST_F(WindowFrame, TheDefaultPictureFillsA4By3FrameLetterboxedInAnyWindow) {
  const std::string dir = GameFolder("frame");
  WriteFile(dir + "/start.keys", "\"1\" enter");
  // No sound device at all: the game plays on silent, after one line that says so.
  const auto game = StartWindow(dir, {"--keys=start.keys", "--scale=1", "--record=frame.keys"},
                                {"SDL_AUDIODRIVER=none"});
  const std::string id = FindWindow();
  ASSERT_FALSE(id.empty()) << "the window never appeared";
  const RgbImage first = Capture(id);
  EXPECT_EQ(first.width, 640);
  EXPECT_EQ(first.height, 480);

  const struct {
    int width;
    int height;
  } shapes[] = {{900, 400}, {500, 700}, {640, 480}};
  for (const auto& shape : shapes) {
    X({"xdotool", "windowsize", id, std::to_string(shape.width), std::to_string(shape.height)});
    const RgbImage shown = CaptureUntil(id, [&](const RgbImage& image) {
      return image.width == shape.width && image.height == shape.height &&
             Framed(PictureIn(image), shape.width, shape.height);
    });
    const Box box = PictureIn(shown);
    EXPECT_TRUE(Framed(box, shape.width, shape.height))
        << "in " << shown.width << " x " << shown.height << ": " << box.width << " x " << box.height
        << " at " << box.left << ", " << box.top;
  }

  // Fullscreen and back (without a window manager the window keeps its size): the game never
  // sees these keys, and Ctrl-C ends it at once.
  PressKeys(id, {"F11", "F11", "alt+Return", "alt+KP_Enter"});
  PressKeys(id, {"ctrl+c"});
  EXPECT_EQ(game->Wait(10'000), 130);
  std::string error;
  const auto recorded = platform::ParseKeyScriptContents(ReadFile(dir + "/frame.keys"), error);
  ASSERT_TRUE(recorded) << error;
  EXPECT_EQ(recorded->keys.size(), 2u) << "only the script's keys reached the game";
  const std::string output = ReadFile(dir + "/window-output.txt");
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_EQ(output.rfind("tolimoza: no sound", 0), 0u) << output;
}

TEST(NoDisplay, SaysItFoundNoneAndHowToPlayHeadless) {
  const char* binary = std::getenv("TOLIMOZA_BINARY");
  ASSERT_NE(binary, nullptr);
  const std::string dir = ::testing::TempDir();
  desktop::Child game({binary}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, dir,
                      dir + "/no-display.txt");
  EXPECT_EQ(game.Wait(10'000), 2);
  std::ifstream in(dir + "/no-display.txt");
  std::string line, more;
  std::getline(in, line);
  EXPECT_FALSE(std::getline(in, more)) << "one line only";
  EXPECT_NE(line.find("found no display"), std::string::npos) << line;
  EXPECT_NE(line.find("--headless --keys=FILE"), std::string::npos) << line;
}

}  // namespace
