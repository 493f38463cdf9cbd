// SPDX-License-Identifier: GPL-2.0-or-later
// Line input: how ReadNumber splits the input line into words and converts them, how
// FlushKeyboard drops what is left, and how ReadLine edits and echoes a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/services/console.h"
#include "platform/services/graphics.h"
#include "platform/services/keyboard.h"
#include "platform/state/number_words.h"
#include "platform/state/screen.h"
#include "tests/support/game_run.h"
#include "tests/support/headless_test.h"

namespace {

using platform::ConvertNumber;
using platform::FlushKeyboard;
using platform::MoveCursor;
using platform::ReadLine;
using platform::ReadNumber;
using platform::SetConsoleColour;

class LineInputTest : public testing_support::HeadlessTest {
 protected:
  // ReadLine into a buffer of size characters and a few more, all '#' beforehand, so that what
  // was written beyond the text shows.
  static std::string ReadLineInto(std::uint16_t size) {
    std::string buffer(size + 4u, '#');
    ReadLine(buffer.data(), size);
    return buffer;
  }
};

// --- ReadNumber's conversion

TEST(ConvertNumberTest, ConvertsAsTheGameReadsNumbers) {
  struct Case {
    std::string_view word;
    std::uint16_t value;
  };
  const Case cases[] = {
      {"0", 0},     {"1", 1},      {"2", 2},     {"12", 12}, {"65535", 65535}, {"65536", 0},
      {"65538", 2}, {"131074", 2}, {"-2", 2},    {"+2", 2},  {"--2", 0},       {"+-2", 0},
      {"+", 0},     {"-", 0},      {"", 0},      {"a", 0},   {"abc", 0},       {"z9", 0},
      {"G", 0},     {"Z", 0},      {"G1", 0},    {"A", 10},  {"B", 11},        {"F", 15},
      {"1A", 20},   {"-1F", 25},   {":", 255},   {"@", 255}, {"?", 255},       {"9:", 345},
      {"3x", 3},    {"1G2", 1},    {"12,3", 12}, {"2-1", 2}, {"1a", 1},        {"7\xA4", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "word \"" << c.word << "\"");
    EXPECT_EQ(ConvertNumber(c.word), c.value);
  }
}

// --- ReadNumber's words and lines

TEST_F(LineInputTest, ReadNumberEchoesTheLineAtTheCursorInTheConsoleColour) {
  MoveCursor(64, 22);
  SetConsoleColour(10);
  TypeKeys("\"12\" enter");
  EXPECT_EQ(ReadNumber(), 12);
  EXPECT_EQ(Cell(64, 22).code, '1');
  EXPECT_EQ(Cell(65, 22).code, '2');
  EXPECT_EQ(Cell(64, 22).colour, 10);
  EXPECT_EQ(Cell(65, 22).colour, 10);
  EXPECT_EQ(ConsoleRow(22), std::string(63, ' ') + "12");
  ExpectCursorAt(1, 23);
  EXPECT_FALSE(Console().reading);
}

TEST_F(LineInputTest, ReadNumberConvertsEachWordOfTheLineInTurn) {
  TypeKeys("\"65538 -2 a G + A F 1A : 12,3\" enter");
  for (std::uint16_t want : {2, 2, 0, 0, 0, 10, 15, 20, 255, 12}) EXPECT_EQ(ReadNumber(), want);
  ExpectCursorAt(1, 2);  // one line read, so one line end
}

TEST_F(LineInputTest, WordsLeftOnALineServeTheNextCallsWithoutANewLine) {
  MoveCursor(64, 22);
  TypeKeys("\"7 1\" enter \"5\" enter");
  EXPECT_EQ(ReadNumber(), 7);
  ExpectCursorAt(1, 23);
  EXPECT_EQ(ReadNumber(), 1);
  ExpectCursorAt(1, 23);
  EXPECT_EQ(ConsoleRow(23), "");
  EXPECT_EQ(ReadNumber(), 5);
  EXPECT_EQ(ConsoleRow(23), "5");
  ExpectCursorAt(1, 24);
}

TEST_F(LineInputTest, AnEmptyLineOnlyMovesTheCursorDownAndReadsAgain) {
  MoveCursor(64, 22);
  TypeKeys("enter \"  \" enter \"1\" enter");
  EXPECT_EQ(ReadNumber(), 1);
  EXPECT_EQ(ConsoleRow(22), "");
  EXPECT_EQ(ConsoleRow(23), "");  // two blanks, no word
  EXPECT_EQ(ConsoleRow(24), "1");
  ExpectCursorAt(1, 25);
}

TEST_F(LineInputTest, AnEmptyLineLeavesReadNumberWaitingForAnother) {
  TypeKeys("enter");
  EXPECT_EXIT(ReadNumber(), testing::ExitedWithCode(3), "key script ran out");
}

TEST_F(LineInputTest, ReadNumberKeepsAtMost80CharactersOfALine) {
  MoveCursor(1, 5);
  TypeKeys("\"" + std::string(79, ' ') + "123\" enter \"4\" enter");
  EXPECT_EQ(ReadNumber(), 1);
  EXPECT_EQ(ReadNumber(), 4);  // the 2 and 3 were dropped, not kept for later
}

// --- FlushKeyboard

TEST_F(LineInputTest, FlushKeyboardDropsTheRestOfTheLineButNotTypedAheadKeys) {
  TypeKeys("\"2 1 9\" enter");
  EXPECT_EQ(ReadNumber(), 2);
  // Keys typed while the game was busy wait in the queue.
  platform::TheKeyQueue().Push({'5', 0});
  platform::TheKeyQueue().Push({13, 0});
  FlushKeyboard();
  EXPECT_EQ(platform::TheKeyQueue().Size(), 2u);
  EXPECT_EQ(ReadNumber(), 5);
}

TEST_F(LineInputTest, AfterFlushKeyboardReadNumberWaitsForANewLine) {
  TypeKeys("\"2 1\" enter");
  EXPECT_EQ(ReadNumber(), 2);
  FlushKeyboard();
  EXPECT_EXIT(ReadNumber(), testing::ExitedWithCode(3), "key script ran out");
}

// --- ReadLine

TEST_F(LineInputTest, ReadLineEndsTheTextWithANulOnlyWhenShorterThanSize) {
  struct Case {
    std::uint16_t size;
    std::string_view typed;
    std::string want;  // the buffer afterwards, with the four '#' beyond size
  };
  const Case cases[] = {
      {10, "abc", std::string("abc\0######", 10) + "####"},
      {3, "abc", "abc####"},
      {3, "abcdef", "abc####"},
      {1, "", std::string("\0####", 5)},
      {0, "abc", "####"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << ", typed \"" << c.typed << "\"");
    TypeKeys(c.typed.empty() ? "enter" : "\"" + std::string(c.typed) + "\" enter");
    const int row = Console().row;
    EXPECT_EQ(ReadLineInto(c.size), c.want);
    // Only what was kept is echoed; then the cursor goes to the next row.
    EXPECT_EQ(ConsoleRow(row), c.want.substr(0, std::min<std::size_t>(c.typed.size(), c.size)));
    ExpectCursorAt(1, row + 1);
  }
}

TEST_F(LineInputTest, ReadLineKeepsAtMost80Characters) {
  MoveCursor(1, 5);
  TypeKeys("\"" + std::string(75, 'x') + "abcdefghij\" enter");
  std::string buffer(100, '#');
  ReadLine(buffer.data(), 100);
  const std::string kept = std::string(75, 'x') + "abcde";
  EXPECT_EQ(buffer.substr(0, 81), kept + '\0');
  EXPECT_EQ(ConsoleRow(5), kept);
  EXPECT_EQ(ConsoleRow(6), "");  // the echo of the 80th character wrapped here
  ExpectCursorAt(1, 7);
}

TEST_F(LineInputTest, BackspaceAndDeleteRemoveTheLastCharacterAndItsEcho) {
  MoveCursor(10, 5);
  SetConsoleColour(12);
  TypeKeys("backspace \"abc\" backspace \"d\" key:127 key:127 \"xy\" enter");
  EXPECT_EQ(ReadLineInto(20).substr(0, 4), std::string("axy\0", 4));
  EXPECT_EQ(ConsoleRow(5), std::string(9, ' ') + "axy");
  EXPECT_EQ(Cell(10, 5).colour, 12);
}

TEST_F(LineInputTest, ACharacterDroppedAtTheLimitIsNotRemovedByBackspace) {
  TypeKeys("\"abcd\" backspace \"e\" enter");
  EXPECT_EQ(ReadLineInto(3), "abe####");
  EXPECT_EQ(ConsoleRow(1), "abe");
}

TEST_F(LineInputTest, BackspaceTakesBackAnEchoThatWrappedToTheNextRow) {
  MoveCursor(79, 5);
  TypeKeys("\"abc\" backspace backspace \"Z\" enter");
  EXPECT_EQ(ReadLineInto(10).substr(0, 3), std::string("aZ\0", 3));
  EXPECT_EQ(ConsoleRow(5), std::string(78, ' ') + "aZ");
  EXPECT_EQ(ConsoleRow(6), "");
  ExpectCursorAt(1, 7);
}

TEST_F(LineInputTest, ControlCodesAreIgnoredAndAnExtendedKeyEntersItsScanCode) {
  TypeKeys(
      "key:1 tab esc \"a\" key:31 key:10 up down left right ext:59 key:255 \"\xC3\xB1\" enter");
  const std::string want = "aHPKM;\xFF\xA4";  // the scan codes as characters; ñ in code page 437
  EXPECT_EQ(ReadLineInto(20).substr(0, want.size() + 1), want + '\0');
  EXPECT_EQ(Cell(1, 1).code, 'a');
  EXPECT_EQ(Cell(2, 1).code, 'H');
  EXPECT_EQ(Cell(7, 1).code, 0xFF);
  EXPECT_EQ(Cell(8, 1).code, 0xA4);
  EXPECT_EQ(Cell(9, 1).code, ' ');
}

}  // namespace

