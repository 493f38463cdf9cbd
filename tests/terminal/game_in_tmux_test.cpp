// SPDX-License-Identifier: GPL-2.0-or-later
// A whole game in a tmux pane as a player sees it: the title screen as text at its rows and
// columns, the board's grid and cards in their colours, a card turned, Escape and the table of
// best scores, and the terminal's settings as they were once the program has ended.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/terminal/game_in_pane.h"
#include "tests/terminal/tmux_pane.h"

namespace {

using namespace terminal_testing;

int Characters(const std::string& utf8) {
  return static_cast<int>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

void ExpectTitleScreen(const CapturedScreen& title) {
  struct Line {
    int row;
    std::string text;  // from column 10
    CellColour colour;
  };
  const std::string blockLine = "   " + Repeated("▓", 57);
  const Line lines[] = {
      {7, blockLine, kLightGreen},
      {9, "   ▓▓▓▓▓    T O L I M  -  O Z A     " + Repeated("▓", 24), kYellow},
      {11, blockLine, kLightGreen},
      {13, "-  Debes encontrar DOS dibujos iguales para conseguir el ", kRed},
      {14, "   par, DOS a DOS  iras destapando todos los que hay.", kRed},
      {16, "-  Pulsa INTRO para abrir una casilla, con las teclas de ", kRed},
      {17, "   direccion te moveras donde mas te convenga .", kRed},
      {19, "-  Pulsa ESCAPE para salir del juego .", kRed},
      {22, "  >>>>>>>   INTRODUZCA EL GRADO DE DIFICULTAD [0/1/2]:  >>", kLightGreen},
  };
  for (const Line& line : lines) {
    EXPECT_EQ(title.Text(line.row, 10, Characters(line.text)), line.text) << "row " << line.row;
    EXPECT_EQ(title.Text(line.row, 1, 9), std::string(9, ' ')) << "row " << line.row;
    EXPECT_EQ(title.At(line.row, 13).foreground, line.colour) << "row " << line.row;
    EXPECT_EQ(title.At(line.row, 13).background, kBlack) << "row " << line.row;
  }
}

// How many cells along the top edge of card (column, row) show the cursor's light green.
int CursorOnTopEdge(const CapturedScreen& screen, int column, int row) {
  int green = 0;
  for (int x = 202 + 32 * column; x <= 230 + 32 * column; x += 4) {
    green += Shows(PixelCell(screen, x, 61 + 25 * row), kLightGreen);
  }
  return green;
}

// How many cells inside card (0, 0), x 201..231 by y 61..84, show black.
int BlackInFirstCard(const CapturedScreen& screen) {
  int black = 0;
  for (int y = 64; y <= 82; y += 6) {
    for (int x = 204; x <= 228; x += 5) black += Shows(PixelCell(screen, x, y), kBlack);
  }
  return black;
}

TEST(GameInTmux, APlayerSeesTheWholeGame) {
  const TmuxPane pane({{GameBinary(), "--terminal"}});
  ASSERT_TRUE(pane.WaitFor(TitleShown)) << pane.Folder();
  ExpectTitleScreen(pane.Capture());
  // The terminal's cursor stands where the answer is typed.
  EXPECT_EQ(pane.Format("#{cursor_flag} #{cursor_x} #{cursor_y}"), "1 63 21");

  pane.SendKeys({"0"});
  ASSERT_TRUE(pane.WaitFor([](const CapturedScreen& s) { return s.At(22, 64).ch == U'0'; }));
  pane.SendKeys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(BoardDealt)) << pane.Folder();
  const CapturedScreen board = pane.Capture();
  EXPECT_EQ(pane.Format("#{cursor_flag}"), "0") << "no cursor over the pictures";
  // The grid's vertical line at x = 232 in yellow, the card backs either side of it cyan.
  for (const int y : {72, 122, 197}) {
    EXPECT_TRUE(Shows(PixelCell(board, 232, y), kYellow)) << "grid at y " << y;
    EXPECT_EQ(Shown(PixelCell(board, 248, y)), kCyan) << "back at y " << y;
  }
  // The horizontal line at y = 110 across the board.
  for (const int x : {216, 280, 376}) {
    EXPECT_TRUE(Shows(PixelCell(board, x, 110), kYellow)) << "grid at x " << x;
  }
  EXPECT_EQ(BlackInFirstCard(board), 0);

  pane.SendKeys({"Enter"});
  ASSERT_TRUE(pane.WaitFor([](const CapturedScreen& s) { return BlackInFirstCard(s) >= 4; }))
      << "the first card is turned: its face is black around the picture";
  EXPECT_EQ(Shown(PixelCell(pane.Capture(), 248, 72)), kCyan) << "the next one is not";

  // The arrows, as the terminal sends them, move the cursor.
  pane.SendKeys({"Right"});
  pane.SendKeys({"Down"});
  ASSERT_TRUE(pane.WaitFor([](const CapturedScreen& s) { return CursorOnTopEdge(s, 1, 1) >= 4; }))
      << pane.Folder();
  EXPECT_EQ(CursorOnTopEdge(pane.Capture(), 1, 0), 0) << "the cursor passed on";

  pane.SendKeys({"Escape"});
  ASSERT_TRUE(pane.WaitFor(TableShown)) << pane.Folder();
  const CapturedScreen table = pane.Capture();
  // "PUNTUACIONES MAXIMAS" as text in light blue, on the terminal row under y 231, about
  // under x 280.
  const int titleRow = 231 * kPaneRows / 350 + 1;
  const std::string line = table.Text(titleRow, 1, kPaneColumns);
  const std::size_t title = line.find("PUNTUACIONES MAXIMAS");
  ASSERT_NE(title, std::string::npos);
  const int titleColumn = Characters(line.substr(0, title)) + 1;
  EXPECT_NEAR(titleColumn, 280 * kPictureColumns / 640 + 1, 5);
  EXPECT_EQ(table.At(titleRow, titleColumn).foreground, kLightBlue);

  pane.SendKeys({"x"});
  EXPECT_EQ(pane.WaitForExit(), 0);
  EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
  EXPECT_FALSE(pane.SettingsBefore().empty());
  EXPECT_EQ(pane.Format("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_EQ(ReadFile(pane.Folder() + "/result.dat"), "0 \r\n0 \r\n0 \r\n\x1a");
}

TEST(GameInTmux, TruecolourWhereTheTerminalHasIt) {
  const TmuxPane pane({{GameBinary(), "--terminal", "--mute"}, {"COLORTERM=truecolor"}});
  ASSERT_TRUE(pane.WaitFor(TitleShown));
  // Text stays in the 16 colours.
  EXPECT_EQ(pane.Capture().At(9, 13).foreground, kYellow);
  pane.SendKeys({"1", "Enter"});
  ASSERT_TRUE(pane.WaitFor(
      [](const CapturedScreen& s) { return Shows(PixelCell(s, 376, 197), Rgb(0x00AAAA)); }));
  const CapturedScreen board = pane.Capture();
  EXPECT_TRUE(Shows(PixelCell(board, 232, 122), Rgb(0xFFFF55)));
  EXPECT_EQ(board.CountColour(kCyan), 0) << "no pens among the pictures";
  pane.SendKeys({"C-c"});
  EXPECT_EQ(pane.WaitForExit(), 130);
  EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
}

TEST(GameInTmux, DrawnAgainAtTheTerminalsNewSize) {
  const TmuxPane pane({{GameBinary(), "--terminal", "--mute"}});
  ASSERT_TRUE(pane.WaitFor(TitleShown));
  pane.SendKeys({"2", "Enter"});
  ASSERT_TRUE(pane.WaitFor(BoardDealt));
  // 100 x 30 holds a frame of 80 x 30.
  pane.Resize(100, 30);
  ASSERT_TRUE(pane.WaitFor([](const CapturedScreen& s) {
    return s.Rows() == 30 && Shows(PixelCell(s, 376, 197, 80, 30), kCyan) &&
           Shows(PixelCell(s, 232, 122, 80, 30), kYellow);
  })) << pane.Folder();
  const CapturedScreen resized = pane.Capture();
  for (int row = 1; row <= 30; ++row) {
    EXPECT_EQ(resized.Text(row, 81, 20), std::string(20, ' ')) << "row " << row;
  }
  pane.SendKeys({"C-c"});
  EXPECT_EQ(pane.WaitForExit(), 130);
}

#ifndef TOLIMOZA_WINDOW
// ALSA's whole configuration: one default device; the variable that makes a program read it.
std::string AlsaConfig(const std::string& path, const std::string& device) {
  std::ofstream(path) << "pcm.!default { " << device << " }\n";
  return "ALSA_CONFIG_PATH=" + path;
}
#endif

TEST(GameInTmux, SoundOnTheSoundDeviceElseSilenceAfterANotice) {
  struct Case {
    std::string driver;
    bool notice;  // "no sound" on the player's screen
  };
#ifdef TOLIMOZA_WINDOW
  // SDL's dummy device plays in time without a sound card; a driver that is not there fails.
  const Case cases[] = {{"SDL_AUDIODRIVER=dummy", false}, {"SDL_AUDIODRIVER=none-such", true}};
#else
  // Without the window the sound is ALSA's: its null device plays in time without a sound card,
  // a card that is not there fails.
  const std::string folder = ::testing::TempDir();
  const Case cases[] = {{AlsaConfig(folder + "/alsa-null.conf", "type null"), false},
                        {AlsaConfig(folder + "/alsa-none.conf", "type hw card 99"), true}};
#endif
  for (const Case& c : cases) {
    const TmuxPane pane({{GameBinary(), "--terminal"}, {c.driver}});
    ASSERT_TRUE(pane.WaitFor(TitleShown)) << c.driver;
    pane.SendKeys({"C-c"});
    EXPECT_EQ(pane.WaitForExit(), 130) << c.driver;
    EXPECT_EQ(pane.CaptureText().find("tolimoza: no sound") != std::string::npos, c.notice)
        << c.driver;
  }
}

// The player's settings file, read by a live run: the game's texts in English, and Escape at
// the difficulty prompt ending the program before anything is written.
TEST(GameInTmux, TheSettingsFileGivesTheEnglishTextsAndTheComforts) {
  std::string config = testing::TempDir() + "tolimoza-config-XXXXXX";
  ASSERT_NE(mkdtemp(config.data()), nullptr);
  std::filesystem::create_directories(config + "/tolimoza");
  std::ofstream(config + "/tolimoza/settings.conf") << "language = en\nescape-quits = yes\n";
  const std::string table = "7 ANA\r\n0 \r\n0 \r\n\x1a";
  const TmuxPane pane(
      {{GameBinary(), "--terminal", "--mute"}, {"XDG_CONFIG_HOME=" + config}, 160, 50, table});
  const std::string prompt = "  >>>>>>>   PLEASE ENTER THE DIFFICULTY LEVEL [0/1/2]:  >>";
  ASSERT_TRUE(pane.WaitFor([&](const CapturedScreen& s) { return s.Text(22, 10, 58) == prompt; }))
      << pane.Folder();
  const CapturedScreen title = pane.Capture();
  EXPECT_EQ(title.Text(13, 10, 57), "-  Find TWO matching pictures to make a pair; TWO by TWO ");
  EXPECT_EQ(title.At(13, 13).foreground, kRed);
  pane.SendKeys({"Escape"});
  EXPECT_EQ(pane.WaitForExit(), 0);
  EXPECT_EQ(ReadFile(pane.Folder() + "/result.dat"), table);
  // The command line wins: --lang=es and only the bold cursor, so Escape does nothing there.
  const TmuxPane spanish(
      {{GameBinary(), "--terminal", "--mute", "--lang=es", "--comfort=bold-cursor"},
       {"XDG_CONFIG_HOME=" + config}});
  ASSERT_TRUE(spanish.WaitFor(TitleShown)) << spanish.Folder();
  spanish.SendKeys({"Escape"});
  EXPECT_EQ(spanish.WaitForExit(std::chrono::seconds(1)), std::nullopt) << "Escape did not end it";
  spanish.SendKeys({"1"});  // long enough after Escape not to be read as Alt+1
  ASSERT_TRUE(spanish.WaitFor([](const CapturedScreen& s) { return s.At(22, 64).ch == U'1'; }))
      << "still at the prompt";
  spanish.SendKeys({"C-c"});
  EXPECT_EQ(spanish.WaitForExit(), 130);
}

}  // namespace
