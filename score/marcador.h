// SPDX-License-Identifier: GPL-2.0-or-later
// Module marcador: what the player is told of the score. The status panel with the points, the
// level and the moves left, and the table of the three best scores kept in "result.dat".
// The module keeps no state: the table lives in the file.
#pragma once

#include <array>
#include <cstdint>

namespace marcador {

// The framed black box at the upper left with the captions for the points and the level, in
// textColour, which stays set for ShowScore and ShowMoves.
void DrawStatusPanel(std::uint16_t outerColour, std::uint16_t secondColour,
                     std::uint16_t thirdColour, std::uint16_t textColour);
// The points and the level in the box.
void ShowScore(std::uint16_t points, std::uint16_t level);
// The line of the moves left, to the right of the board.
void ShowMoves(std::uint16_t moves);

// Shows the table from "result.dat"; points that beat an entry take its place with a name the
// player types. Writes the table back and waits for a key.
void HighScores(std::uint16_t points);

// A name as the table keeps it: up to 35 characters, ending at the first NUL.
using Name = std::array<char, 35>;
// HighScores offering name, unless it is empty, for the points to keep with Enter; name then
// holds the name typed, if one was asked for. A won game's two tables share it this way when the
// player asked to type the name once.
void HighScores(std::uint16_t points, Name& name);

}  // namespace marcador
