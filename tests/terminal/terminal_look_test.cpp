// SPDX-License-Identifier: GPL-2.0-or-later
// What the environment and the terminal's answers tell of it: the colours, the symbols its
// fonts draw, the best pictures it shows, and the command line's word above them.
#include "platform/devices/terminal/terminal_look.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::terminal::DetectLook;
using platform::terminal::GraphicsMode;
using platform::terminal::ParseGraphicsMode;

// An environment block in the form of environ: NAME=value strings behind an array of pointers that
// ends with a null. The pointers lead into this object's own strings, so strings must not grow or
// change once it is built, and a copy of the object would still point into the first one's
// strings.
struct Environment {
  explicit Environment(std::vector<std::string> variables) : strings(std::move(variables)) {
    // Taken from the member, not from the parameter, whose contents have been moved away by now.
    for (std::string& variable : strings) pointers.push_back(variable.data());
    pointers.push_back(nullptr);
  }
  std::vector<std::string> strings;
  std::vector<char*> pointers;
};

TEST(TerminalLook, FromTheEnvironmentAndTheTerminalsAnswers) {
  using platform::terminal::TerminalReplies;
  const TerminalReplies none;
  const TerminalReplies sixel{true, false, 0, 0};
  const TerminalReplies kitty{false, true, 0, 0};
  // The first three fields go into DetectLook and the others are what must come out. An asked of
  // nullopt means the command line names no graphics mode, and notice tells only whether a message
  // is expected, not its words.
  struct Case {
    std::vector<std::string> environment;
    TerminalReplies replies;
    std::optional<GraphicsMode> asked;
    GraphicsMode graphics;
    bool truecolour;
    bool colours256;
    bool sextants;
    bool notice;
  };
  // The four flags that end a row are truecolour, colours256, sextants and notice. In the plain
  // TERM=xterm row false, true, false, false means 256 colours and nothing more. The rows with an
  // asked mode show where tmux matters: sixel asked without a sixel answer is granted under
  // TERM=xterm, but inside tmux it falls back to symbols with a notice. Kitty asked inside tmux
  // falls back even when the kitty answer is there.
  const Case cases[] = {
      {{"TERM=xterm"}, none, std::nullopt, GraphicsMode::Symbols, false, true, false, false},
      // xterm takes 256 colours and says so in XTERM_VERSION whatever TERM says.
      {{"TERM=vt100", "XTERM_VERSION=XTerm(379)"},
       none,
       std::nullopt,
       GraphicsMode::Symbols,
       false,
       true,
       false,
       false},
      {{"TERM=xterm", "COLORTERM=truecolor"},
       none,
       std::nullopt,
       GraphicsMode::Symbols,
       true,
       true,
       false,
       false},
      {{"TERM=linux"}, none, std::nullopt, GraphicsMode::Symbols, false, false, false, false},
      // What the terminal answers chooses the pictures: kitty's images, then sixels.
      {{"TERM=xterm"}, sixel, std::nullopt, GraphicsMode::Sixel, false, true, false, false},
      {{"TERM=xterm"},
       TerminalReplies{true, true, 0, 0},
       std::nullopt,
       GraphicsMode::Kitty,
       false,
       true,
       false,
       false},
      {{"TERM=xterm-kitty"}, none, std::nullopt, GraphicsMode::Kitty, true, true, true, false},
      {{"TERM=foot"}, none, std::nullopt, GraphicsMode::Sixel, false, true, true, false},
      {{"TERM=xterm-256color", "VTE_VERSION=7600"},
       none,
       std::nullopt,
       GraphicsMode::Symbols,
       true,
       true,
       true,
       false},
      {{"TERM=xterm-256color", "TERM_PROGRAM=WezTerm"},
       none,
       std::nullopt,
       GraphicsMode::Symbols,
       true,
       true,
       true,
       false},
      // Inside tmux only tmux's own answers count, and asking for what it cannot show gets
      // symbols with a line that says why.
      {{"TERM=xterm-kitty", "TMUX=/tmp/tmux-0/default,1,0"},
       none,
       std::nullopt,
       GraphicsMode::Symbols,
       true,
       true,
       true,
       false},
      {{"TERM=screen", "TMUX=/tmp/tmux-0/default,1,0"},
       none,
       GraphicsMode::Sixel,
       GraphicsMode::Symbols,
       true,
       true,
       false,
       true},
      {{"TERM=screen", "TMUX=/tmp/tmux-0/default,1,0"},
       sixel,
       GraphicsMode::Sixel,
       GraphicsMode::Sixel,
       true,
       true,
       false,
       false},
      {{"TERM=screen", "TMUX=/tmp/tmux-0/default,1,0"},
       kitty,
       GraphicsMode::Kitty,
       GraphicsMode::Symbols,
       true,
       true,
       false,
       true},
      {{"TERM=xterm"}, none, GraphicsMode::Sixel, GraphicsMode::Sixel, false, true, false, false},
      {{"TERM=xterm-kitty"},
       kitty,
       GraphicsMode::Symbols,
       GraphicsMode::Symbols,
       true,
       true,
       true,
       false},
  };
  for (const Case& c : cases) {
    Environment environment(c.environment);
    // The checks do not stop the loop, so each failure has to name the environment it belongs to.
    const std::string what = ::testing::PrintToString(c.environment);
    // New for each case, so a message left by an earlier row cannot pass for this one's.
    std::string notice;
    // The fourth argument is the command line's word on sextants; nullopt leaves that to what the
    // environment tells.
    const auto look =
        DetectLook(environment.pointers.data(), c.replies, c.asked, std::nullopt, notice);
    EXPECT_EQ(look.graphics, c.graphics) << what;
    EXPECT_EQ(look.truecolour, c.truecolour) << what;
    EXPECT_EQ(look.colours256, c.colours256) << what;
    EXPECT_EQ(look.sextants, c.sextants) << what;
    EXPECT_EQ(!notice.empty(), c.notice) << what << notice;
    // Holds for an empty notice too, as find then gives npos, so it needs no condition on
    // c.notice.
    EXPECT_EQ(notice.find('\n'), std::string::npos) << "one line";
  }
  // The command line's word on the symbols above the terminal's.
  Environment vte({"TERM=xterm-256color", "VTE_VERSION=7600"});
  std::string notice;
  // The same environment gives sextants in the table above, where the fourth argument is nullopt,
  // so the false here is what turns them off.
  EXPECT_FALSE(DetectLook(vte.pointers.data(), none, std::nullopt, false, notice).sextants);
  Environment plain({"TERM=xterm"});
  // The opposite way: TERM=xterm alone gives no sextants in the table, and true turns them on.
  // What notice holds after these two calls is not looked at.
  EXPECT_TRUE(DetectLook(plain.pointers.data(), none, std::nullopt, true, notice).sextants);
}

// Names must match as whole words: one letter too many, as in "sixels", or too few, as in
// "sextant", gives nullopt and not the nearest mode.
TEST(TerminalLook, GraphicsModeNames) {
  EXPECT_EQ(ParseGraphicsMode("symbols"), GraphicsMode::Symbols);
  EXPECT_EQ(ParseGraphicsMode("sixel"), GraphicsMode::Sixel);
  EXPECT_EQ(ParseGraphicsMode("kitty"), GraphicsMode::Kitty);
  EXPECT_EQ(ParseGraphicsMode("sixels"), std::nullopt);
  EXPECT_EQ(ParseGraphicsMode(""), std::nullopt);
  // The result is an optional bool, and an empty optional does not equal false. This check
  // therefore tells "blocks", a known word that means no sextants, from a word that is not known.
  EXPECT_EQ(platform::terminal::ParseSymbolSet("blocks"), false);
  EXPECT_EQ(platform::terminal::ParseSymbolSet("sextants"), true);
  EXPECT_EQ(platform::terminal::ParseSymbolSet("sextant"), std::nullopt);
}

}  // namespace
