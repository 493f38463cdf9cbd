// SPDX-License-Identifier: GPL-2.0-or-later
// Whole games played headless at level 0 with the clock standing still, so that the two cards of
// every pair lie in rows 0-1, 2-3 and 4-5 of one column. Each case checks what the player sees
// and hears: the cells, the panel, the table, the sound log, "result.dat" and the exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/support/game_run.h"
#include "tests/support/winning_keys.h"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::Tone;
using testing_support::Tones;
using testing_support::WinningKeys;

// The title, the intro, the grid and the backs take this long; then the game reads its keys.
constexpr std::int64_t kGameStartMs = 2720 + 500 + 900 + 800 + 600;
const std::string kLevel0 = "\"0\" enter ";
const std::string kEmptyTable = std::string("0 \r\n0 \r\n0 \r\n") + '\x1A';

enum class Face { Down, Up };

// A face-down card is cyan at the point where the fills start; a face-up card is black there.
Face FaceOf(const GameRun& run, int column, int row) {
  const std::uint8_t colour = run.Pixel(200 + 32 * column + 3, 60 + 25 * row + 3);
  EXPECT_TRUE(colour == 3 || colour == 0) << "cell " << column << "," << row;
  return colour == 3 ? Face::Down : Face::Up;
}

std::string ShownPoints(const GameRun& run) {
  return run.TextAt(5, 13, 3);
}
std::string MovesLine(const GameRun& run) {
  return run.TextAt(7, 54, 24);
}

int PairTunes(const GameRun& run) {
  const std::vector<Tone> tones = Tones(run.soundLog);
  int count = 0;
  for (std::size_t i = 0; i + 1 < tones.size(); ++i) {
    count += tones[i].hz == 500 && tones[i].lengthMs == 50 && tones[i + 1].hz == 1000;
  }
  return count;
}

std::vector<Tone> GameTones(const GameRun& run) {
  std::vector<Tone> tones;
  for (const Tone& tone : Tones(run.soundLog)) {
    if (tone.startMs >= kGameStartMs) tones.push_back(tone);
  }
  return tones;
}

const std::vector<Tone> kLostTune = {{0, 70, 1000}, {70, 50, 500}, {120, 50, 1500}, {170, 50, 100}};

std::vector<Tone> Shifted(std::vector<Tone> tones, std::int64_t byMs) {
  for (Tone& tone : tones) tone.startMs += byMs;
  return tones;
}

// The clock's stamp of the last event in a trace, in microseconds; -1 when there is none.
std::int64_t LastStampUs(const std::string& tracePath) {
  std::ifstream trace(tracePath);
  std::string last;
  for (std::string line; std::getline(trace, line);) last = line;
  long long stampUs = -1;
  return std::sscanf(last.c_str(), "{\"t\":%lld,", &stampUs) == 1 ? stampUs : -1;
}

TEST(WholeGame, TheBoardAsTheFirstKeyIsAwaited) {
  // The script ends where the game asks for its first key.
  const GameRun run = RunGame({kLevel0, std::nullopt, {"--trace=trace.jsonl"}});
  EXPECT_EQ(run.exitStatus, 3);
  ASSERT_TRUE(run.screenshot);
  const int lineXs[] = {200, 232, 264, 296, 328, 360, 392};
  const int lineYs[] = {60, 85, 110, 135, 160, 185, 210};
  for (const int x : lineXs) {
    for (int y = 60; y <= 210; ++y) EXPECT_EQ(run.Pixel(x, y), 14) << x << "," << y;
  }
  for (const int y : lineYs) {
    for (int x = 200; x <= 392; ++x) EXPECT_EQ(run.Pixel(x, y), 14) << x << "," << y;
  }
  // Every cell cyan up to its lines; the cursor's light green rectangle just inside cell (0, 0).
  for (int column = 0; column < 6; ++column) {
    for (int row = 0; row < 6; ++row) {
      const int x0 = 200 + 32 * column;
      const int y0 = 60 + 25 * row;
      const bool cursor = column == 0 && row == 0;
      for (int y = y0 + 1; y < y0 + 25; ++y) {
        for (int x = x0 + 1; x < x0 + 32; ++x) {
          const bool frame = x == x0 + 1 || x == x0 + 31 || y == y0 + 1 || y == y0 + 24;
          EXPECT_EQ(run.Pixel(x, y), cursor && frame ? 10 : 3) << x << "," << y;
        }
      }
    }
  }
  EXPECT_NE(run.Pixel(199, 150), 14);  // the intro's rings outside the board
  // The grid's tones: five at 100 Hz 180 ms apart, five at 120 Hz 160 ms apart, then the backs.
  std::vector<Tone> grid;
  for (int k = 0; k < 5; ++k) grid.push_back({3220 + 180 * k, 150, 100});
  for (int k = 0; k < 5; ++k) grid.push_back({4120 + 160 * k, 150, 120});
  const std::vector<Tone> tones = Tones(run.soundLog);
  ASSERT_EQ(tones.size(), 15u);
  EXPECT_EQ(std::vector<Tone>(tones.begin() + 5, tones.end()), grid);
  // Nothing happens between the last back's pause and the wait for the key: the clock stands
  // where the game began to wait.
  EXPECT_EQ(LastStampUs(run.folder + "/trace.jsonl"), kGameStartMs * 1000);
}