// --- A line offered, and Escape at a number, for players who asked for them

TEST_F(LineInputTest, AnOfferedLineIsKeptByEnterReplacedByTypingAndEditedByBackspace) {
  struct Case {
    std::string keys;
    std::string line;
  };
  const Case cases[] = {
      {"enter", "EVA"},
      {"\"ANA\" enter", "ANA"},
      {"backspace \"I\" enter", "EVI"},
      {"backspace backspace backspace backspace \"X\" enter", "X"},
      {"tab \"O\" enter", "O"},            // a control code changes nothing: the typing replaces
      {"up \"Z\" enter", "HZ"},            // an arrow's scan code is typed, as ReadLine takes it
      {"backspace \"AN\" enter", "EVAN"},  // after an edit, typing goes on from there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    MoveCursor(1, 5);
    std::string buffer = "EVA" + std::string(35, '\0');
    TypeKeys(c.keys);
    platform::ReadLineOffered(buffer.data(), 35);
    EXPECT_EQ(std::string(buffer.c_str()), c.line);
    EXPECT_EQ(ConsoleRow(5), c.line) << "the echo shows the line as it stands";
    ExpectCursorAt(1, 6);
  }
  // A full offered name has no NUL; Enter keeps all of it.
  SetUp();
  std::string full(35, 'n');
  TypeKeys("enter");
  platform::ReadLineOffered(full.data(), 35);
  EXPECT_EQ(full, std::string(35, 'n'));
}

