// SPDX-License-Identifier: GPL-2.0-or-later
// The title screen and the difficulty prompt, run as a player meets them: the text on the
// console, the tones and pauses, the answers taken and refused, and the intro's rings.
#include <gtest/gtest.h>

#include "tests/support/game_run.h"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::Tone;
using testing_support::Tones;

const std::string kIndent(9, ' ');
const std::string kShade = "▓";

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// What rows 7 to 22 show with the answer typed after the prompt's colon.
std::vector<std::pair<int, std::string>> TitleRows(const std::string& answer) {
  const std::string block = kIndent + "   " + Repeat(kShade, 57);
  return {
      {7, block},
      {9,
       kIndent + "   " + Repeat(kShade, 5) + "    T O L I M  -  O Z A     " + Repeat(kShade, 24)},
      {11, block},
      {13, kIndent + "-  Debes encontrar DOS dibujos iguales para conseguir el"},
      {14, kIndent + "   par, DOS a DOS  iras destapando todos los que hay."},
      {16, kIndent + "-  Pulsa INTRO para abrir una casilla, con las teclas de"},
      {17, kIndent + "   direccion te moveras donde mas te convenga ."},
      {19, kIndent + "-  Pulsa ESCAPE para salir del juego ."},
      {22, kIndent + "  >>>>>>>   INTRODUZCA EL GRADO DE DIFICULTAD [0/1/2]:" +
               (answer + "  ").substr(0, 2) + ">>"},
  };
}

// The title's three tones and the two after the answer, from startMs with the answer at answerMs.
std::vector<Tone> TitleTones(std::int64_t startMs, std::int64_t answerMs) {
  return {{startMs, 150, 100},
          {startMs + 650, 150, 100},
          {startMs + 1500, 150, 100},
          {answerMs, 150, 100},
          {answerMs + 220, 150, 100}};
}

std::vector<Tone> FirstTones(const GameRun& run, std::size_t count) {
  std::vector<Tone> tones = Tones(run.soundLog);
  tones.resize(std::min(count, tones.size()));
  return tones;
}

TEST(TitleScreen, ShowsItsLinesTonesAndTheAnswer) {
  const GameRun run = RunGame("\"1\" enter");
  EXPECT_EQ(run.exitStatus, 3) << run.standardError;  // the script ends where the game begins
  ASSERT_EQ(run.textDump.size(), 25u);
  for (const auto& [row, text] : TitleRows("1")) EXPECT_EQ(run.textDump[row - 1], text) << row;
  for (const int row : {1, 6, 8, 10, 12, 15, 18, 20, 21, 23, 24, 25}) {
    EXPECT_EQ(run.textDump[row - 1], "") << row;
  }
  // The prompt waits from 2350 ms on; the answer arrives at once.
  EXPECT_EQ(FirstTones(run, 5), TitleTones(0, 2350));
}

TEST(TitleScreen, AnAnswerAbove2ShowsTheWholeScreenAgain) {
  const GameRun run = RunGame("\"3\" enter \"1\" enter");
  for (const auto& [row, text] : TitleRows("1")) EXPECT_EQ(run.textDump[row - 1], text) << row;
  std::vector<Tone> expected = TitleTones(0, 2350);
  const std::vector<Tone> second = TitleTones(2720, 5070);
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(FirstTones(run, 10), expected);
}

TEST(TitleScreen, AWordLeftOnTheLineAnswersTheNextPromptWithoutWaiting) {
  // "7 1" in one line: 7 is refused, then 1 is taken from the rest of the line. The second
  // showing writes the prompt over the typed "7 1".
  const GameRun run = RunGame("\"7 1\" enter");
  for (const auto& [row, text] : TitleRows("")) EXPECT_EQ(run.textDump[row - 1], text) << row;
  EXPECT_EQ(run.textDump[22], "") << "nothing typed on the second showing";
  std::vector<Tone> expected = TitleTones(0, 2350);
  const std::vector<Tone> second = TitleTones(2720, 5070);
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(FirstTones(run, 10), expected);
}

TEST(TitleScreen, AnEmptyLineOnlyMovesTheCursorDown) {
  const GameRun run = RunGame("enter \"2\" enter");
  EXPECT_EQ(run.textDump[22], "2");                    // typed at the start of the next row
  EXPECT_EQ(FirstTones(run, 5), TitleTones(0, 2350));  // the title is not shown again
}

// The level that an answer gives, as the status panel shows it ("NIVEL :" row 7, column 13).
TEST(TitleScreen, AnswersConvertAsTheGameReadsNumbers) {
  struct Case {
    std::string keys;
    char level;
    int showings;
  };
  const Case cases[] = {
      {"\"0\" enter", '0', 1},
      {"\"2\" enter", '2', 1},
      {"\"a\" enter", '0', 1},
      {"\"zeta\" enter", '0', 1},
      {"\"G\" enter", '0', 1},
      {"\"+\" enter", '0', 1},
      {"\"-2\" enter", '2', 1},
      {"\"65538\" enter", '2', 1},
      {"\"  1  \" enter", '1', 1},
      {"\"A\" enter \"1\" enter", '1', 2},
      {"\"F\" enter \"0\" enter", '0', 2},
      {"\"10\" enter \"2\" enter", '2', 2},
      {"\"2 1\" enter", '2', 1},
  };
  for (const Case& c : cases) {
    const GameRun run = RunGame(c.keys);
    EXPECT_EQ(run.TextAt(7, 4, 10), " NIVEL : " + std::string(1, c.level)) << c.keys;
    const std::vector<Tone> tones = Tones(run.soundLog);
    const auto titleTones = std::count_if(tones.begin(), tones.end(), [](const Tone& tone) {
      return tone.hz == 100 && tone.lengthMs == 150;
    });
    // Each showing has five 100 Hz beeps; the grid adds five more.
    EXPECT_EQ(titleTones, 5 * c.showings + 5) << c.keys;
  }
}

TEST(Intro, RingsInTheirColoursStayOutsideTheBoard) {
  const GameRun run = RunGame("\"0\" enter");
  // Along the ray to the left of the centre (250, 150) every radius shows its ring's colour;
  // only the low four bits of 100 + r div 79 count.
  for (int r = 51; r <= 250; ++r) {
    EXPECT_EQ(run.Pixel(250 - r, 150), (100 + r / 79) & 15) << "radius " << r;
  }
  // To the right of the board the dark grey rings, and light blue ones in the far corner.
  for (int r = 316; r <= 389; ++r) EXPECT_EQ(run.Pixel(250 + r, 150), 8) << "radius " << r;
  int lightBlue = 0;
  for (int y = 300; y < 350; ++y) {
    for (int x = 600; x < 640; ++x) lightBlue += run.Pixel(x, y) == 9;
  }
  EXPECT_GT(lightBlue, 100);
}

}  // namespace