TEST(WholeGame, WonAtLevel0ShowsBothTablesAndKeepsTheBonusScore) {
  const GameRun run = RunGame(
      WinningKeys() + "shot:first.png \"ANA\" enter \"x\" shot:second.png \"EVA\" enter \"x\"");
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  ASSERT_TRUE(run.screenshot);
  EXPECT_EQ(PairTunes(run), 18);
  EXPECT_EQ(ShownPoints(run), "18 ");
  EXPECT_EQ(MovesLine(run), "- -MOVIMIENTOS:  75  - -");
  for (int column = 0; column < 6; ++column) {
    for (int row = 0; row < 6; ++row) EXPECT_EQ(FaceOf(run, column, row), Face::Up);
  }
  // The won tune follows the last pair's tune.
  const std::vector<Tone> tones = Tones(run.soundLog);
  ASSERT_GE(tones.size(), 8u);
  const std::vector<std::uint16_t> lastPitches = {3000, 2500, 1500, 1000, 500, 2000, 3000};
  for (std::size_t i = 0; i < lastPitches.size(); ++i) {
    EXPECT_EQ(tones[tones.size() - lastPitches.size() + i].hz, lastPitches[i]);
  }
  // The first table asks for the name of the pair points, the second for the bonus; the rows
  // after the new entry are drawn once its name is in.
  const auto first = testing_support::LoadScreenshot(run.folder + "/first.png");
  const auto second = testing_support::LoadScreenshot(run.folder + "/second.png");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(testing_support::TextAt(*first, 19, 27, 12), "18< NOMBRE >");
  EXPECT_EQ(testing_support::TextAt(*first, 20, 27, 3), "   ");
  EXPECT_EQ(testing_support::TextAt(*second, 19, 27, 12), "93< NOMBRE >");
  EXPECT_EQ(testing_support::TextAt(*second, 20, 27, 3), "   ");
  // The bonus score is the one kept.
  EXPECT_EQ(run.resultDat, std::string("93 EVA\r\n0 \r\n0 \r\n") + '\x1A');
  EXPECT_EQ(run.TextAt(17, 30, 27), "      PUNTUACIONES MAXIMAS ");
  EXPECT_EQ(run.TextAt(19, 27, 16), "93  EVA         ");
}

struct SlidingCase {
  const char* name;
  std::string keys;  // after the level; the game is then left with Escape
  std::vector<std::pair<int, int>> up;
  std::vector<std::pair<int, int>> down;
  int pairs;
};

