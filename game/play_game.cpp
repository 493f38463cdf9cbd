// SPDX-License-Identifier: GPL-2.0-or-later
// The turn loop: cursor steps, the Enter rule with its sliding turn-down, pairs, and the three
// endings. Between two pairs the two cards turned last stay face up; a third turns the older down.
#include <array>

#include "game/tolimoza.h"
#include "platform/services/checks.h"
#include "platform/services/clock.h"
#include "platform/services/comforts.h"
#include "platform/services/console.h"
#include "platform/services/keyboard.h"
#include "platform/services/pointer.h"
#include "score/marcador.h"
#include "sound/sonido.h"

namespace tolimoza {
namespace {

using namespace platform;

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;

struct Cell {
  std::uint16_t column = 0;
  std::uint16_t row = 0;
  bool operator==(const Cell&) const = default;
};

struct CursorStep {
  std::uint8_t scan;
  int columnChange;
  int rowChange;
  std::uint16_t beepHz;
};

// clang-format off
constexpr std::array<CursorStep, 4> kCursorSteps = {{
    {kScanRight, +1,  0, 100},
    {kScanLeft,  -1,  0, 200},
    {kScanDown,   0, +1, 150},
    {kScanUp,     0, -1, 300},
}};
// clang-format on

// The state of one game between keys.
struct Turn {
  panel::Board* board = nullptr;
  std::uint16_t movesLeft = 0;
  Cell cursor;
  std::uint8_t key = 0;
  std::uint8_t extendedKey = 0;
  Cell lastCell;   // turned by the latest Enter
  Cell olderCell;  // turned by the Enter before it
};

bool OnBoard(int column, int row) {
  return column >= 0 && column < panel::kColumns && row >= 0 && row < panel::kRows;
}

// A step against the edge, or any other extended key, does nothing and costs nothing.
void StepCursor(Turn& turn) {
  for (const CursorStep& step : kCursorSteps) {
    if (step.scan != turn.extendedKey) continue;
    const int column = turn.cursor.column + step.columnChange;
    const int row = turn.cursor.row + step.rowChange;
    if (!OnBoard(column, row)) return;
    panel::EraseCursor(turn.cursor.column, turn.cursor.row, turn.board);
    turn.cursor = {static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row)};
    sonido::Beep(step.beepHz);
    panel::DrawCursor(turn.cursor.column, turn.cursor.row, turn.board);
    turn.movesLeft = Sub16(turn.movesLeft, 1);
    marcador::ShowMoves(turn.movesLeft);
    return;
  }
}

void ScoreMatchingPair(Turn& turn) {
  const Cell& here = turn.cursor;
  const panel::PictureId picture = panel::PictureAt(here.column, here.row, turn.board);
  const bool samePicture =
      picture == panel::PictureAt(turn.lastCell.column, turn.lastCell.row, turn.board);
  if (!samePicture || At(cardsLeft, picture) == 0 || here == turn.lastCell) return;
  sonido::PlayTune(2);
  At(cardsLeft, picture) = 0;
  turnedCount = 0;
  marcador::ShowScore(panel::AddPairPoints(turn.board), level);
  pairsFound = Add16(pairsFound, 1);
}

void TurnCard(Turn& turn) {
  sonido::Beep(220);
  panel::TurnUp(turn.cursor.column, turn.cursor.row, turn.board);
  turnedCount = Add16(turnedCount, 1);
  if (turnedCount == 2) ScoreMatchingPair(turn);
  if (turnedCount == 3) {
    panel::TurnDown(turn.olderCell.column, turn.olderCell.row, turn.board);
    turnedCount = 2;
    ScoreMatchingPair(turn);
  }
  turn.olderCell = turn.lastCell;
  turn.lastCell = turn.cursor;
}

// A click or a tap on a card walks the cursor there with the arrow keys and turns it with Enter.
void PointAtBoard(const panel::Board& dealt) {
  PointAtGrid({dealt.boardLeft, dealt.boardTop, dealt.cellWidth, dealt.cellHeight, panel::kColumns,
               panel::kRows},
              0, 0);
}

// Plays the ending that holds, if any; true when the game is over.
bool PlayEndingIfOver(const Turn& turn) {
  const bool escaped = turn.key == kEscape || turn.extendedKey == kEscape;
  if (escaped || pairsFound == panel::kPictureCount || turn.movesLeft == 0) PointAtNothing();
  if (escaped) {
    sonido::PlayTune(3);
    marcador::HighScores(0);
    return true;
  }
  if (pairsFound == panel::kPictureCount) {
    sonido::PlayTune(1);
    const std::uint16_t bonusPoints = Add16(panel::BoardPoints(turn.board), turn.movesLeft);
    if (TheComforts().nameOnce) {
      // The name typed at the first table is offered at the second.
      marcador::Name typed{};
      marcador::HighScores(panel::BoardPoints(turn.board), typed);
      Delay(400);
      marcador::HighScores(bonusPoints, typed);
    } else {
      marcador::HighScores(panel::BoardPoints(turn.board));
      Delay(400);
      marcador::HighScores(bonusPoints);
    }
    return true;
  }
  if (turn.movesLeft == 0) {
    sonido::PlayTune(3);
    marcador::HighScores(panel::BoardPoints(turn.board));
    return true;
  }
  return false;
}

}  // namespace

void PlayGame(panel::Board* dealt) {
  Turn turn;
  turn.board = dealt;
  turn.movesLeft = panel::MoveAllowance(dealt);
  pairsFound = 0;
  cardsLeft.fill(2);
  turnedCount = 0;
  panel::DrawCursor(0, 0, dealt);
  PointAtBoard(Deref(dealt));
  do {
    FlushKeyboard();
    turn.key = ReadKey();
    if (turn.key == 0) {
      FlushKeyboard();
      turn.extendedKey = ReadKey();
      StepCursor(turn);
    } else if (turn.key == kEnter) {
      TurnCard(turn);
    }
  } while (!PlayEndingIfOver(turn));
}

}  // namespace tolimoza
