// SPDX-License-Identifier: GPL-2.0-or-later
// How the module shows a number: its decimal digits with no sign, no leading zeros and no
// padding, written at the graphics text cursor.
#pragma once

#include <cstdint>

namespace marcador {

void WriteDigits(std::uint16_t number);
// How many cells WriteDigits fills for the number.
std::uint16_t DigitCount(std::uint16_t number);

}  // namespace marcador
