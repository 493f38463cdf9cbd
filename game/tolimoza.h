// SPDX-License-Identifier: GPL-2.0-or-later
// Module tolimoza: the program's one straight sequence, from the title screen through the intro
// and the set-up of the board to the turn loop, and the state the turn loop keeps.
#pragma once

#include <array>
#include <cstdint>

#include "board/panel.h"

namespace tolimoza {

// The one Board of the run: set by NewBoard, kept to the end, never freed.
extern panel::Board* board;
// Cards turned with Enter since the game began or since the last pair was found: 0..3.
extern std::uint16_t turnedCount;
// Pairs found in this game: 0..18.
extern std::uint16_t pairsFound;
// The level read on the title screen; 3 before the first prompt.
extern panel::Level level;
// For each picture: 2 while its pair is still to be found, 0 once it is found.
extern std::array<std::uint16_t, panel::kPictureCount> cardsLeft;

// Set when the player, who asked for it, leaves with Escape at the difficulty prompt.
extern bool leftAtPrompt;

// The whole run: title screen, graphics, intro, board, status panel and one game (another, for
// a player who asked to be offered one and says yes).
void MainSequence();
// Shows the title and instructions and reads the answer to the difficulty prompt.
std::uint16_t TitleScreen();
void EnterGraphics();
// 500 concentric rings that stay on screen as the background.
void IntroAnimation();
// Plays one game on the dealt board, up to the high-score table of its ending.
void PlayGame(panel::Board* dealt);
// After the last table: "¿Otra partida? (S/N)" on the graphics screen; true for another game.
bool AnotherGame();

}  // namespace tolimoza
