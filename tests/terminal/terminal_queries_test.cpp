// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's answers at start read back from the bytes it sends, in any pieces: kitty's
// graphics, the cell size, the device attributes that end the wait, and keys typed meanwhile
// kept for the game; a late answer to kitty's query is no Escape key.
#include "platform/devices/terminal/terminal_queries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::terminal::ReplyReader;
using platform::terminal::WithoutLateReplies;

TEST(TerminalQueries, AnswersAsTerminalsGiveThem) {
  struct Case {
    const char* terminal;
    std::string answers;
    bool sixel;
    bool kitty;
    int cellWidthPx;
    int cellHeightPx;
    std::string typed;
  };
  const Case cases[] = {
      {"xterm -ti vt340", "\x1b[6;13;6t\x1b[?63;1;2;4;6;9;15;22c", true, false, 6, 13, ""},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", false, true, 10, 20, ""},
      {"kitty refusing", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", false, false, 0, 0, ""},
      {"tmux", "\x1b[?1;2c", false, false, 0, 0, ""},
      // 4 only as a whole attribute: 42 is not sixel.
      {"other", "\x1b[?62;42c", false, false, 0, 0, ""},
      {"keys meanwhile", "a\x1b[A\x1b[?62;4cb", true, false, 0, 0, "a\x1b[Ab"},
  };
  for (const Case& c : cases) {
    // Whole, and a byte at a time.
    for (const bool byByte : {false, true}) {
      ReplyReader reader;
      bool done = false;
      if (byByte) {
        for (const char byte : c.answers) done = reader.Feed(std::string(1, byte));
      } else {
        done = reader.Feed(c.answers);
      }
      EXPECT_TRUE(done) << c.terminal;
      EXPECT_EQ(reader.Replies().sixel, c.sixel) << c.terminal;
      EXPECT_EQ(reader.Replies().kitty, c.kitty) << c.terminal;
      EXPECT_EQ(reader.Replies().cellWidthPx, c.cellWidthPx) << c.terminal;
      EXPECT_EQ(reader.Replies().cellHeightPx, c.cellHeightPx) << c.terminal;
      EXPECT_EQ(reader.Typed(), c.typed) << c.terminal << " " << byByte;
    }
  }
  ReplyReader silent;
  EXPECT_FALSE(silent.Feed("\x1b[6;13;6t")) << "no device attributes yet";
}

TEST(TerminalQueries, LateAnswersAreNoKeys) {
  EXPECT_EQ(WithoutLateReplies("\x1b_Gi=31;OK\x1b\\"), "");
  EXPECT_EQ(WithoutLateReplies("x\x1b_Gi=31;OK\x1b\\\x1b[A"), "x\x1b[A");
  EXPECT_EQ(WithoutLateReplies("\x1b"), "\x1b");
}

}  // namespace
