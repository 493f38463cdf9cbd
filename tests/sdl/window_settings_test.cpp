// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file in a window run: its scale and mute are taken, a misspelt key is one warning
// and the game plays on, and an option on the command line wins over the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "window_run.h"

namespace {

class WindowSettings : public window_run::WindowRunTest {
 protected:
  // A config folder holding tolimoza/settings.conf with this text.
  std::string ConfigWith(const std::string& name, const std::string& text) {
    const std::string config = root_ + "/" + name + "-config";
    std::filesystem::create_directories(config + "/tolimoza");
    WriteFile(config + "/tolimoza/settings.conf", text);
    return config;
  }

  // Level 1 given up at once, and a key for the table: the title's beeps, the board's and a
  // tune. The size of the window it played in, once it has ended.
  std::pair<int, int> Play(const std::string& dir, const std::string& config,
                           const std::vector<std::string>& options) {
    WriteFile(dir + "/game.keys", "\"1\" enter esc \" \"");
    std::vector<std::string> arguments = {"--keys=game.keys"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const auto game = StartWindow(dir, arguments,
                                  {"XDG_CONFIG_HOME=" + config, "SDL_AUDIODRIVER=disk",
                                   "SDL_DISKAUDIOFILE=" + dir + "/speaker.raw"});
    const std::string id = FindWindow();
    EXPECT_FALSE(id.empty()) << "the window never appeared";
    const desktop::RgbImage shown = id.empty() ? desktop::RgbImage() : Capture(id);
    EXPECT_EQ(game->Wait(30'000), 0) << ReadFile(dir + "/window-output.txt");
    return {shown.width, shown.height};
  }

  // Whether the sound device heard nothing but silence (or was never opened). The same run
  // without the file sounds (SpeakerSound's test).
  bool Silent(const std::string& dir) {
    const std::string raw = ReadFile(dir + "/speaker.raw");
    return std::all_of(raw.begin(), raw.end(), [](char byte) { return byte == 0; });
  }
};

TEST_F(WindowSettings, TheFileIsTakenAMisspeltKeyIsOneWarningAndTheCommandLineWins) {
  UseScreen(1920, 1080);
  const std::string config =
      ConfigWith("muted", "# as the player left it\nmute = true\nscale = 1\nscael = 2\n");

  const std::string muted = GameFolder("muted");
  EXPECT_EQ(Play(muted, config, {}), std::make_pair(640, 480));
  EXPECT_TRUE(Silent(muted)) << "mute = true";
  const std::string output = ReadFile(muted + "/window-output.txt");
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_NE(output.find("line 4: unknown setting 'scael' (ignored)"), std::string::npos) << output;

  const std::string larger = GameFolder("larger");
  EXPECT_EQ(Play(larger, config, {"--scale=2"}), std::make_pair(1280, 960));
  EXPECT_TRUE(Silent(larger)) << "the file's mute still holds";
}

}  // namespace
