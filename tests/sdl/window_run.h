// SPDX-License-Identifier: GPL-2.0-or-later
// Tests that play the game in a real window on a private X server: the game's binary, its
// folders, headless runs to compare with, and the window's pixels and keys through X tools.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop.h"

namespace window_run {

class WindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The test's X server again, with one screen of this size and depth.
  void UseScreen(int width, int height, int depth = 24);

  // A fresh folder for one run of the game, with the table of best scores the game needs.
  std::string GameFolder(const std::string& name, const std::string& scores = "");
  static void WriteFile(const std::string& path, const std::string& text);
  static std::string ReadFile(const std::string& path);

  // A headless run in folder dir; its exit status.
  int Headless(const std::string& dir, const std::vector<std::string>& options);
  // A card that pairs with the one at the top left at level 1 from a start at StableStart, as
  // the steps from it with the arrow keys (xdotool's names); empty if there is none.
  std::vector<std::string> PairedCard(const std::string& dir, std::uint32_t start);
  // The game in a window on the test's display, in folder dir; its settings file in
  // ConfigFolder() unless the environment names another XDG_CONFIG_HOME.
  std::string ConfigFolder() const { return root_ + "/config"; }
  std::unique_ptr<desktop::Child> StartWindow(const std::string& dir,
                                              const std::vector<std::string>& options,
                                              const std::vector<std::string>& environment = {});
  // The game's window, once it is there (empty if it never came).
  std::string FindWindow();
  desktop::RgbImage Capture(const std::string& window);
  // Captures the window until what it shows satisfies wanted (at most timeoutMs); the last capture.
  desktop::RgbImage CaptureUntil(const std::string& window,
                                 const std::function<bool(const desktop::RgbImage&)>& wanted,
                                 int timeoutMs = 60'000);
  // Polls until done (at most timeoutMs); whether it got done.
  static bool PollUntil(const std::function<bool()>& done, int timeoutMs);
  // Presses keys (xdotool's names) in the window, as the player would.
  void PressKeys(const std::string& window, const std::vector<std::string>& keys);
  void TypeText(const std::string& window, const std::string& text);
  std::vector<std::string> X(std::vector<std::string> command) const;
  // Clicks the mouse's main button at (x, y) of the window.
  void Click(const std::string& window, int x, int y);

  // The time of day at which a start at level, and the deal that depends on it, is the same for
  // a window run that reaches the deal up to 40 ms later than the virtual clock: the first
  // hundredth after the PC clock's reading changed, with the next four giving the same deal.
  std::optional<std::uint32_t> StableStart(const std::string& dir, char level = '1');
  // The key script token that starts the clock at hundredths since midnight.
  static std::string TimeOfDay(std::uint32_t hundredths);
  // Six cards of the top row turned one after the other, each shown: the deal, as far as tells.
  std::string DealAt(const std::string& dir, std::uint32_t hundredths, char level);

  desktop::Xvfb xvfb_;
  int screenWidth_ = 1280;
  int screenHeight_ = 1024;
  std::string root_;
  std::string binary_;
};

// Whether the table of best scores below the board (the part of the screen that shows the name
// prompt) is the same in both pictures.
bool SameTable(const desktop::RgbImage& shown, const desktop::RgbImage& expected);

}  // namespace window_run
