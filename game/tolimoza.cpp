// SPDX-License-Identifier: GPL-2.0-or-later
// The main sequence of the run and the module's state.
#include "game/tolimoza.h"

#include "platform/services/checks.h"
#include "platform/services/comforts.h"
#include "platform/services/graphics.h"
#include "score/marcador.h"

namespace tolimoza {

panel::Board* board = nullptr;
std::uint16_t turnedCount = 0;
std::uint16_t pairsFound = 0;
panel::Level level = 3;
std::array<std::uint16_t, panel::kPictureCount> cardsLeft{};
bool leftAtPrompt = false;

void MainSequence() {
  leftAtPrompt = false;
  for (;;) {
    // Any answer above 2 brings the whole title screen back.
    level = 3;
    while (level > 2 && !leftAtPrompt) level = TitleScreen();
    if (leftAtPrompt) return;
    EnterGraphics();
    IntroAnimation();
    // Another game is played on a board of its own.
    if (board != nullptr) platform::Dispose(board);
    panel::NewBoard(5, board, level);
    panel::DealCards(level, board);
    marcador::DrawStatusPanel(12, 2, 11, 14);
    marcador::ShowScore(0, level);
    marcador::ShowMoves(panel::MoveAllowance(board));
    PlayGame(board);
    if (!platform::TheComforts().anotherGame || !AnotherGame()) return;
    // The title screen comes back on a blank console, as at the program's start.
    platform::RestoreTextMode();
  }
}

}  // namespace tolimoza
