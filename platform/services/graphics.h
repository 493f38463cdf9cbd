// SPDX-License-Identifier: GPL-2.0-or-later
// Graphics display services: a 640 x 350 raster in 16 colours, with shapes, fills and text in
// 8 x 14 character cells. Only the low four bits of a colour number count; everything is clipped.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

// Enters graphics mode: every pixel colour 0, the standard palette, text at (1, 1) in colour 15.
void SetGraphicsMode();

// A line with both end points.
void DrawLine(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
              std::uint16_t colour);
// Outline and filled ellipse about (x, y) with both radii r.
void DrawCircle(std::uint16_t x, std::uint16_t y, std::uint16_t r, std::uint16_t colour);
void FillCircle(std::uint16_t x, std::uint16_t y, std::uint16_t r, std::uint16_t colour);
// Filled ellipse with radius r across and r * 73 / 100 up and down: round on the PC's screen.
void FillRoundDisc(std::uint16_t x, std::uint16_t y, std::uint16_t r, std::uint16_t colour);
// A one-pixel rectangle with these corners; with filled, its inside too.
void DrawBox(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
             std::uint16_t colour, bool filled);
// Paints the 4-connected area around (x, y) that borderColour encloses; nothing when (x, y)
// itself has borderColour.
void FloodFill(std::uint16_t x, std::uint16_t y, std::uint16_t fillColour,
               std::uint16_t borderColour);

// Text on the graphics screen. Each setter returns the previous setting; SetTextPosition gives
// it as (row - 1) * 256 + (column - 1).
std::uint16_t SetTextPosition(std::uint16_t row, std::uint16_t column);
std::uint16_t SetTextColour(std::uint16_t colour);
// How colour 0 looks: red + 256 * green + 65536 * blue, each 0..63.
std::uint32_t SetBackgroundColour(std::uint32_t rgb);
// Writes the characters up to the first NUL or the end, each filling its cell.
void WriteText(std::string_view text);

// A line typed on the graphics screen: it shows from the text position in the text colour as it
// is typed, with a blinking cursor where the next character goes, over size cells whose former
// content goes with the first change. With offered, the text that buffer holds shows at once and
// is offered as ReadLineOffered offers it. The text ends with a NUL when it is shorter than size.
void ReadGraphicsLine(char* buffer, std::uint16_t size, bool offered);

// The colour number of a pixel; 0 outside the screen.
std::uint16_t GetPixel(std::uint16_t x, std::uint16_t y);
// Leaves graphics for the text console as the program found it at start: blank, white text,
// the cursor at (1, 1).
void RestoreTextMode();

}  // namespace platform
