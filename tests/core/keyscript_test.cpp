// SPDX-License-Identifier: GPL-2.0-or-later
// Key scripts: what each token types, the faults the parser names, and how keys arrive; read in
// chunks, from memory or from a file that may change under the run.
#include "platform/run_tools/keyscript.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/run/run.h"
#include "platform/services/keyboard.h"
#include "tests/support/fresh_run.h"
#include "tests/support/headless_test.h"

namespace {

using platform::Key;
using platform::KeyScriptContents;

// Scripts are checked at three depths. The parser tests look at the contents of a text, parsed
// whole and again in tiny chunks that must give the same result. The arrival tests type a script
// into a run and take its keys on the virtual clock. The file tests go the whole way: write a
// file, load it, which checks it, perhaps change it, then type it and take the keys. The order
// matters there, because a change counts only when it comes between loading and taking.
std::vector<std::pair<int, int>> Codes(const KeyScriptContents& script) {
  std::vector<std::pair<int, int>> codes;
  for (const platform::ScriptKey& key : script.keys) codes.emplace_back(key.key.code, key.key.scan);
  return codes;
}

// A script as one line to compare: its time of day, each key with its wait, each shot.
std::string Described(const KeyScriptContents& script) {
  // A script without a time of day shows as the value of -1, so that it never compares equal to
  // one that sets midnight, which is 0.
  std::string line = std::to_string(script.timeOfDay.value_or(-1));
  for (const platform::ScriptKey& key : script.keys) {
    line += " " + std::to_string(key.key.code) + "/" + std::to_string(key.key.scan) + "+" +
            std::to_string(key.waitMs);
  }
  for (const platform::ScriptShot& shot : script.shots) {
    line += " shot " + std::to_string(shot.afterKeys) + ":" + shot.file;
  }
  return line;
}

// The chunk sizes a script is read in: the run's own, and a few bytes, which split its tokens
// and characters at every place.
constexpr std::size_t kChunkSizes[] = {platform::ScriptText::kChunkSize, 1, 2, 3, 4, 5};

// The script that text gives, the same in chunks of every size.
KeyScriptContents Parse(std::string_view text) {
  std::string error;
  std::optional<KeyScriptContents> script = platform::ParseKeyScriptContents(text, error);
  EXPECT_TRUE(script) << error;
  // EXPECT_TRUE lets the test go on after a failure, so a script that did not parse must leave
  // here, before it is dereferenced below.
  if (!script) return {};
  for (const std::size_t chunkSize : kChunkSizes) {
    const std::optional<KeyScriptContents> split =
        platform::ParseKeyScriptContents(text, error, chunkSize);
    // If only the split reading fails, its error stands in for the description, and the mismatch
    // then prints the reason.
    EXPECT_EQ(split ? Described(*split) : error, Described(*script))
        << text << " in chunks of " << chunkSize;
  }
  return *script;
}

TEST(KeyScriptParser, TokensGiveTheirKeys) {
  struct Case {
    std::string_view text;
    std::vector<std::pair<int, int>> codes;
  };
  // Codes are those of code page 437: ñ is two bytes in the script but the one key 0xA4. Key names
  // match in either case, and a # inside quotes is typed instead of starting a comment.
  const Case cases[] = {
      {"up down left right", {{0, 72}, {0, 80}, {0, 75}, {0, 77}}},
      {"ENTER Esc backspace TAB", {{13, 0}, {27, 0}, {8, 0}, {9, 0}}},
      {"\"1 a\"", {{'1', 0}, {' ', 0}, {'a', 0}}},
      {R"("a\"b\\")", {{'a', 0}, {'"', 0}, {'b', 0}, {'\\', 0}}},
      {"\"ñá\"", {{0xA4, 0}, {0xA0, 0}}},
      {"\"▓\" # 😀 in a comment\nenter", {{0xB2, 0}, {13, 0}}},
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
  const KeyScriptContents script = Parse("enter wait:100 wait:50 up \"ab\"");
  ASSERT_EQ(script.keys.size(), 4u);
  EXPECT_EQ(script.keys[0].waitMs, 0);
  // Both waits add up, 100 + 50, and the up key uses them up, so the text after it starts again
  // from 0.
  EXPECT_EQ(script.keys[1].waitMs, 150);
  EXPECT_EQ(script.keys[2].waitMs, 0);
  EXPECT_EQ(script.keys[3].waitMs, 0);
}

TEST(KeyScriptParser, ShotsAndTimeOfDay) {
  const KeyScriptContents script = Parse("time-of-day:12:34:56.78 enter shot:a.png up shot:b.png");
  ASSERT_TRUE(script.timeOfDay);
  // Hundredths of a second since midnight: 12:34:56.78 is 45,296 seconds and 78 hundredths,
  // 4,529,678.
  EXPECT_EQ(*script.timeOfDay, ((12u * 60 + 34) * 60 + 56) * 100 + 78);
  ASSERT_EQ(script.shots.size(), 2u);
  // A shot is placed by the number of keys before it: a.png follows enter alone, b.png follows
  // enter and up.
  EXPECT_EQ(script.shots[0].afterKeys, 1u);
  EXPECT_EQ(script.shots[0].file, "a.png");
  EXPECT_EQ(script.shots[1].afterKeys, 2u);
}

TEST(KeyScriptParser, FaultsNameTheTokenAndItsLine) {
  struct Case {
    std::string_view text;
    std::string error;
  };
  // Faults in a token give its line; faults in the bytes give a column too, counted in characters:
  // in the text of ñ and a lone 0xC3 the quote is column 1, ñ column 2 and the fault column 3.
  // Control characters come out escaped in the message. The NUL case states its length, 8, because
  // a plain literal would end at the NUL.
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
      {"\"a\"\n\"\xF0\x9F\x98\"", "line 2, column 2: not valid UTF-8"},
      {"up\n \"\xE0\x80\xB0\"", "line 2, column 3: not valid UTF-8"},
      {"\"\xED\xA0\x80\"", "line 1, column 2: not valid UTF-8"},
      {"\"\xF4\x90\x80\x80\"", "line 1, column 2: not valid UTF-8"},
      {"# \xFF in a comment", "line 1, column 3: not valid UTF-8"},
      {"\"\xC3\xB1\xC3\"", "line 1, column 3: not valid UTF-8"},
      {std::string_view("up\n\"a\0b\"", 8),
       "line 2, column 3: a NUL byte, which a text never holds"},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunkSize : kChunkSizes) {
      std::string error;
      EXPECT_FALSE(platform::ParseKeyScript(c.text, error, chunkSize)) << c.text;
      // Lines and columns must be counted over the whole text, not from the start of a chunk, for
      // the message to be the same at each size.
      EXPECT_EQ(error, c.error) << c.text << " in chunks of " << chunkSize;
    }
  }
}

