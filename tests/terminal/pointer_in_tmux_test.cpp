// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's keys with Ctrl and Alt, and its mouse, in a tmux pane: Alt+X, Ctrl+Right and
// Alt+Down are the PC's other codes, which play ignores; a press of the mouse on a card walks the
// cursor there and turns it; the mouse's reports are asked for in play and stopped at the end.
#include <gtest/gtest.h>

#include <string>

#include "tests/terminal/game_in_pane.h"
#include "tests/terminal/tmux_pane.h"

namespace {

using namespace terminal_testing;

// How many cells inside card (column, row) show black: a card turned shows its face.
int BlackInCard(const CapturedScreen& screen, int column, int row) {
  int black = 0;
  for (int y = 64; y <= 82; y += 6) {
    for (int x = 204; x <= 228; x += 5) {
      black += Shows(PixelCell(screen, x + 32 * column, y + 25 * row), kBlack);
    }
  }
  return black;
}

// A press and release of the main button on a cell of the pane, from 1, as SGR reports it.
std::string Click(int column, int row) {
  const std::string at = std::to_string(column) + ";" + std::to_string(row);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

// The pane's cell over raster pixel (x, y): the picture fills kPictureColumns x kPaneRows.
int ColumnOf(int x) {
  return x * kPictureColumns / 640 + 1;
}
int RowOf(int y) {
  return y * kPaneRows / 350 + 1;
}

TEST(PointerInTmux, ModifiedKeysAreNoStepsAndAMouseClickWalksToACardAndTurnsIt) {
  const TmuxPane pane({{GameBinary(), "--terminal", "--mute"}});
  ASSERT_TRUE(pane.WaitFor(TitleShown)) << pane.Folder();
  EXPECT_EQ(pane.Format("#{mouse_standard_flag} #{mouse_sgr_flag}"), "1 1")
      << "the mouse's presses reported, in SGR's form";
  pane.SendKeys({"0", "Enter"});
  ASSERT_TRUE(pane.WaitFor(BoardDealt)) << pane.Folder();

  // Alt+X (Escape and x in one write) would end the game if it were Escape; Ctrl+Right and
  // Alt+Down would each step. Then a plain Right and Down, which do, and Enter turns the card
  // the cursor has reached.
  pane.SendKeys({"M-x", "C-Right", "M-Down", "Right", "Down", "Enter"});
  ASSERT_TRUE(pane.WaitFor([](const CapturedScreen& s) { return BlackInCard(s, 1, 1) >= 4; }))
      << pane.Folder();
  const CapturedScreen stepped = pane.Capture();
  EXPECT_FALSE(TableShown(stepped)) << "the game goes on";
  EXPECT_EQ(BlackInCard(stepped, 2, 1), 0) << "Ctrl+Right was no step";
  EXPECT_EQ(BlackInCard(stepped, 1, 2), 0) << "Alt+Down was no step";

  // A click on the card in column 3, row 3: two steps right, two down, and Enter.
  pane.SendBytes(Click(ColumnOf(200 + 3 * 32 + 16), RowOf(60 + 3 * 25 + 12)));
  ASSERT_TRUE(pane.WaitFor([](const CapturedScreen& s) { return BlackInCard(s, 3, 3) >= 4; }))
      << pane.Folder();
  const CapturedScreen clicked = pane.Capture();
  // Away from the walk's path, (2, 1) to (3, 3), the board is as it was. (At a pane's cells
  // the outline the cursor leaves on the path's right edge shows in the cards to its right.)
  for (int column = 0; column < 6; ++column) {
    for (int row = 0; row < 6; ++row) {
      const bool path = (row == 1 && column >= 1 && column <= 3) ||
                        ((column == 3 || column == 4) && row >= 1 && row <= 3);
      if (path) continue;
      EXPECT_EQ(BlackInCard(clicked, column, row), BlackInCard(stepped, column, row))
          << "card " << column << ", " << row;
    }
  }

  pane.SendKeys({"Escape"});
  ASSERT_TRUE(pane.WaitFor(TableShown)) << pane.Folder();
  // At the table a click anywhere on the picture is a key, and the game ends.
  pane.SendBytes(Click(10, 3));
  EXPECT_EQ(pane.WaitForExit(), 0);
  EXPECT_EQ(pane.Format("#{mouse_standard_flag} #{mouse_sgr_flag}"), "0 0")
      << "the mouse given back to the terminal";
  EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
}

}  // namespace
