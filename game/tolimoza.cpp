// SPDX-License-Identifier: GPL-2.0-or-later
// The main sequence of the run and the module's state.
#include "game/tolimoza.h"

#include "score/marcador.h"

namespace tolimoza {

panel::Board* board = nullptr;
std::uint16_t turnedCount = 0;
std::uint16_t pairsFound = 0;
panel::Level level = 3;
std::array<std::uint16_t, panel::kPictureCount> cardsLeft{};

void MainSequence() {
  // Any answer above 2 brings the whole title screen back.
  level = 3;
  while (level > 2) level = TitleScreen();
  EnterGraphics();
  IntroAnimation();
  panel::NewBoard(5, board, level);
  panel::DealCards(level, board);
  marcador::DrawStatusPanel(12, 2, 11, 14);
  marcador::ShowScore(0, level);
  marcador::ShowMoves(panel::MoveAllowance(board));
  PlayGame(board);
}

}  // namespace tolimoza
