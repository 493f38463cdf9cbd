// SPDX-License-Identifier: GPL-2.0-or-later
// The text console in the terminal: the colour numbers as SGR codes, code page 437 as UTF-8, the
// rows and columns where they belong, and the cursor.
#include "platform/devices/terminal/console_text.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>

#include "platform/devices/terminal/sgr_colours.h"
#include "tests/terminal/captured_screen.h"

namespace {

using platform::Console;
using platform::terminal::BackgroundSgr;
using platform::terminal::ConsoleCursor;
using platform::terminal::ConsoleText;
using platform::terminal::ForegroundSgr;
using terminal_testing::CapturedScreen;
using terminal_testing::Pen;

void Put(Console& console, int row, int column, const std::string& codes, std::uint8_t colour) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    console.cells[(row - 1) * platform::kTextColumns + column - 1 + i] = {
        static_cast<std::uint8_t>(codes[i]), colour};
  }
}

// The console's output laid out as a terminal would: each row starts with a move to its first
// column, in order.
CapturedScreen Laid(const std::string& output) {
  const std::string rows = std::regex_replace(output, std::regex("\x1b\\[[0-9]+;1H"), "\n");
  return CapturedScreen(std::string_view(rows).substr(1));
}

TEST(SgrColours, EachColourNumberHasItsPen) {
  struct Case {
    std::uint8_t colour;
    int foreground;
    int background;
  };
  // The PC's order (blue first) against ANSI's (red first); the bright half from 90 and 100.
  const Case cases[] = {
      {0, 30, 40},   {1, 34, 44},   {2, 32, 42},   {3, 36, 46},   {4, 31, 41},   {5, 35, 45},
      {6, 33, 43},   {7, 37, 47},   {8, 90, 100},  {9, 94, 104},  {10, 92, 102}, {11, 96, 106},
      {12, 91, 101}, {13, 95, 105}, {14, 93, 103}, {15, 97, 107}, {100, 31, 41}, {27, 96, 106},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ForegroundSgr(c.colour), c.foreground) << int{c.colour};
    EXPECT_EQ(BackgroundSgr(c.colour), c.background) << int{c.colour};
  }
}

TEST(ConsoleText, CellsInTheirColoursAtTheirRowsAndColumns) {
  Console console;
  Put(console, 1, 1, "A", 15);
  Put(console, 7, 10, "   \xB2\xB2\xB2", 10);
  Put(console, 9, 22, "T O L I M", 14);
  Put(console, 25, 80, "Z", 4);
  const CapturedScreen screen = Laid(ConsoleText(console, 80, 25));
  ASSERT_EQ(screen.Rows(), 25);
  EXPECT_EQ(screen.Text(1, 1, 2), "A ");
  EXPECT_EQ(screen.Text(7, 10, 6), "   ▓▓▓");
  EXPECT_EQ(screen.At(7, 13).foreground, Pen(10));
  EXPECT_EQ(screen.Text(9, 22, 9), "T O L I M");
  EXPECT_EQ(screen.At(9, 22).foreground, Pen(11));
  EXPECT_EQ(screen.At(25, 80).ch, U'Z');
  EXPECT_EQ(screen.At(25, 80).foreground, Pen(1));
  // The console's background is black, wherever the terminal's own may be.
  for (const auto& [row, column] : {std::pair{1, 1}, {7, 13}, {12, 40}, {25, 80}}) {
    EXPECT_EQ(screen.At(row, column).background, Pen(0)) << row << "," << column;
  }
}

TEST(ConsoleText, CodePage437AsUtf8) {
  struct Case {
    std::uint8_t code;
    const char* shown;
  };
  const Case cases[] = {{0xB2, "▓"}, {0xA4, "ñ"}, {0x82, "é"}, {0x01, "☺"}, {0xDB, "█"},
                        {0xC4, "─"}, {0x00, " "}, {'a', "a"},  {0x7F, "⌂"}};
  for (const Case& c : cases) {
    Console console;
    Put(console, 3, 5, std::string(1, static_cast<char>(c.code)), 7);
    EXPECT_EQ(Laid(ConsoleText(console, 80, 25)).Text(3, 5, 1), c.shown) << int{c.code};
  }
}

TEST(ConsoleText, OnlyWhatTheTerminalHolds) {
  Console console;
  Put(console, 10, 40, "xy", 7);
  const std::string output = ConsoleText(console, 40, 10);
  const CapturedScreen screen = Laid(output);
  EXPECT_EQ(screen.Rows(), 10);
  EXPECT_EQ(screen.Text(10, 40, 1), "x");
  EXPECT_EQ(screen.At(10, 41).ch, U' ') << "column 41 is not written";
  EXPECT_EQ(output.find("\x1b[11;"), std::string::npos) << "nor row 11";
}

TEST(ConsoleText, TheTerminalsCursorShowsWhereLineInputsCursorShows) {
  EXPECT_EQ(ConsoleCursor(std::nullopt, 80, 25), "\x1b[?25l");
  const platform::TextCursor cursor{64, 22, {}};
  EXPECT_EQ(ConsoleCursor(cursor, 80, 25), "\x1b[22;64H\x1b[?25h");
  EXPECT_EQ(ConsoleCursor(cursor, 60, 25), "\x1b[?25l") << "beyond the terminal's edge";
}

}  // namespace
