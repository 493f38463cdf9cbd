// SPDX-License-Identifier: GPL-2.0-or-later
// The game's text as the terminal's own characters in a tmux pane of 160 x 50 and of 80 x 25:
// the status panel and the moves line on the board, the table of best scores after Escape, and a
// name typed at the prompt, all of them read back from the pane as text.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>

#include "tests/terminal/game_in_pane.h"
#include "tests/terminal/tmux_pane.h"

namespace {

using namespace terminal_testing;
using namespace std::chrono_literals;

struct Size {
  int columns;
  int rows;
};

class TextInTmux : public ::testing::TestWithParam<Size> {};

bool Holds(const CapturedScreen& screen, const std::string& text) {
  for (int row = 1; row <= screen.Rows(); ++row) {
    if (screen.Text(row, 1, 320).find(text) != std::string::npos) return true;
  }
  return false;
}

// The number after a caption on the screen, or -1.
int NumberAfter(const CapturedScreen& screen, const std::string& caption) {
  const std::regex number(caption + " +([0-9]+)");
  for (int row = 1; row <= screen.Rows(); ++row) {
    std::smatch found;
    const std::string line = screen.Text(row, 1, 320);
    if (std::regex_search(line, found, number)) return std::stoi(found[1]);
  }
  return -1;
}

int MovesLeft(const CapturedScreen& screen) {
  return NumberAfter(screen, "-MOVIMIENTOS:");
}

std::string SizeName(const ::testing::TestParamInfo<Size>& info) {
  return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
}

TEST_P(TextInTmux, ThePanelTheMovesAndTheTableReadAsText) {
  const Size size = GetParam();
  PaneRun run{{GameBinary(), "--terminal", "--mute"}};
  run.columns = size.columns;
  run.rows = size.rows;
  run.resultDat = "12 ANA\r\n7 LUIS\r\n3 EVA\r\n\x1a";
  const TmuxPane pane(run);
  ASSERT_TRUE(pane.WaitFor(TitleShown)) << pane.Folder();
  pane.SendKeys({"1", "Enter"});
  ASSERT_TRUE(pane.WaitFor([](const CapturedScreen& s) { return Holds(s, "-MOVIMIENTOS:  130"); }))
      << pane.Folder();
  const CapturedScreen board = pane.Capture();
  EXPECT_TRUE(Holds(board, "PUNTOS: 0"));
  EXPECT_TRUE(Holds(board, "NIVEL : 1"));
  EXPECT_TRUE(Holds(board, "- -MOVIMIENTOS:  130 - -"));

  pane.SendKeys({"Escape"});
  ASSERT_TRUE(pane.WaitFor([](const CapturedScreen& s) { return Holds(s, "3  EVA"); }))
      << pane.Folder();
  const CapturedScreen table = pane.Capture();
  EXPECT_TRUE(Holds(table, "PUNTUACIONES MAXIMAS"));
  EXPECT_TRUE(Holds(table, "12  ANA"));
  EXPECT_TRUE(Holds(table, "7  LUIS"));
  pane.SendKeys({"x"});
  EXPECT_EQ(pane.WaitForExit(), 0);
}

// A game with pairs found, lost once its moves are used up (or won, if the deal lets the script
// find them all): the points enter the table, and the name typed at the prompt shows in the table
// as typed.
TEST_P(TextInTmux, ANameTypedAtThePromptReadsAsText) {
  const Size size = GetParam();
  // Level 0, and every card turned in turn down the columns and back up the next.
  std::string keys = "wait:3000 \"0\" wait:300 enter wait:4000 enter";
  for (int column = 0; column < 6; ++column) {
    if (column > 0) keys += " right enter";
    for (int row = 1; row < 6; ++row) keys += column % 2 == 0 ? " down enter" : " up enter";
  }
  PaneRun run{{GameBinary(), "--terminal", "--mute", "--keys=keys.txt"}};
  run.columns = size.columns;
  run.rows = size.rows;
  run.resultDat = "0 \r\n0 \r\n0 \r\n\x1a";
  run.keyScript = keys + "\n";
  const TmuxPane pane(run);
  // Once the script has played, the game waits for the keyboard: the pane stops changing.
  std::string before;
  ASSERT_TRUE(pane.WaitFor(
      [&before, size](const CapturedScreen& s) {
        std::string now;
        for (int row = 1; row <= s.Rows(); ++row) now += s.Text(row, 1, size.columns);
        const bool still = now == before && MovesLeft(s) >= 0;
        before = now;
        if (!still) std::this_thread::sleep_for(1500ms);
        return still;
      },
      60s))
      << pane.Folder();
  // Steps left and right until no move is left, a few at a time: the type-ahead holds 15 codes.
  // At level 0 a pair is a point: with all 18 found the game is won and asks for the name.
  const bool won = NumberAfter(pane.Capture(), "PUNTOS:") == 18;
  for (int moves = MovesLeft(pane.Capture()); moves > 0 && !won;) {
    std::vector<std::string> steps;
    for (int i = 0; i < std::min(moves, 6); ++i) steps.push_back(i % 2 == 0 ? "Left" : "Right");
    pane.SendKeys(steps);
    const int expected = moves - static_cast<int>(steps.size());
    ASSERT_TRUE(pane.WaitFor([expected](const CapturedScreen& s) {
      return MovesLeft(s) == expected;
    })) << pane.Folder();
    moves = expected;
  }
  // After each table a key goes on; a won game asks twice, for the points, then for the points
  // with the moves left.
  ASSERT_TRUE(pane.WaitFor([](const CapturedScreen& s) { return Holds(s, "< NOMBRE >"); }))
      << pane.Folder();
  for (int asked = 0; asked < 2; ++asked) {
    pane.SendKeys({"E", "V", "A", "Enter"});
    ASSERT_TRUE(pane.WaitFor([](const CapturedScreen& s) {
      return Holds(s, "  EVA") && !Holds(s, "NOMBRE");
    })) << pane.Folder();
    EXPECT_TRUE(Holds(pane.Capture(), "PUNTUACIONES MAXIMAS"));
    pane.SendKeys({"x"});
    if (!won || !pane.WaitFor([](const CapturedScreen& s) { return Holds(s, "< NOMBRE >"); }, 5s)) {
      break;
    }
  }
  EXPECT_EQ(pane.WaitForExit(), 0);
  EXPECT_NE(ReadFile(pane.Folder() + "/result.dat").find(" EVA"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextInTmux, ::testing::Values(Size{160, 50}, Size{80, 25}),
                         SizeName);

}  // namespace
