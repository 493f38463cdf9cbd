// SPDX-License-Identifier: GPL-2.0-or-later
// The text-mode title screen with the instructions and the difficulty prompt. It is written over
// whatever the console shows, so that a second showing covers the first.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/tolimoza.h"
#include "platform/services/clock.h"
#include "platform/services/comforts.h"
#include "platform/services/console.h"
#include "platform/services/pointer.h"
#include "sound/sonido.h"

namespace tolimoza {
namespace {

using namespace platform;

constexpr char kDarkShade = '\xB2';  // ▓ in code page 437

const std::string blockLine = std::string(3, ' ') + std::string(57, kDarkShade);
const std::string titleLine = std::string(3, ' ') + std::string(5, kDarkShade) +
                              std::string(4, ' ') + "T O L I M  -  O Z A" + std::string(5, ' ') +
                              std::string(24, kDarkShade);

constexpr std::uint16_t kTextColumn = 10;
constexpr std::uint16_t kNoBeep = 0;

struct TitleStep {
  std::uint16_t row;
  std::uint16_t colour;
  Wording text;
  std::uint16_t beepHz;   // kNoBeep for none
  std::uint16_t pauseMs;  // after the beep
  bool lineEnd;           // a WriteLine after the text
};

// clang-format off
const std::array<TitleStep, 9> kTitleSteps = {{
    { 7, 10, {blockLine, blockLine}, 100, 500, false},
    { 9, 14, {titleLine, titleLine}, 100, 700, false},
    {11, 10, {blockLine, blockLine}, 100, 700, false},
    {13,  4, {"-  Debes encontrar DOS dibujos iguales para conseguir el ",
              "-  Find TWO matching pictures to make a pair; TWO by TWO "}, kNoBeep, 0, true},
    {14,  4, {"   par, DOS a DOS  iras destapando todos los que hay.",
              "   you will uncover all the cards there are."},               kNoBeep, 0, false},
    {16,  4, {"-  Pulsa INTRO para abrir una casilla, con las teclas de ",
              "-  Press ENTER to turn a card over; move with the arrow "},  kNoBeep, 0, false},
    {17,  4, {"   direccion te moveras donde mas te convenga .",
              "   keys to wherever suits you best ."},                       kNoBeep, 0, false},
    {19,  4, {"-  Pulsa ESCAPE para salir del juego .",
              "-  Press ESCAPE to leave the game ."},                        kNoBeep, 0, false},
    // The answer goes over the two blanks after the colon, in either language.
    {22, 10, {"  >>>>>>>   INTRODUZCA EL GRADO DE DIFICULTAD [0/1/2]:  >>",
              "  >>>>>>>   PLEASE ENTER THE DIFFICULTY LEVEL [0/1/2]:  >>"}, kNoBeep, 0, false},
}};
// clang-format on

// Where the answer is typed: over the two blanks after the prompt's colon.
constexpr std::uint16_t kAnswerColumn = 64;
constexpr std::uint16_t kAnswerRow = 22;
constexpr std::uint8_t kEnter = 13;

// A click or a tap on a digit of the prompt's "[0/1/2]" types it and Enter. Each digit's target
// reaches halfway to its neighbours and a row above and below, to be found by a finger.
std::vector<PointerTarget> DigitTargets() {
  const TitleStep& prompt = kTitleSteps.back();
  const int firstDigit =
      kTextColumn + static_cast<int>(InGameLanguage(prompt.text).find("[0/1/2]")) + 1;
  std::vector<PointerTarget> targets;
  for (int digit = 0; digit < 3; ++digit) {
    const int column = firstDigit + 2 * digit;
    PointerTarget target =
        TextCellsTarget(column - 1, prompt.row - 1, column + 1, prompt.row + 1,
                        {{static_cast<std::uint8_t>('0' + digit), 0}, {kEnter, 0}});
    // From the middle of the cell before the digit to the middle of the cell after it.
    target.left += target.width / 6;
    target.width -= target.width / 3;
    targets.push_back(std::move(target));
  }
  return targets;
}

}  // namespace

std::uint16_t TitleScreen() {
  std::uint16_t colour = 0xFFFF;
  for (const TitleStep& step : kTitleSteps) {
    if (step.colour != colour) {
      colour = step.colour;
      SetConsoleColour(colour);
    }
    MoveCursor(kTextColumn, step.row);
    WriteString(InGameLanguage(step.text));
    if (step.beepHz != kNoBeep) {
      sonido::Beep(step.beepHz);
      Delay(step.pauseMs);
    }
    if (step.lineEnd) WriteLine();
  }
  MoveCursor(kAnswerColumn, kAnswerRow);
  PointAtTargets(DigitTargets());
  std::uint16_t answer = 0;
  if (TheComforts().escapeAtPrompt) {
    const std::optional<std::uint16_t> read = ReadNumberUnlessEscape();
    PointAtNothing();
    if (!read) {
      leftAtPrompt = true;
      return level;
    }
    answer = *read;
  } else {
    answer = ReadNumber();
    PointAtNothing();
  }
  level = answer;
  sonido::Beep(100);
  Delay(70);
  sonido::Beep(100);
  return answer;
}

}  // namespace tolimoza
