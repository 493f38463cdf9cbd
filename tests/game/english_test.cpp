// SPDX-License-Identifier: GPL-2.0-or-later
// The game's texts in English, for a player who asks for them: each where the Spanish one stands,
// and nothing else on the screen different. The program's own messages follow the locale.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/game_run.h"

namespace {

using testing_support::GameRun;
using testing_support::LoadScreenshot;
using testing_support::RunGame;
using testing_support::TextAt;

const std::vector<std::string> kEnglish = {"--lang=en"};
const std::string kIndent(9, ' ');

TEST(English, TheTitleScreensTextsStandWhereTheSpanishOnesDo) {
  const GameRun spanish = RunGame("\"1\" enter");
  const GameRun english = RunGame({"\"1\" enter", std::nullopt, kEnglish});
  ASSERT_EQ(english.textDump.size(), 25u);
  ASSERT_EQ(spanish.textDump.size(), 25u);
  const std::pair<int, std::string> rows[] = {
      {13, "-  Find TWO matching pictures to make a pair; TWO by TWO"},
      {14, "   you will uncover all the cards there are."},
      {16, "-  Press ENTER to turn a card over; move with the arrow"},
      {17, "   keys to wherever suits you best ."},
      {19, "-  Press ESCAPE to leave the game ."},
      {22, "  >>>>>>>   PLEASE ENTER THE DIFFICULTY LEVEL [0/1/2]:1 >>"},
  };
  for (const auto& [row, text] : rows) {
    EXPECT_EQ(english.textDump[row - 1], kIndent + text) << row;
    EXPECT_LE(english.textDump[row - 1].size(), spanish.textDump[row - 1].size()) << row;
  }
  // The answer is typed where it is in Spanish, and the blocks and the title are the same.
  EXPECT_EQ(english.textDump[21].substr(63, 1), "1");
  for (const int row : {7, 9, 11}) EXPECT_EQ(english.textDump[row - 1], spanish.textDump[row - 1]);
  EXPECT_EQ(english.soundLog, spanish.soundLog);
}

// The text cells written in the game's language on the graphics screen: (row, first column,
// last column).
struct Cells {
  int row, first, last;
};
bool InCells(int x, int y, const std::vector<Cells>& cells) {
  for (const Cells& c : cells) {
    if (y / 14 + 1 == c.row && x / 8 + 1 >= c.first && x / 8 + 1 <= c.last) return true;
  }
  return false;
}

// Everything but the cells of texts is pixel for pixel the Spanish screen.
void ExpectSameOutside(const platform::Raster& english, const platform::Raster& spanish,
                       const std::vector<Cells>& texts) {
  int different = 0;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (InCells(x, y, texts) || english[y * 640 + x] == spanish[y * 640 + x]) continue;
      if (different++ < 5) ADD_FAILURE() << "(" << x << ", " << y << ") differs";
    }
  }
  EXPECT_EQ(different, 0);
}

TEST(English, ThePlayScreenAndTheTableShowEnglishTextsAndTheSameFrames) {
  const std::string keys = "\"0\" enter shot:board.png right esc \"x\"";
  const std::string table = "120 ANA\r\n80 LUIS\r\n40 PEPE\r\n\x1A";
  const GameRun spanish = RunGame({keys, table, {}});
  const GameRun english = RunGame({keys, table, kEnglish});
  ASSERT_EQ(english.exitStatus, 0) << english.standardError;
  const auto board = LoadScreenshot(english.folder + "/board.png");
  const auto spanishBoard = LoadScreenshot(spanish.folder + "/board.png");
  ASSERT_TRUE(board && spanishBoard && english.screenshot && spanish.screenshot);
  EXPECT_EQ(TextAt(*board, 5, 4, 10), " POINTS: 0");
  EXPECT_EQ(TextAt(*board, 7, 4, 10), " LEVEL : 0");
  EXPECT_EQ(TextAt(*board, 7, 54, 24), "- -MOVES LEFT:   110 - -");
  const std::vector<Cells> panelTexts = {{5, 4, 12}, {7, 4, 12}, {7, 54, 68}};
  ExpectSameOutside(*board, *spanishBoard, panelTexts);

  // The table after the moves line changed: its title in English, the rest as in Spanish.
  EXPECT_EQ(english.TextAt(17, 30, 27), "          HIGH SCORES      ");
  EXPECT_EQ(english.TextAt(19, 27, 7), "120  AN");
  std::vector<Cells> texts = panelTexts;
  texts.push_back({17, 30, 56});
  ExpectSameOutside(*english.screenshot, *spanish.screenshot, texts);
  EXPECT_EQ(english.resultDat, spanish.resultDat);
  EXPECT_EQ(english.soundLog, spanish.soundLog);
}

