// SPDX-License-Identifier: GPL-2.0-or-later
// The first window fits the desktop: by default the largest 4 : 3 window that fits, not only a
// whole multiple of 640 x 480; a --scale too large for the desktop is cut down to that, with one
// notice that says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "window_run.h"

namespace {

struct Geometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class WindowFit : public window_run::WindowRunTest {
 protected:
  Geometry Measure(const std::string& window) {
    std::map<std::string, int> values;
    for (const std::string& line : X({"xdotool", "getwindowgeometry", "--shell", window})) {
      const std::size_t equals = line.find('=');
      if (equals != std::string::npos)
        values[line.substr(0, equals)] = std::stoi(line.substr(equals + 1));
    }
    return {values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
  }

  bool Fits(const Geometry& g) const {
    return g.x >= 0 && g.y >= 0 && g.x + g.width <= screenWidth_ && g.y + g.height <= screenHeight_;
  }
};

TEST_F(WindowFit, TheFirstWindowIsTheLargestThatFitsAndATooLargeScaleIsCutWithOneNotice) {
  UseScreen(1366, 768);
  const std::string laptop = GameFolder("laptop");
  {
    const auto game = StartWindow(laptop, {"--mute"});
    const std::string id = FindWindow();
    ASSERT_FALSE(id.empty()) << "the window never appeared";
    const Geometry g = Measure(id);
    EXPECT_GE(g.width, 900) << g.width << " x " << g.height;
    EXPECT_EQ(g.width * 3, g.height * 4) << g.width << " x " << g.height;
    EXPECT_TRUE(Fits(g)) << g.width << " x " << g.height << " at " << g.x << ", " << g.y;
  }
  EXPECT_EQ(ReadFile(laptop + "/window-output.txt"), "") << "no notice for the size it chose";

  UseScreen(1920, 1080);
  const std::string wide = GameFolder("wide");
  {
    const auto game = StartWindow(wide, {"--mute", "--scale=3"});
    const std::string id = FindWindow();
    ASSERT_FALSE(id.empty()) << "the window never appeared";
    const Geometry g = Measure(id);
    EXPECT_LT(g.width, 1920) << "--scale=3 is 1920 x 1440";
    EXPECT_GE(g.width, 1280) << "no smaller than the scale that fits";
    EXPECT_EQ(g.width * 3, g.height * 4) << g.width << " x " << g.height;
    EXPECT_TRUE(Fits(g)) << g.width << " x " << g.height << " at " << g.x << ", " << g.y;
    // The notice names what was asked for and what the window got.
    const std::string size = std::to_string(g.width) + " x " + std::to_string(g.height);
    const std::string output = ReadFile(wide + "/window-output.txt");
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("scale 3 (1920 x 1440) does not fit"), std::string::npos) << output;
    EXPECT_NE(output.find("it opens at " + size), std::string::npos) << output;
  }
}

}  // namespace
