// SPDX-License-Identifier: GPL-2.0-or-later
// The table of best scores end to end: where new points are placed and what the file holds
// afterwards, what the screen shows while the name is typed and after, names in code page 437,
// and the tables that survive many cycles, a missing file and a huge one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/run_tools/png.h"
#include "score/marcador.h"
#include "tests/score/score_file_test.h"
#include "tests/score/text_cells.h"

namespace {

using marcador::HighScores;
using score_testing::CellsShow;

constexpr int kLightBlue = 9;
constexpr std::string_view kTable = "120 ANA\r\n80 LUIS\r\n40 PEPE\r\n\x1A";
constexpr std::string_view kEmptyTable = "0 \r\n0 \r\n0 \r\n\x1A";

class HighScoresTest : public score_testing::ScoreFileTest {};

TEST_F(HighScoresTest, PlacesThePointsInTheFirstEntryTheyBeat) {
  struct Case {
    const char* what;
    std::string_view before;
    std::uint16_t points;
    const char* keys;
    std::string_view after;
  };
  const std::string longName(40, 'N');  // typed; the first 35 are kept
  const std::string keysOfLongName = "\"" + longName + "\" enter key:32";
  const std::string tableOfLongName =
      "120 ANA\r\n100 " + longName.substr(0, 35) + "\r\n40 PEPE\r\n\x1A";
  const Case cases[] = {
      {"LUIS dropped, nothing shifted", kTable, 100, "\"EVA\" enter key:32",
       "120 ANA\r\n100 EVA\r\n40 PEPE\r\n\x1A"},
      {"equal points do not displace", kTable, 80, "\"EVA\" enter key:32",
       "120 ANA\r\n80 LUIS\r\n80 EVA\r\n\x1A"},
      {"equal to the lowest: not placed", kTable, 40, "key:32", kTable},
      {"0 never places", kTable, 0, "key:32", kTable},
      {"0 never places, empty table", "", 0, "key:32", kEmptyTable},
      {"above all: the first entry only", kTable, 500, "\"TOP\" enter key:32",
       "500 TOP\r\n80 LUIS\r\n40 PEPE\r\n\x1A"},
      {"empty file with 54", "", 54, "\"EVA\" enter key:32", "54 EVA\r\n0 \r\n0 \r\n\x1A"},
      {"file order, not the lowest entry", "10 A\r\n90 B\r\n5 C\r\n\x1A", 50, "\"X\" enter key:32",
       "50 X\r\n90 B\r\n5 C\r\n\x1A"},
      {"empty name", kTable, 100, "enter key:32", "120 ANA\r\n100 \r\n40 PEPE\r\n\x1A"},
      {"name edited with backspace", kTable, 100, "\"EVX\" backspace \"A\" enter key:32",
       "120 ANA\r\n100 EVA\r\n40 PEPE\r\n\x1A"},
      {"35 characters kept of 40", kTable, 100, keysOfLongName.c_str(), tableOfLongName},
      {"TAB separator written back as a blank", "120\tANA\r\n80\tLUIS\r\n40\tPEPE\r\n\x1A", 0,
       "key:32", kTable},
      {"short file filled in", "120 ANA\r\n", 0, "key:32", "120 ANA\r\n0 \r\n0 \r\n\x1A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteResultFile(c.before);
    TypeKeys(c.keys);
    HighScores(c.points);
    EXPECT_EQ(ResultFile(), c.after);
    EXPECT_EQ(FolderEntries(), TableAndLock());
  }
}

TEST_F(HighScoresTest, ScreenWhileTheNameIsTypedAndAfter) {
  platform::DrawBox(150, 200, 639, 349, 6, true);  // the intro's rings, under the table
  WriteResultFile(kTable);
  const std::string shot = "prompt.png";  // in the game's folder
  TypeKeys("shot:" + shot + " \"EVA\" enter key:32");
  HighScores(100);

  // At the first key of the name: the rows after the placement are not drawn yet.
  platform::Raster prompt{};
  platform::Palette palette{};
  std::string error;
  ASSERT_TRUE(platform::ReadPng(shot, prompt, palette, error)) << error;
  EXPECT_TRUE(CellsShow(prompt, 17, 30, "      PUNTUACIONES MAXIMAS ", kLightBlue));
  EXPECT_TRUE(CellsShow(prompt, 19, 27, "120  ANA", kLightBlue));
  EXPECT_TRUE(CellsShow(prompt, 20, 27, "100< NOMBRE >", kLightBlue));
  EXPECT_TRUE(CellsShow(prompt, 21, 27, std::string(30, ' '), kLightBlue));

  // After it, the name on its own row in place of the prompt, and the row after it.
  EXPECT_TRUE(CellsShow(18, 27, std::string(40, ' '), kLightBlue));
  EXPECT_TRUE(CellsShow(19, 27, "120  ANA ", kLightBlue));
  EXPECT_TRUE(CellsShow(20, 27, "100  EVA      ", kLightBlue));
  EXPECT_TRUE(CellsShow(21, 27, "40  PEPE ", kLightBlue));

  // The black rectangle, and the magenta frame drawn over it.
  for (int x = 200; x <= 600; x += 50) EXPECT_EQ(Pixel(x, 219), 0) << x;
  EXPECT_EQ(Pixel(201, 300), 0);
  EXPECT_EQ(Pixel(199, 219), 6);
  EXPECT_EQ(Pixel(201, 301), 6);
  EXPECT_EQ(Pixel(603, 250), 6);
  for (int x : {202, 400, 602}) {
    EXPECT_EQ(Pixel(x, 220), 5) << x;
    EXPECT_EQ(Pixel(x, 302), 5) << x;
  }
  for (int y : {220, 260, 302}) {
    EXPECT_EQ(Pixel(202, y), 5) << y;
    EXPECT_EQ(Pixel(602, y), 5) << y;
  }
}

TEST_F(HighScoresTest, EmptyTableShowsZerosAndTheNewName) {
  WriteResultFile("");
  TypeKeys("\"EVA\" enter key:32");
  HighScores(54);
  EXPECT_TRUE(CellsShow(19, 27, "54  EVA     ", kLightBlue));
  EXPECT_TRUE(CellsShow(20, 27, "0   ", kLightBlue));
  EXPECT_TRUE(CellsShow(21, 27, "0   ", kLightBlue));
}

TEST_F(HighScoresTest, LongNamesLeaveNothingOfThePrompt) {
  WriteResultFile(kTable);
  const std::string name(35, 'W');
  TypeKeys("\"" + name + "\" enter key:32");
  HighScores(65535);
  EXPECT_TRUE(CellsShow(19, 27, "65535  " + name + " ", kLightBlue));
}

TEST_F(HighScoresTest, NameWithEnyeIsOneCodePageByteOnScreenAndInTheFile) {
  WriteResultFile(kTable);
  TypeKeys("\"Muñoz\" enter key:32");
  HighScores(100);
  EXPECT_EQ(ResultFile(), "120 ANA\r\n100 Mu\xA4oz\r\n40 PEPE\r\n\x1A");
  EXPECT_TRUE(CellsShow(20, 27, "100  Mu\xA4oz", kLightBlue));
  // And it reads back as it was written.
  TypeKeys("key:32");
  HighScores(0);
  EXPECT_TRUE(CellsShow(20, 27, "100  Mu\xA4oz", kLightBlue));
}

TEST_F(HighScoresTest, TwoCallsInOneRunEachSeeWhatTheOneBeforeWrote) {
  WriteResultFile(kTable);
  TypeKeys("\"EVA\" enter key:32");
  HighScores(100);
  TypeKeys("\"LUZ\" enter key:32");
  HighScores(130);
  EXPECT_EQ(ResultFile(), "130 LUZ\r\n100 EVA\r\n40 PEPE\r\n\x1A");
  EXPECT_TRUE(CellsShow(20, 27, "100  EVA", kLightBlue));
}

TEST_F(HighScoresTest, LeadingBlanksOfANameSurviveEveryCycle) {
  WriteResultFile(kTable);
  TypeKeys("\"  EVA\" enter key:32");
  HighScores(100);
  const std::string written = "120 ANA\r\n100   EVA\r\n40 PEPE\r\n\x1A";
  EXPECT_EQ(ResultFile(), written);
  for (int cycle = 1; cycle <= 3; ++cycle) {
    SCOPED_TRACE(cycle);
    TypeKeys("key:32");
    HighScores(0);
    EXPECT_EQ(ResultFile(), written);
    EXPECT_TRUE(CellsShow(20, 27, "100    EVA", kLightBlue));
  }
}

TEST_F(HighScoresTest, MissingFileReadsAsAnEmptyTableAndIsCreatedAsAnOrdinaryFile) {
  const mode_t previousMask = umask(027);
  TypeKeys("\"EVA\" enter key:32");
  HighScores(54);
  umask(previousMask);
  EXPECT_EQ(ResultFile(), "54 EVA\r\n0 \r\n0 \r\n\x1A");
  EXPECT_EQ(FolderEntries(), TableAndLock());
  struct stat info {};
  ASSERT_EQ(stat("result.dat", &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(HighScoresTest, WhatLiesPastTheThreeEntriesIsNeverRead) {
  // Three entries, then a terabyte of a hole: reading it through would not end in a test's time.
  WriteResultFile("120 ANA\r\n80 LUIS\r\n40 PEPE\r\n");
  const int fd = open("result.dat", O_WRONLY);
  ASSERT_GE(fd, 0);
  const bool grown = ftruncate(fd, off_t{1} << 40) == 0;
  close(fd);
  if (!grown) GTEST_SKIP() << "this file system holds no terabyte file";
  TypeKeys("key:32");
  HighScores(0);
  EXPECT_EQ(ResultFile(), kTable);
}

}  // namespace
