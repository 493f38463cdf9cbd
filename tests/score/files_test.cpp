// SPDX-License-Identifier: GPL-2.0-or-later
// The file services behind "result.dat": the reading rules for numbers and names, tokens and
// lines of any length, the bytes each write gives, a new content that appears only when whole,
// and the failures of the services themselves.
#include "platform/services/files.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/services/console.h"
#include "platform/state/number_words.h"
#include "score/score_table.h"
#include "tests/score/score_file_test.h"

namespace {

using platform::CloseFile;
using platform::CreateFile;
using platform::FileHandle;
using platform::OpenFile;
using platform::ReadFileLine;
using platform::ReadFileNumber;
using platform::WriteFileChar;
using platform::WriteFileLine;
using platform::WriteFileNumber;
using platform::WriteFileString;

// The longest name one entry holds. ReadEntry passes it as the limit to ReadFileLine, and the
// cases cut at 35 depend on it. A name of exactly this length fills the field and has no NUL after
// it.
constexpr std::uint16_t kNameLength = 35;

// One line of the table as the tests compare it: the number, then the name without its padding.
// The points are 16 bits wide, so expected values are already reduced modulo 65536.
struct Entry {
  std::uint16_t points;
  std::string name;
  bool operator==(const Entry&) const = default;
};

// GoogleTest prints entries through this when a comparison fails, also those inside a vector;
// without it the report would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Entry& entry) {
  return out << "{" << entry.points << ", \"" << entry.name << "\"}";
}

class FilesTest : public score_testing::ScoreFileTest {
 protected:
  // One entry as HighScores reads it, into a name of 35 characters with a guard byte after it.
  static Entry ReadEntry(FileHandle handle) {
    // The number has to be read first: reading it also takes the one separator after it, so the
    // name starts at the next character.
    Entry entry{ReadFileNumber(handle), {}};
    std::array<char, kNameLength + 1> name;
    // Filling with a visible character shows up two errors: a write into the guard byte, and a
    // short name whose rest is not ended by a NUL, which would come back with '#' in it.
    name.fill('#');
    ReadFileLine(handle, name.data(), kNameLength);
    EXPECT_EQ(name[kNameLength], '#') << "written past the name";
    const std::string_view all(name.data(), kNameLength);
    // With no NUL among the 35, find gives npos and substr keeps the whole field, so a full name
    // needs no terminator.
    entry.name = all.substr(0, all.find('\0'));
    return entry;
  }
  // Replaces "result.dat" with these bytes and reads exactly three entries, however many lines
  // there are. Entries past the end of the file come back as 0 with an empty name.
  static std::vector<Entry> ReadTable(std::string_view bytes) {
    WriteResultFile(bytes);
    const FileHandle handle = OpenFile("result.dat");
    std::vector<Entry> entries;
    for (int i = 0; i < 3; ++i) entries.push_back(ReadEntry(handle));
    CloseFile(handle);
    return entries;
  }
  // The table written back by the game's own writer.
  static void WriteTable(const std::vector<Entry>& entries) {
    // The zeroed table supplies the NULs after each name, since copy brings over only the name's
    // own characters. The caller must give at least as many entries as the table has, or at()
    // throws, and names that fit their field.
    marcador::Table table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
      std::copy(entries.at(i).name.begin(), entries.at(i).name.end(), table[i].name.begin());
      table[i].points = entries.at(i).points;
    }
    marcador::WriteTable(table);
  }
};

