// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437, the PC's character set: how its codes map to Unicode and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

char32_t Cp437ToUnicode(std::uint8_t code);
// The code that shows this character, if code page 437 holds it.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

std::string Cp437ToUtf8(std::string_view text);
// Appends one character in UTF-8 (the Basic Multilingual Plane, all that code page 437 holds).
void AppendUtf8(std::string& out, char32_t ch);
// Decodes one UTF-8 character from the front of text, removing it; nullopt for a bad sequence
// (one byte is removed then).
std::optional<char32_t> TakeUtf8(std::string_view& text);

}  // namespace platform