class KeyArrival : public testing_support::HeadlessTest {};

TEST_F(KeyArrival, KeysArriveAtTheirTimesAndWaitInTheQueue) {
  TypeKeys("wait:100 \"a\" wait:50 \"b\"");
  EXPECT_EQ(platform::TakeKey().code, 'a');
  EXPECT_EQ(NowMs(), 100);
  platform::WaitUntil(1000 * 1000);  // "b" arrives meanwhile and waits
  // The key was due at 150 ms and is already in the queue, so taking it leaves the clock at the
  // 1000 ms it had reached.
  EXPECT_EQ(platform::TakeKey().code, 'b');
  EXPECT_EQ(NowMs(), 1000);
}

TEST_F(KeyArrival, AFullQueueHoldsBackTheRestUntilThereIsRoom) {
  TypeKeys("\"abcdefghijklmnopqrst\" wait:10 \"z\"");
  // The time is in microseconds, so this is 5 ms: the twenty letters are all due, fifteen fit the
  // queue and five wait outside it, while the z is not due yet.
  platform::WaitUntil(5000);
  EXPECT_EQ(platform::TheKeyQueue().Size(), platform::KeyQueue::kCapacity);
  std::string typed;
  for (int i = 0; i < 21; ++i) typed += static_cast<char>(platform::TakeKey().code);
  EXPECT_EQ(typed, "abcdefghijklmnopqrstz");
}

TEST_F(KeyArrival, AScriptThatRunsOutEndsTheRunWithStatus3) {
  TypeKeys("enter");
  EXPECT_EQ(platform::TakeKey().code, 13);
  // EXPECT_EXIT runs the call in a child process, so the exit ends that child and not the test
  // program.
  EXPECT_EXIT(platform::TakeKey(), testing::ExitedWithCode(platform::kExitScriptRanOut),
              "tolimoza: the key script ran out");
}