TEST_F(LineInputTest, EscapeWhileANumberIsTypedGivesNothingWhenAskedFor) {
  TypeKeys("\"2 1\" enter esc");
  EXPECT_EQ(platform::ReadNumberUnlessEscape(), 2);
  EXPECT_EQ(platform::ReadNumberUnlessEscape(), 1);  // from the rest of the line, no key read
  EXPECT_EQ(platform::ReadNumberUnlessEscape(), std::nullopt);
  TypeKeys("\"12\" esc \"3\" enter");
  EXPECT_EQ(platform::ReadNumberUnlessEscape(), std::nullopt) << "half typed";
  // ReadNumber itself takes no notice of Escape, as the game's own prompt never did.
  TypeKeys("esc \"3\" enter");
  EXPECT_EQ(ReadNumber(), 3);
}

class GraphicsLineTest : public LineInputTest {
 protected:
  void SetUp() override {
    LineInputTest::SetUp();
    platform::SetGraphicsMode();
    platform::SetTextColour(9);
    platform::SetTextPosition(19, 31);
    platform::WriteText("< NOMBRE >");
    platform::SetTextPosition(19, 31);
  }
  static std::string Row19(int length) {
    return testing_support::TextAt(platform::TheScreen().raster, 19, 31, length);
  }
};

TEST_F(GraphicsLineTest, ShowsTheLineAsTypedOverWhatStoodThere) {
  TypeKeys("\"E\" \"V\" backspace \"A\" enter");
  std::string buffer(36, '#');
  platform::ReadGraphicsLine(buffer.data(), 35, false);
  EXPECT_EQ(std::string(buffer.c_str()), "EA");
  EXPECT_EQ(Row19(12), "EA          ");
  EXPECT_EQ(platform::TheScreen().text.column, 33) << "where the next character would go";
  EXPECT_FALSE(platform::TheScreen().text.reading);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(ConsoleRow(row), "") << "nothing on the console";
  // In the text colour, light blue.
  int lit = 0;
  for (int y = 18 * 14; y < 19 * 14; ++y) {
    for (int x = 30 * 8; x < 32 * 8; ++x) lit += Pixel(x, y) == 9;
  }
  EXPECT_GT(lit, 20);
}

TEST_F(GraphicsLineTest, WhatStoodThereStaysUntilTheLineChangesAndAnOfferedLineShowsAtOnce) {
  TypeKeys("tab enter");
  std::string buffer(36, '#');
  platform::ReadGraphicsLine(buffer.data(), 35, false);
  EXPECT_EQ(std::string(buffer.c_str()), "");
  EXPECT_EQ(Row19(10), "< NOMBRE >");
  TypeKeys("enter");
  std::string offered = "EVA" + std::string(33, '\0');
  platform::SetTextPosition(19, 31);
  platform::ReadGraphicsLine(offered.data(), 35, true);
  EXPECT_EQ(std::string(offered.c_str()), "EVA");
  EXPECT_EQ(Row19(10), "EVA       ");
  EXPECT_EQ(platform::TheScreen().text.column, 34);
}

TEST_F(GraphicsLineTest, AtMost35CharactersInThirtyFiveCells) {
  TypeKeys("\"" + std::string(40, 'x') + "\" enter");
  std::string buffer(35, '#');
  platform::ReadGraphicsLine(buffer.data(), 35, false);
  EXPECT_EQ(buffer, std::string(35, 'x'));
  EXPECT_EQ(Row19(36), std::string(35, 'x') + " ");
}
