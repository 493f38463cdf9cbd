// SPDX-License-Identifier: GPL-2.0-or-later
// The question after the last table, for a player who asked to be offered another game: yes
// starts again from the title screen, no ends the program.
#include "game/tolimoza.h"
#include "platform/services/comforts.h"
#include "platform/services/graphics.h"
#include "platform/services/keyboard.h"
#include "platform/services/pointer.h"

namespace tolimoza {
namespace {

using namespace platform;

// Centred under the table's frame, with the table's title above it.
constexpr std::uint16_t kQuestionRow = 23;
constexpr std::uint16_t kQuestionColumn = 36;
constexpr std::uint16_t kQuestionColour = 14;              // yellow, as the status panel's texts
constexpr Wording kQuestion = {"\xA8Otra partida? (S/N)",  // ¿ in code page 437
                               "Another game? (Y/N)"};
constexpr Wording kYes = {"Ss", "Yy"};
constexpr std::string_view kNo = "Nn";
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;

bool IsOneOf(std::uint8_t key, std::string_view keys) {
  return key != 0 && keys.find(static_cast<char>(key)) != std::string_view::npos;
}

}  // namespace

bool AnotherGame() {
  SetTextPosition(kQuestionRow, kQuestionColumn);
  SetTextColour(kQuestionColour);
  WriteText(InGameLanguage(kQuestion));
  // A click or a tap anywhere, or a gamepad's button, is Enter: yes.
  PointAnywhereForAKey();
  for (;;) {
    const std::uint8_t key = ReadKey();
    if (key == 0) {
      ReadKey();  // an extended key's scan code: no answer
      continue;
    }
    const bool yes = key == kEnter || IsOneOf(key, InGameLanguage(kYes));
    if (yes || key == kEscape || IsOneOf(key, kNo)) {
      PointAtNothing();
      return yes;
    }
  }
}

}  // namespace tolimoza