TEST(English, TheNamePromptTakesTheSpanishOnesCells) {
  // A pair for 1 point, then the rest of the 110 moves.
  std::string keys = "\"0\" enter enter down enter ";
  for (int i = 0; i < 54; ++i) keys += "right left ";
  keys += "right shot:asked.png \"EVA\" enter \"x\"";
  for (const bool inEnglish : {false, true}) {
    const GameRun run =
        RunGame({keys, std::nullopt, inEnglish ? kEnglish : std::vector<std::string>{}});
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    const auto asked = LoadScreenshot(run.folder + "/asked.png");
    ASSERT_TRUE(asked);
    EXPECT_EQ(TextAt(*asked, 19, 27, 11), inEnglish ? "1<  NAME  >" : "1< NOMBRE >");
    EXPECT_EQ(run.resultDat, std::string("1 EVA\r\n0 \r\n0 \r\n\x1A"));
  }
}

// The program's help in the locale's language, as gettext finds it beside the program.
std::string HelpIn(const std::string& environment, int& status) {
  const std::string command = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES " + environment + " '" +
                              std::getenv("TOLIMOZA_BINARY") + "' --help 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int result = pclose(pipe);
  status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

TEST(Messages, TheHelpFollowsTheLocaleInSpanishOrEnglish) {
  ASSERT_EQ(std::system("locale -a | grep -qx es_ES.utf8"), 0)
      << "the locale es_ES.UTF-8 is missing: scripts/install-deps test makes it";
  int status = -1;
  const std::string spanish = HelpIn("LANG=es_ES.UTF-8", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(spanish.rfind("uso: tolimoza [opciones]\n", 0), 0u) << spanish;
  EXPECT_NE(spanish.find("jugar en una ventana"), std::string::npos);
  EXPECT_NE(spanish.find("los textos del juego en inglés"), std::string::npos);
  for (const std::string environment : {"LANG=C", "LANG=C.UTF-8", "LANG=en_GB.UTF-8"}) {
    const std::string english = HelpIn(environment, status);
    EXPECT_EQ(english.rfind("usage: tolimoza [options]\n", 0), 0u) << environment;
  }
  // An error of the command line too, while the game itself stays Spanish.
  const GameRun run = RunGame({"", std::nullopt, {"--bogus"}});
  EXPECT_EQ(run.standardError, "tolimoza: unknown option '--bogus' (see tolimoza --help)\n");
  const std::string command = "env -u LANGUAGE -u LC_ALL LANG=es_ES.UTF-8 '" +
                              std::string(std::getenv("TOLIMOZA_BINARY")) + "' --lang=de 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  char line[256] = {};
  ASSERT_NE(fgets(line, sizeof line, pipe), nullptr);
  pclose(pipe);
  EXPECT_STREQ(line, "tolimoza: --lang necesita en o es, no 'de' (véase tolimoza --help)\n");
}

TEST(Messages, TheSpanishLocaleLeavesTheGameAsItIs) {
  const std::string keys = "\"0\" enter right enter esc \"x\"";
  const char* lang = std::getenv("LANG");
  const std::string before = lang != nullptr ? lang : "";
  setenv("LANG", "C", 1);
  const GameRun plain = RunGame(keys);
  setenv("LANG", "es_ES.UTF-8", 1);
  const GameRun inSpain = RunGame(keys);
  if (lang != nullptr) {
    setenv("LANG", before.c_str(), 1);
  } else {
    unsetenv("LANG");
  }
  ASSERT_TRUE(plain.screenshot && inSpain.screenshot);
  EXPECT_TRUE(*plain.screenshot == *inSpain.screenshot);
  EXPECT_EQ(plain.textDump, inSpain.textDump);
  EXPECT_EQ(plain.soundLog, inSpain.soundLog);
  EXPECT_EQ(plain.resultDat, inSpain.resultDat);
}

}  // namespace
