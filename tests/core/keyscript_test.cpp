// SPDX-License-Identifier: GPL-2.0-or-later
// Key scripts: what each token types, the faults the parser names, and how keys arrive.
#include "platform/run_tools/keyscript.h"

#include <gtest/gtest.h>

#include "platform/run/run.h"
#include "platform/services/keyboard.h"
#include "tests/support/headless_test.h"

namespace {

using platform::Key;
using platform::KeyScript;

std::vector<std::pair<int, int>> Codes(const KeyScript& script) {
  std::vector<std::pair<int, int>> codes;
  for (std::size_t i = 0; i < script.keys.Size(); ++i) {
    codes.emplace_back(script.keys.At(i).key.code, script.keys.At(i).key.scan);
  }
  return codes;
}

KeyScript Parse(std::string_view text) {
  std::string error;
  std::optional<KeyScript> script = platform::ParseKeyScript(text, error);
  EXPECT_TRUE(script) << error;
  return script.value_or(KeyScript{});
}

TEST(KeyScriptParser, TokensGiveTheirKeys) {
  struct Case {
    std::string_view text;
    std::vector<std::pair<int, int>> codes;
  };
  const Case cases[] = {
      {"up down left right", {{0, 72}, {0, 80}, {0, 75}, {0, 77}}},
      {"ENTER Esc backspace TAB", {{13, 0}, {27, 0}, {8, 0}, {9, 0}}},
      {"\"1 a\"", {{'1', 0}, {' ', 0}, {'a', 0}}},
      {R"("a\"b\\")", {{'a', 0}, {'"', 0}, {'b', 0}, {'\\', 0}}},
      {"\"ñá\"", {{0xA4, 0}, {0xA0, 0}}},
      {"key:0 key:255 ext:27", {{0, 0}, {255, 0}, {0, 27}}},
      {"# a comment\nenter # another\n", {{13, 0}}},
      {"\"#\" enter", {{'#', 0}, {13, 0}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Codes(Parse(c.text)), c.codes) << c.text;
  }
}

TEST(KeyScriptParser, WaitsBelongToTheNextKey) {
  const KeyScript script = Parse("enter wait:100 wait:50 up \"ab\"");
  ASSERT_EQ(script.keys.Size(), 4u);
  EXPECT_EQ(script.keys.At(0).waitMs, 0);
  EXPECT_EQ(script.keys.At(1).waitMs, 150);
  EXPECT_EQ(script.keys.At(2).waitMs, 0);
  EXPECT_EQ(script.keys.At(3).waitMs, 0);
}

TEST(KeyScriptParser, ShotsAndTimeOfDay) {
  const KeyScript script = Parse("time-of-day:12:34:56.78 enter shot:a.png up shot:b.png");
  ASSERT_TRUE(script.timeOfDay);
  EXPECT_EQ(*script.timeOfDay, ((12u * 60 + 34) * 60 + 56) * 100 + 78);
  ASSERT_EQ(script.shots.size(), 2u);
  EXPECT_EQ(script.shots[0].afterKeys, 1u);
  EXPECT_EQ(script.shots[0].file, "a.png");
  EXPECT_EQ(script.shots[1].afterKeys, 2u);
}

TEST(KeyScriptParser, FaultsNameTheTokenAndItsLine) {
  struct Case {
    std::string_view text;
    std::string error;
  };
  const Case cases[] = {
      {"enter\n\nbogus", "line 3: unknown token 'bogus'"},
      {"key:256", "line 1: 'key:256' needs a code 0..255"},
      {"ext:x", "line 1: 'ext:x' needs a code 0..255"},
      {"wait:-5", "line 1: 'wait:-5' needs milliseconds"},
      {"enter time-of-day:00:00:00.00", "line 1: 'time-of-day:' may only be the first token"},
      {"time-of-day:24:00:00.00", "line 1: 'time-of-day:24:00:00.00' needs HH:MM:SS.hh"},
      {"\n\"open", "line 2: text without its closing quote"},
      {"\"\\n\"", "line 1: unknown escape in text (only \\\" and \\\\)"},
      {"\"€\"", "line 1: a character of the text cannot be typed (not in code page 437)"},
      {"shot:", "line 1: 'shot:' needs a file name"},
      {"shot:../up.png",
       "line 1: 'shot:../up.png' must name a file in the run's folder (no "
       "absolute path, no '..')"},
      {"enter\nshot:/tmp/a.png",
       "line 2: 'shot:/tmp/a.png' must name a file in the run's folder "
       "(no absolute path, no '..')"},
      {"shot:a\x1B[2J.png", "line 1: 'shot:a\\x1B[2J.png' has a control character"},
      {"bo\x07gus", "line 1: unknown token 'bo\\x07gus'"},
      // Only the shortest form of a character is UTF-8, and only up to U+10FFFF, no surrogates.
      {"\"\xC0\xB0\"", "line 1, column 2: not valid UTF-8"},
      {"up\n \"\xE0\x80\xB0\"", "line 2, column 3: not valid UTF-8"},
      {"\"\xED\xA0\x80\"", "line 1, column 2: not valid UTF-8"},
      {"\"\xF4\x90\x80\x80\"", "line 1, column 2: not valid UTF-8"},
      {"# \xFF in a comment", "line 1, column 3: not valid UTF-8"},
      {"\"\xC3\xB1\xC3\"", "line 1, column 3: not valid UTF-8"},
      {std::string_view("up\n\"a\0b\"", 8),
       "line 2, column 3: a NUL byte, which a text never holds"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(platform::ParseKeyScript(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

class KeyArrival : public testing_support::HeadlessTest {};

TEST_F(KeyArrival, KeysArriveAtTheirTimesAndWaitInTheQueue) {
  TypeKeys("wait:100 \"a\" wait:50 \"b\"");
  EXPECT_EQ(platform::TakeKey().code, 'a');
  EXPECT_EQ(NowMs(), 100);
  platform::WaitUntil(1000 * 1000);  // "b" arrives meanwhile and waits
  EXPECT_EQ(platform::TakeKey().code, 'b');
  EXPECT_EQ(NowMs(), 1000);
}

TEST_F(KeyArrival, AFullQueueHoldsBackTheRestUntilThereIsRoom) {
  TypeKeys("\"abcdefghijklmnopqrst\" wait:10 \"z\"");
  platform::WaitUntil(5000);
  EXPECT_EQ(platform::TheKeyQueue().Size(), platform::KeyQueue::kCapacity);
  std::string typed;
  for (int i = 0; i < 21; ++i) typed += static_cast<char>(platform::TakeKey().code);
  EXPECT_EQ(typed, "abcdefghijklmnopqrstz");
}

TEST_F(KeyArrival, AScriptThatRunsOutEndsTheRunWithStatus3) {
  TypeKeys("enter");
  EXPECT_EQ(platform::TakeKey().code, 13);
  EXPECT_EXIT(platform::TakeKey(), testing::ExitedWithCode(platform::kExitScriptRanOut),
              "tolimoza: the key script ran out");
}

}  // namespace