constexpr std::size_t kChunk = platform::ScriptText::kChunkSize;

// A script of size bytes (more than two chunks): letters as key:N tokens, one of them across the
// first chunk's end, and a two-byte character in a text across the second's; keys holds the
// codes it types.
struct LongScript {
  std::string text;
  std::string keys;
};

LongScript MakeLongScript(std::size_t size) {
  LongScript script;
  int letter = 0;
  // Fills the text with tokens up to exactly end, which must not lie before the text's present
  // size, or the resize would cut it. A token takes 7 bytes (key:97 and its blank) or 8 (key:100),
  // so the loop stops when 8 no longer fit and blanks make up the rest.
  const auto fillTo = [&](std::size_t end) {
    for (; script.text.size() + 8 <= end; letter = (letter + 1) % 26) {
      script.text += "key:" + std::to_string('a' + letter) + " ";
      script.keys += static_cast<char>('a' + letter);
    }
    script.text.resize(end, ' ');
  };
  // The three letters of "key" end the first chunk and ":90 " opens the second.
  fillTo(kChunk - 3);
  script.text += "key:90 ";
  script.keys += 'Z';
  // The opening quote and the first byte of ñ are the second chunk's last two bytes; the other
  // byte of ñ opens the third.
  fillTo(2 * kChunk - 2);
  script.text += "\"ñ\"";
  script.keys += '\xA4';
  fillTo(size);
  return script;
}

class KeyScriptFile : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    path_ = (std::filesystem::temp_directory_path() / "tolimoza-script-XXXXXX").string();
    // mkstemp writes the name it chose over the X's in place, hence the writable data(), and
    // creates the file.
    const int fd = mkstemp(path_.data());
    ASSERT_GE(fd, 0);
    close(fd);
  }
  void TearDown() override { std::filesystem::remove(path_); }

  // Truncates and rewrites the same file; the temporary stream closes at the end of the statement,
  // so the bytes are written before a following Load.
  void Write(std::string_view text) const { std::ofstream(path_, std::ios::binary) << text; }
  // Changes one byte without truncating, so the file keeps its length.
  void WriteAt(std::size_t offset, char byte) const {
    const int fd = open(path_.c_str(), O_WRONLY);
    ASSERT_EQ(pwrite(fd, &byte, 1, static_cast<off_t>(offset)), 1);
    close(fd);
  }

  platform::KeyScript Load() const {
    std::string error;
    std::optional<platform::KeyScript> script = platform::LoadKeyScript(path_, error);
    EXPECT_TRUE(script) << error;
    return script.value_or(platform::KeyScript{});
  }

  // The next count keys the game takes, as their codes.
  static std::string Taken(std::size_t count) {
    // Count must not exceed the keys left in the script: one more TakeKey would end the run with
    // status 3.
    std::string taken;
    while (taken.size() < count) taken += static_cast<char>(platform::TakeKey().code);
    return taken;
  }

  std::string path_;
};

TEST_F(KeyScriptFile, AScriptOfSeveralChunksTypesEveryKeyAsItsTextSays) {
  // The second ends on a chunk's end, so that its last chunk to read is empty.
  for (const std::size_t size : {2 * kChunk + 5000, 3 * kChunk}) {
    SCOPED_TRACE(size);
    const LongScript script = MakeLongScript(size);
    ASSERT_EQ(script.text.size(), size);
    std::string keys;
    for (const platform::ScriptKey& key : Parse(script.text).keys) {
      keys += static_cast<char>(key.key.code);
    }
    ASSERT_EQ(keys, script.keys) << "the script says what it was made to";
    Write(script.text);
    // Each size needs a run of its own, so that no key or time is left over from the size before.
    testing_support::FreshRun();
    platform::TypeKeyScript(Load());
    EXPECT_EQ(Taken(script.keys.size()), script.keys);
  }
}

TEST_F(KeyScriptFile, AScriptSavedAnewWhileTheGameRunsIsTypedAsItWasChecked) {
  const LongScript script = MakeLongScript(2 * kChunk + 100);
  Write(script.text);
  const platform::KeyScript loaded = Load();
  // As an editor saves: a new file renamed over the old one.
  const std::string saved = path_ + ".new";
  std::ofstream(saved, std::ios::binary) << "enter enter enter";
  // The rename gives the name to another file and leaves the old one's bytes alone; the old keys
  // can still come only if the loaded script does not open the path again.
  std::filesystem::rename(saved, path_);
  platform::TypeKeyScript(loaded);
  EXPECT_EQ(Taken(script.keys.size()), script.keys);
}

