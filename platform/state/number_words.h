// SPDX-License-Identifier: GPL-2.0-or-later
// How the game turns a word into a number: ReadNumber's conversion, also used for the numbers in
// the table's file.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// One sign skipped, then "0".."F" with 255 for the seven codes between "9" and "A", modulo 65536;
// anything else ends the number.
std::uint16_t ConvertNumber(std::string_view word);

}  // namespace platform