// Each case gives the bytes of a file and the three entries they must read as. In the end mark
// case, \x1A ends the name "AB" and "CD" is then taken as a number: letters count on from A = 10
// but the base stays ten, so 12 * 10 + 13 = 133. In the line end case, the CR after 5 is its
// separator and the LF ends an empty name; "ANA" then reads as 10, stopping at N.
TEST_F(FilesTest, ReadingRules) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Entry> entries;
  };
  const std::string k35(35, 'K');
  const std::vector<Case> cases = {
      {"the file as written",
       "120 ANA\r\n80 LUIS\r\n40 PEPE\r\n\x1A",
       {{120, "ANA"}, {80, "LUIS"}, {40, "PEPE"}}},
      {"TAB separator", "7\tANA\r\n8\tB\r\n", {{7, "ANA"}, {8, "B"}, {0, ""}}},
      {"CRs dropped", "7 A\rN\rA\r\r\n8 B", {{7, "ANA"}, {8, "B"}, {0, ""}}},
      {"only one separator taken", "7   ANA\r\n8 \tB\r\n", {{7, "  ANA"}, {8, "\tB"}, {0, ""}}},
      {"separators before a number", "\r\n\n \t\x1A 9 X\r\n", {{9, "X"}, {0, ""}, {0, ""}}},
      {"LF line ends, no end mark", "1 A\n2 B\n3 C", {{1, "A"}, {2, "B"}, {3, "C"}}},
      {"empty file", "", {{0, ""}, {0, ""}, {0, ""}}},
      {"one line", "5 ONE\r\n", {{5, "ONE"}, {0, ""}, {0, ""}}},
      {"end of file in a name", "5 ON", {{5, "ON"}, {0, ""}, {0, ""}}},
      {"end mark ends a name",
       "5 AB\x1A"
       "CD 7 X",
       {{5, "AB"}, {133, "7 X"}, {0, ""}}},
      {"separator after the number is its line end", "5\r\nANA\r\n", {{5, ""}, {10, ""}, {0, ""}}},
      {"signs, modulo 65536, codes between 9 and A",
       "+12 A\r\n-65538 B\r\n1:2x3 C\r\n",
       {{12, "A"}, {2, "B"}, {2652, "C"}}},
      {"no digits", "X12 A\r\n+ B\r\n-+1 C\r\n", {{0, "A"}, {0, "B"}, {0, "C"}}},
      {"a name of 35", "9 " + k35 + "\r\n1 B\r\n", {{9, k35}, {1, "B"}, {0, ""}}},
      {"a longer name cut at 35", "9 " + k35 + "LMNOP\r\n1 B\r\n", {{9, k35}, {1, "B"}, {0, ""}}},
      {"code page 437 bytes",
       "3 Mu\xA4oz \xB2\xFF\r\n",
       {{3, "Mu\xA4oz \xB2\xFF"}, {0, ""}, {0, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadTable(c.bytes), c.entries);
  }
}

TEST_F(FilesTest, ATokenOfAnyLengthConvertsAsReadNumberConvertsTheWord) {
  // The fixed seed gives the same tokens on every run, so a failure can be repeated.
  std::mt19937 random(4);
  // Besides 0-9 and A-F this holds the codes between '9' and 'A', which the conversion also
  // accepts; the "G" put into one token below is outside the set.
  const std::string digits = "0123456789:;<=>?@ABCDEF";
  auto randomDigits = [&](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += digits[random() % digits.size()];
    return text;
  };
  std::vector<std::string> tokens = {
      std::string(81, '9'),
      "+" + randomDigits(200),
      randomDigits(90) + "G" + randomDigits(50),
      "-" + std::string(1000, '7'),
      randomDigits(1'000'000),
  };
  // Every length up to well past the 80 characters of an input line.
  for (std::size_t length = 1; length <= 120; ++length) tokens.push_back(randomDigits(length));
  for (const std::string& token : tokens) {
    SCOPED_TRACE(token.substr(0, 20) + "... of " + std::to_string(token.size()));
    // ConvertNumber sets the expected value, so this checks that the two conversions agree, not
    // what either gives. The name and second entry after it show that the token was consumed to
    // its end.
    const std::uint16_t want = platform::ConvertNumber(token);
    EXPECT_EQ(ReadTable(token + " NAME\r\n2 B\r\n"),
              (std::vector<Entry>{{want, "NAME"}, {2, "B"}, {0, ""}}));
  }
}

TEST_F(FilesTest, ANameOfMillionsOfCharactersIsCutAndTheNextLinesRead) {
  // Far longer than the field: the characters past 35 must be read and dropped up to the line end,
  // or the second entry would start inside this name.
  const std::string line(5'000'000, 'M');
  EXPECT_EQ(ReadTable("1 " + line + "\r\n2 B\r\n3 C\r\n\x1A"),
            (std::vector<Entry>{{1, std::string(35, 'M')}, {2, "B"}, {3, "C"}}));
}

TEST_F(FilesTest, EachWriteGivesItsBytes) {
  const FileHandle handle = CreateFile("out.dat");
  WriteFileNumber(handle, 0);
  WriteFileChar(handle, ' ');
  WriteFileNumber(handle, 65535);
  // The count is an upper limit: writing stops at the NUL, so "CD" never reaches the file.
  WriteFileString(handle, "AB\0CD", 5);
  WriteFileString(handle, "XYZW", 3);  // no NUL among the three: all of them
  WriteFileLine(handle);
  WriteFileChar(handle, '\xA4');
  CloseFile(handle);
  EXPECT_EQ(FileBytes("out.dat"), std::string("0 65535ABXYZ\r\n\xA4"));
}

TEST_F(FilesTest, ANewContentReplacesTheOldOnlyWhenClosed) {
  WriteResultFile("OLD");
  const FileHandle handle = CreateFile("result.dat");
  WriteFileString(handle, "NEW", 3);
  // Until the handle is closed, a reader of "result.dat" still gets the old content.
  EXPECT_EQ(ResultFile(), "OLD");
  EXPECT_EQ(FolderEntries().size(), 2u);  // the new content beside the old
  CloseFile(handle);
  EXPECT_EQ(ResultFile(), "NEW");
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"result.dat"});
}

