// SPDX-License-Identifier: GPL-2.0-or-later
// What the environment tells of the terminal: the colours from chafa's database, pixels only
// for terminals that name themselves, and the command line's word above both.
#include "platform/devices/terminal/terminal_look.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::terminal::DetectLook;
using platform::terminal::GraphicsMode;
using platform::terminal::ParseGraphicsMode;

struct Environment {
  explicit Environment(std::vector<std::string> variables) : strings(std::move(variables)) {
    for (std::string& variable : strings) pointers.push_back(variable.data());
    pointers.push_back(nullptr);
  }
  std::vector<std::string> strings;
  std::vector<char*> pointers;
};

TEST(TerminalLook, FromTheEnvironment) {
  struct Case {
    std::vector<std::string> environment;
    std::optional<GraphicsMode> asked;
    GraphicsMode graphics;
    bool truecolour;
  };
  const Case cases[] = {
      {{"TERM=xterm"}, std::nullopt, GraphicsMode::Symbols, false},
      {{"TERM=xterm", "COLORTERM=truecolor"}, std::nullopt, GraphicsMode::Symbols, true},
      {{"TERM=xterm-256color"}, std::nullopt, GraphicsMode::Symbols, true},
      {{"TERM=tmux-256color"}, std::nullopt, GraphicsMode::Symbols, false},
      {{"TERM=linux"}, std::nullopt, GraphicsMode::Symbols, false},
      {{}, std::nullopt, GraphicsMode::Symbols, false},
      {{"TERM=xterm-kitty"}, std::nullopt, GraphicsMode::Kitty, true},
      {{"TERM=xterm-256color", "KITTY_WINDOW_ID=1"}, std::nullopt, GraphicsMode::Kitty, true},
      {{"TERM=foot"}, std::nullopt, GraphicsMode::Sixel, false},
      {{"TERM=mlterm"}, std::nullopt, GraphicsMode::Sixel, false},
      // Inside tmux the terminal outside cannot be told.
      {{"TERM=xterm-kitty", "TMUX=/tmp/tmux-0/default,1,0"},
       std::nullopt,
       GraphicsMode::Symbols,
       true},
      {{"TERM=screen"}, GraphicsMode::Sixel, GraphicsMode::Sixel, false},
      {{"TERM=xterm-kitty"}, GraphicsMode::Symbols, GraphicsMode::Symbols, true},
  };
  for (const Case& c : cases) {
    Environment environment(c.environment);
    const std::string what = ::testing::PrintToString(c.environment);
    const auto look = DetectLook(environment.pointers.data(), c.asked);
    EXPECT_EQ(look.graphics, c.graphics) << what;
    EXPECT_EQ(look.truecolour, c.truecolour) << what;
  }
}

TEST(TerminalLook, GraphicsModeNames) {
  EXPECT_EQ(ParseGraphicsMode("symbols"), GraphicsMode::Symbols);
  EXPECT_EQ(ParseGraphicsMode("sixel"), GraphicsMode::Sixel);
  EXPECT_EQ(ParseGraphicsMode("kitty"), GraphicsMode::Kitty);
  EXPECT_EQ(ParseGraphicsMode("sixels"), std::nullopt);
  EXPECT_EQ(ParseGraphicsMode(""), std::nullopt);
}

}  // namespace
