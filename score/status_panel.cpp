// SPDX-License-Identifier: GPL-2.0-or-later
// The status panel: a framed black box at the upper left with the points and the level, and the
// line of the moves left to the right of the board. Every position is fixed; nothing is kept.
#include <string_view>

#include "platform/services/comforts.h"
#include "platform/services/graphics.h"
#include "score/digits.h"
#include "score/marcador.h"

using namespace platform;

namespace marcador {
namespace {

constexpr Wording kPointsCaption = {" PUNTOS: ", " POINTS: "};
constexpr Wording kLevelCaption = {" NIVEL : ", " LEVEL : "};
// Its six blanks erase the number shown before, so a count that loses a digit leaves none.
constexpr Wording kMovesCaption = {"- -MOVIMIENTOS:      - -", "- -MOVES LEFT:       - -"};

constexpr std::uint32_t kPanelBackground = 2;  // colour 0 as red 2 of 63: practically black
constexpr std::uint16_t kBlack = 0;

constexpr std::uint16_t kPointsRow = 5;
constexpr std::uint16_t kLevelRow = 7;
constexpr std::uint16_t kCaptionColumn = 4;
constexpr std::uint16_t kNumberColumn = 13;  // right after the captions
constexpr std::uint16_t kMovesRow = 7;
constexpr std::uint16_t kMovesCaptionColumn = 54;
constexpr std::uint16_t kMovesNumberColumn = 71;  // the third of the caption's six blanks

}  // namespace

void DrawStatusPanel(std::uint16_t outerColour, std::uint16_t secondColour,
                     std::uint16_t thirdColour, std::uint16_t textColour) {
  // The boxes overlap: their order decides which lines of each stay visible.
  DrawBox(20, 40, 120, 110, outerColour, false);
  DrawBox(21, 41, 128, 108, secondColour, false);
  DrawBox(22, 42, 129, 109, thirdColour, false);
  DrawBox(22, 42, 128, 108, kBlack, true);
  SetTextPosition(kPointsRow, kCaptionColumn);
  SetBackgroundColour(kPanelBackground);
  SetTextColour(textColour);
  WriteText(InGameLanguage(kPointsCaption));
  SetTextPosition(kLevelRow, kCaptionColumn);
  WriteText(InGameLanguage(kLevelCaption));
}

void ShowScore(std::uint16_t points, std::uint16_t level) {
  SetTextPosition(kPointsRow, kNumberColumn);
  WriteDigits(points);
  SetTextPosition(kLevelRow, kNumberColumn);
  WriteDigits(level);
}

void ShowMoves(std::uint16_t moves) {
  SetTextPosition(kMovesRow, kMovesCaptionColumn);
  WriteText(InGameLanguage(kMovesCaption));
  SetTextPosition(kMovesRow, kMovesNumberColumn);
  WriteDigits(moves);
}

}  // namespace marcador