TEST_F(FilesTest, EntriesReadBackAsTheyWereWrittenCycleAfterCycle) {
  // The extremes of an entry: the largest number with a full name, a name that starts with blanks,
  // and an empty one.
  const std::vector<Entry> table = {{65535, std::string(35, 'Z')}, {7, "   lead"}, {0, ""}};
  WriteTable(table);
  const std::string bytes = ResultFile();
  // Four blanks follow the 7: one separator and the three of the name. As reading takes only one
  // separator, the name keeps its own.
  EXPECT_EQ(bytes, "65535 " + std::string(35, 'Z') + "\r\n7    lead\r\n0 \r\n\x1A");
  for (int cycle = 1; cycle <= 3; ++cycle) {
    SCOPED_TRACE(cycle);
    const std::vector<Entry> read = ReadTable(ResultFile());
    EXPECT_EQ(read, table);
    WriteTable(read);
    EXPECT_EQ(ResultFile(), bytes);
  }
}

TEST_F(FilesTest, AMissingFileOpensAsAnEmptyOneAndIsNotCreated) {
  const FileHandle handle = OpenFile("result.dat");
  // Reading at the end of the file is no failure: it gives 0 and an empty name.
  EXPECT_EQ(ReadEntry(handle), (Entry{0, ""}));
  CloseFile(handle);
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(FilesTest, FailuresOfTheServicesThemselves) {
  // The statement runs in a child process, as it ends the program. KeepOutput is called there so
  // that the parent can check the message afterwards; the empty pattern accepts whatever the child
  // writes to stderr.
  EXPECT_EXIT(
      {
        KeepOutput();
        platform::EraseFile("nothing.dat");
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(Output(), "Erase : nothing.dat. Dos Error Code 2\n");

  // The table of open files is full.
  WriteResultFile("");
  // The 100 only has to exceed the number of files that can be open at once; if every call
  // succeeded, the child would not exit and the test would fail. The handles are used up in the
  // child, so this process keeps its own free.
  EXPECT_EXIT(
      {
        KeepOutput();
        for (int i = 0; i < 100; ++i) OpenFile("result.dat");
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(Output(), "Open : result.dat. Dos Error Code " + std::to_string(EMFILE) + "\n");
}

// A wrong handle ends with status 4, unlike the status 1 of a failed file operation. The cases are
// handles never opened, one closed twice, and a write to a file opened for reading.
TEST_F(FilesTest, AHandleThatNamesNoOpenFileOrTheWrongKindIsARunTimeError) {
  EXPECT_EXIT(ReadFileNumber(0), ::testing::ExitedWithCode(4), "run-time error");
  EXPECT_EXIT(CloseFile(9), ::testing::ExitedWithCode(4), "run-time error");
  WriteResultFile("");
  const FileHandle handle = OpenFile("result.dat");
  CloseFile(handle);
  EXPECT_EXIT(CloseFile(handle), ::testing::ExitedWithCode(4), "run-time error");
  EXPECT_EXIT(WriteFileLine(OpenFile("result.dat")), ::testing::ExitedWithCode(4),
              "run-time error");
}

TEST_F(FilesTest, EraseFileDeletesTheFile) {
  WriteResultFile("x");
  platform::EraseFile("result.dat");
  EXPECT_TRUE(FolderEntries().empty());
}

}  // namespace
