// SPDX-License-Identifier: GPL-2.0-or-later
// The comforts a player may ask for, played headless as a player meets them: the name shown as
// it is typed and typed once for both tables of a won game, Escape at the difficulty prompt,
// another game in the same run, and the bold cursor. Games at level 0 with the clock standing
// still during the deal, so that the two cards of every pair lie one above the other.
#include <gtest/gtest.h>

#include "tests/support/game_run.h"
#include "tests/support/winning_keys.h"

namespace {

using testing_support::GameRun;
using testing_support::LoadScreenshot;
using testing_support::RunGame;
using testing_support::RunSetup;
using testing_support::TextAt;
using testing_support::WinningKeys;

const std::string kLevel0 = "\"0\" enter ";
const std::string kEndMark = "\x1A";
const std::vector<std::string> kComfort = {"--comfort"};

std::string Screenshot(const GameRun& run, const std::string& name, int row, int column,
                       int length) {
  const auto picture = LoadScreenshot(run.folder + "/" + name);
  if (!picture) return "no screenshot " + name;
  return TextAt(*picture, row, column, length);
}

TEST(Comforts, TheNameShowsOnTheEntrysRowAsItIsTyped) {
  const std::string keys = WinningKeys() +
                           "shot:asked.png \"E\" \"V\" shot:half.png \"X\" backspace "
                           "shot:taken_back.png \"A\" enter shot:first_table.png \"x\" "
                           "enter \"x\" \"n\"";
  const GameRun run = RunGame({keys, std::nullopt, kComfort});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  // The prompt stands where the name will go, two blanks after the points.
  EXPECT_EQ(Screenshot(run, "asked.png", 19, 27, 16), "18  < NOMBRE >  ");
  // It goes with the first character; the rows below wait for the name, as without the comfort.
  EXPECT_EQ(Screenshot(run, "half.png", 19, 27, 16), "18  EV          ");
  EXPECT_EQ(Screenshot(run, "half.png", 20, 27, 3), "   ");
  EXPECT_EQ(Screenshot(run, "taken_back.png", 19, 27, 16), "18  EV          ");
  EXPECT_EQ(Screenshot(run, "first_table.png", 19, 27, 16), "18  EVA         ");
  EXPECT_EQ(Screenshot(run, "first_table.png", 20, 27, 3), "0  ");
  // In the table's light blue.
  const auto half = LoadScreenshot(run.folder + "/half.png");
  ASSERT_TRUE(half);
  int lit = 0;
  for (int y = 18 * 14; y < 19 * 14; ++y) {
    for (int x = 30 * 8; x < 32 * 8; ++x) {
      const std::uint8_t colour = (*half)[y * 640 + x];
      EXPECT_TRUE(colour == 0 || colour == 9) << x << "," << y;
      lit += colour == 9;
    }
  }
  EXPECT_GT(lit, 20);
  EXPECT_EQ(run.resultDat, "93 EVA\r\n0 \r\n0 \r\n" + kEndMark);
}

TEST(Comforts, AWonGameOffersTheFirstNameAtTheSecondTable) {
  // 18 points take the second entry's place, 93 the first's.
  const std::string table = "50 LUIS\r\n10 PEPE\r\n0 \r\n" + kEndMark;
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string atSecondTable;
    std::string shownAtSecondTable;  // row 19 from column 27, as the name is offered
    std::string resultDat;
  };
  const Case cases[] = {
      {"Enter keeps it", kComfort, "enter", "93  EVA         ",
       "93 EVA\r\n18 EVA\r\n0 \r\n" + kEndMark},
      {"typing replaces it", kComfort, "\"ANA\" enter", "93  EVA         ",
       "93 ANA\r\n18 EVA\r\n0 \r\n" + kEndMark},
      {"Backspace edits it", kComfort, "backspace \"I\" enter", "93  EVA         ",
       "93 EVI\r\n18 EVA\r\n0 \r\n" + kEndMark},
      {"typed once, unseen as the game types it",
       {"--comfort=name-once"},
       "enter",
       "93< NOMBRE >    ",
       "93 EVA\r\n18 EVA\r\n0 \r\n" + kEndMark},
      {"without the comfort, the second table asks again",
       {},
       "\"EVA2\" enter",
       "93< NOMBRE >    ",
       "93 EVA2\r\n18 EVA\r\n0 \r\n" + kEndMark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string keys =
        WinningKeys() + "\"EVA\" enter \"x\" shot:second.png " + c.atSecondTable + " \"x\" \"n\"";
    // Without another game offered, the script's last key is left over.
    const GameRun run = RunGame({keys, table, c.arguments});
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(Screenshot(run, "second.png", 19, 27, 16), c.shownAtSecondTable);
    EXPECT_EQ(run.resultDat, c.resultDat);
  }
}

TEST(Comforts, EscapeAtTheDifficultyPromptEndsTheProgramAndWritesNothing) {
  const std::string table = "50 LUIS\r\n10 PEPE\r\n0 \r\n" + kEndMark;
  for (const std::vector<std::string>& arguments :
       {kComfort, std::vector<std::string>{"--comfort=escape-quits"}}) {
    for (const std::string keys : {"esc", "\"1\" esc", "\"7\" enter esc"}) {
      SCOPED_TRACE(arguments[0] + " " + keys);
      const GameRun run = RunGame({keys, table, arguments});
      EXPECT_EQ(run.exitStatus, 0) << run.standardError;
      EXPECT_EQ(run.resultDat, table);
      ASSERT_EQ(run.textDump.size(), 25u);
      EXPECT_EQ(run.textDump[21].substr(0, 12), std::string(9, ' ') + "  >");
      EXPECT_EQ(run.soundLog.size(), keys == "\"7\" enter esc" ? 16u : 6u)
          << "the title's three tones (twice after a 7 refused), no tones after the answer";
    }
  }
  // Without the comfort Escape does nothing there: the game goes on waiting.
  const GameRun run = RunGame({"esc", table, {}});
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_EQ(run.resultDat, table);
}

TEST(Comforts, AnotherGameStartsFromTheTitleScreenAndIsSavedToo) {
  // The first game is left with Escape; the second is won and its name typed once.
  const std::string won = WinningKeys();
  ASSERT_EQ(won.rfind(kLevel0, 0), 0u);
  const std::string keys = kLevel0 + "esc \"x\" shot:question.png \"q\" \"s\" shot:title.png " +
                           kLevel0 + "shot:board.png " + won.substr(kLevel0.size()) +
                           "\"ANA\" enter \"x\" enter \"x\" shot:again.png \"n\"";
  const GameRun run = RunGame({keys, std::nullopt, kComfort});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(Screenshot(run, "question.png", 23, 36, 20), "\xA8Otra partida? (S/N)");
  // The title screen again, whole, on a blank console.
  EXPECT_EQ(Screenshot(run, "title.png", 22, 12, 10), ">>>>>>>   ");
  EXPECT_EQ(Screenshot(run, "title.png", 23, 1, 10), "          ");
  EXPECT_EQ(Screenshot(run, "title.png", 22, 64, 2), "  ") << "the first answer is gone";
  EXPECT_EQ(Screenshot(run, "title.png", 13, 10, 18), "-  Debes encontrar");
  // A new board: every card face down again, the moves in full.
  EXPECT_EQ(Screenshot(run, "board.png", 7, 54, 24), "- -MOVIMIENTOS:  110 - -");
  EXPECT_EQ(Screenshot(run, "board.png", 5, 13, 2), "0 ");
  const auto board = LoadScreenshot(run.folder + "/board.png");
  ASSERT_TRUE(board);
  for (int column = 0; column < 6; ++column) {
    for (int row = 0; row < 6; ++row) {
      EXPECT_EQ((*board)[(60 + 25 * row + 3) * 640 + 200 + 32 * column + 3], 3);
    }
  }
  EXPECT_EQ(Screenshot(run, "again.png", 23, 36, 20), "\xA8Otra partida? (S/N)");
  EXPECT_EQ(run.resultDat, "93 ANA\r\n0 \r\n0 \r\n" + kEndMark);
  // The console shows the second title screen with its answer.
  ASSERT_EQ(run.textDump.size(), 25u);
  EXPECT_EQ(run.textDump[21].substr(9 + 54, 1), "0");
}

TEST(Comforts, TheAnswersToAnotherGame) {
  struct Case {
    std::string answer;
    bool again;
  };
  const Case cases[] = {{"\"s\"", true},          {"\"S\"", true},  {"enter", true},
                        {"\"n\"", false},         {"\"N\"", false}, {"esc", false},
                        {"\"y\" up \"n\"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const GameRun run = RunGame({kLevel0 + "esc \"x\" " + c.answer, std::nullopt, kComfort});
    // Another game waits at the title screen's prompt when the script runs out.
    EXPECT_EQ(run.exitStatus, c.again ? 3 : 0) << run.standardError;
    ASSERT_TRUE(run.screenshot);
    if (c.again) {
      EXPECT_EQ(run.TextAt(22, 12, 7), ">>>>>>>");
    } else {
      EXPECT_EQ(run.TextAt(23, 36, 20), "\xA8Otra partida? (S/N)");
    }
  }
  // In English the question is another one, and Y answers it.
  const GameRun english = RunGame(
      {kLevel0 + "esc \"x\" \"s\" shot:asked.png \"y\"", std::nullopt, {"--comfort", "--lang=en"}});
  EXPECT_EQ(english.exitStatus, 3) << english.standardError;
  EXPECT_EQ(Screenshot(english, "asked.png", 23, 36, 19), "Another game? (Y/N)");
}

}  // namespace