TEST(WholeGame, TheSlidingRule) {
  const SlidingCase cases[] = {
      {"three cards without a pair: the first goes down, the second and third stay up",
       "enter down down enter right enter",
       {{0, 2}, {1, 2}},
       {{0, 0}},
       0},
      {"Enter twice on one card, then its twin: a pair against a card now face down",
       "enter enter down enter",
       {{0, 1}},
       {{0, 0}},
       1},
      {"a found pair's card turned again never scores; two more Enters turn it down",
       "enter down enter up enter down enter down enter",
       {{0, 1}, {0, 2}},
       {{0, 0}},
       1},
      {"a pair found on the third card of a run: the older card is down, the pair up",
       "down down enter up up enter down enter",
       {{0, 0}, {0, 1}},
       {{0, 2}},
       1},
      {"first Enter of a game: no comparison", "enter", {{0, 0}}, {{0, 1}}, 0},
  };
  for (const SlidingCase& c : cases) {
    const GameRun run = RunGame(kLevel0 + c.keys + " esc \"x\"");
    ASSERT_EQ(run.exitStatus, 0) << c.name << ": " << run.standardError;
    ASSERT_TRUE(run.screenshot);
    for (const auto& [column, row] : c.up) EXPECT_EQ(FaceOf(run, column, row), Face::Up) << c.name;
    for (const auto& [column, row] : c.down) {
      EXPECT_EQ(FaceOf(run, column, row), Face::Down) << c.name;
    }
    EXPECT_EQ(PairTunes(run), c.pairs) << c.name;
    EXPECT_EQ(ShownPoints(run), std::to_string(c.pairs) + "  ") << c.name;
  }
}

TEST(WholeGame, EscapeEndsTheGameWithTheLostTuneAndATableOf0Points) {
  for (const std::string escape : {"esc", "ext:27"}) {
    const GameRun run = RunGame(kLevel0 + "right enter " + escape + " \"x\"");
    ASSERT_EQ(run.exitStatus, 0) << escape << ": " << run.standardError;
    const std::vector<Tone> tones = GameTones(run);
    ASSERT_EQ(tones.size(), 6u) << escape;  // the step, the turn, the lost tune
    EXPECT_EQ(std::vector<Tone>(tones.begin() + 2, tones.end()),
              Shifted(kLostTune, kGameStartMs + 300))
        << escape;
    EXPECT_EQ(run.TextAt(19, 27, 3), "0  ") << escape;
    EXPECT_EQ(run.resultDat, kEmptyTable) << escape;
  }
}

TEST(WholeGame, EscapeBeforeAnyMove) {
  const GameRun run = RunGame(kLevel0 + "esc \"x\"");
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(GameTones(run), Shifted(kLostTune, kGameStartMs));
  EXPECT_EQ(MovesLine(run), "- -MOVIMIENTOS:  110 - -");
  EXPECT_EQ(run.resultDat, kEmptyTable);
}

TEST(WholeGame, TheLastMoveEndsTheGameWithThePointsScored) {
  std::string keys = kLevel0 + "enter down enter ";  // one pair: 1 point, one move
  for (int i = 0; i < 11; ++i) keys += "right right right right right left left left left left ";
  keys.resize(keys.size() - std::string("left ").size());  // the 110th move is the last
  const GameRun run = RunGame({keys + "\"LUIS\" enter \"x\"", kEmptyTable, {}});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(MovesLine(run), "- -MOVIMIENTOS:  0   - -");
  const std::vector<Tone> tones = GameTones(run);
  ASSERT_GE(tones.size(), 4u);
  EXPECT_EQ(std::vector<Tone>(tones.end() - 4, tones.end()),
            Shifted(kLostTune, tones[tones.size() - 4].startMs));
  EXPECT_EQ(tones[tones.size() - 5].hz, 200) << "the last step to the left";
  EXPECT_EQ(run.resultDat, std::string("1 LUIS\r\n0 \r\n0 \r\n") + '\x1A');
}

TEST(WholeGame, AStepAgainstTheEdgeDoesNothing) {
  const GameRun edge = RunGame(kLevel0 + "left up esc \"x\"");
  const GameRun plain = RunGame(kLevel0 + "esc \"x\"");
  EXPECT_EQ(edge.soundLog, plain.soundLog);
  EXPECT_EQ(MovesLine(edge), "- -MOVIMIENTOS:  110 - -");
  EXPECT_TRUE(*edge.screenshot == *plain.screenshot);
}

TEST(WholeGame, KeysTypedAheadAreEachHandledWithTheirFullTone) {
  const GameRun run = RunGame(kLevel0 + "right down left esc \"x\"");
  const std::vector<Tone> tones = GameTones(run);
  ASSERT_GE(tones.size(), 3u);
  EXPECT_EQ(std::vector<Tone>(tones.begin(), tones.begin() + 3),
            (std::vector<Tone>{{kGameStartMs, 150, 100},
                               {kGameStartMs + 150, 150, 150},
                               {kGameStartMs + 300, 150, 200}}));
  EXPECT_EQ(MovesLine(run), "- -MOVIMIENTOS:  107 - -");
}

}  // namespace
