// SPDX-License-Identifier: GPL-2.0-or-later
// The text console (80 x 25 cells, positions counted from 1) and the line input that reads
// numbers and names from the keyboard with echo.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Cursor to (column, row); 0 counts as 1, larger values as 80 or 25.
void MoveCursor(std::uint16_t column, std::uint16_t row);
// Colour 0..15 of the text written next; the background stays black.
void SetConsoleColour(std::uint16_t colour);
// Writes the text up to its NUL at the cursor, which moves on.
void WriteString(std::string_view text);
// Cursor to column 1 of the next row; at the bottom the console scrolls up.
void WriteLine();

// The next word of the input line, converted to a number; reads a new line while none is left.
std::uint16_t ReadNumber();
// As ReadNumber, but Escape while a line is typed gives nothing.
std::optional<std::uint16_t> ReadNumberUnlessEscape();
// Reads a line of at most size characters (and never more than 80) with echo, then WriteLine.
// The text ends with a NUL when it is shorter than size.
void ReadLine(char* buffer, std::uint16_t size);
// ReadLine offering the text that buffer holds, echoed as if just typed: Enter keeps it,
// Backspace takes off its last character, and a character typed first replaces it.
void ReadLineOffered(char* buffer, std::uint16_t size);
// Drops the words of the input line that ReadNumber has not taken; typed-ahead keys stay.
void FlushKeyboard();

}  // namespace platform