TEST_F(KeyScriptFile, AScriptChangedInPlaceEndsTheRunWithStatus1BeforeAnyKeyItDidNotCheck) {
  const LongScript script = MakeLongScript(2 * kChunk + 4000);
  // A digit of a key:N token at or after offset, changed: still a key, another one.
  const auto otherDigit = [&](std::size_t offset) {
    // Five past "key:" is the number's second digit: 97 becomes 98, 99 wraps to 90, 122 becomes
    // 132. The result is still a valid code of the same length, so neither the syntax nor the
    // file's size gives the change away.
    const std::size_t at = script.text.find("key:", offset) + 5;
    return std::pair(at, static_cast<char>('0' + (script.text[at] - '0' + 1) % 10));
  };
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a key of the first chunk",
       [&] {
         const auto [at, digit] = otherDigit(0);
         WriteAt(at, digit);
       }},
      {"a key of the last chunk",
       [&] {
         const auto [at, digit] = otherDigit(2 * kChunk + 100);
         WriteAt(at, digit);
       }},
      {"cut short", [&] { std::filesystem::resize_file(path_, kChunk + kChunk / 2); }},
      {"made longer", [&] { std::ofstream(path_, std::ios::app) << "enter\n"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before has altered the file, so each one starts from the full text again.
    Write(script.text);
    const platform::KeyScript loaded = Load();
    c.change();
    // Every key the game takes is the script's as checked, until the run ends at the change.
    EXPECT_EXIT(
        {
          platform::TypeKeyScript(loaded);
          for (const char key : script.keys) {
            // The cast matters for ñ, whose 0xA4 is negative where char is signed, while the key's
            // code is not.
            if (platform::TakeKey().code != static_cast<std::uint8_t>(key)) std::exit(99);
          }
          std::exit(98);
        },
        testing::ExitedWithCode(platform::kExitFileError),
        "tolimoza: cannot read the key script .*: it changed after the game began reading it");
  }
}

TEST_F(KeyScriptFile, ItsShotsAreReadAgainInOrderAndAChangeIsAFault) {
  std::string text = "shot:first.png ";
  std::size_t enters = 0;
  const auto entersTo = [&](std::size_t end) {
    for (; text.size() + 6 <= end; ++enters) text += "enter ";
    text.resize(end, ' ');
  };
  // The token starts ten bytes before the chunk's end, so "shot:acros" lies in the first chunk and
  // the rest of the name in the second.
  entersTo(kChunk - 10);
  // Kept now because enters goes on counting, and the middle shot is placed by the keys before it.
  const std::size_t entersBefore = enters;
  text += "shot:across-the-chunks-end.png ";
  entersTo(2 * kChunk);
  text += "shot:last.png";
  Write(text);
  const platform::KeyScript loaded = Load();
  ASSERT_TRUE(loaded.hasShots);
  std::string shots;
  std::string error;
  const auto list = [&shots](const platform::ScriptShot& shot) {
    shots += std::to_string(shot.afterKeys) + ":" + shot.file + " ";
  };
  EXPECT_TRUE(platform::ForEachShot(loaded, list, error)) << error;
  std::string expected;
  for (const platform::ScriptShot& shot : Parse(text).shots) {
    expected += std::to_string(shot.afterKeys) + ":" + shot.file + " ";
  }
  EXPECT_EQ(shots, expected);
  // Checks the parser's list against one built by hand, so that both readings cannot agree on the
  // same mistake.
  EXPECT_EQ(expected, "0:first.png " + std::to_string(entersBefore) +
                          ":across-the-chunks-end.png " + std::to_string(enters) + ":last.png ");

  // Hits the first hyphen of the middle shot's name, in the second chunk.
  WriteAt(kChunk + 1, '#');
  shots.clear();
  EXPECT_FALSE(platform::ForEachShot(loaded, list, error));
  EXPECT_EQ(error,
            "cannot read the key script " + path_ + ": it changed after the game began reading it");
}

}  // namespace
