// SPDX-License-Identifier: GPL-2.0-or-later
// A number's decimal digits on the graphics screen.
#include "score/digits.h"

#include <array>
#include <charconv>
#include <string_view>

#include "platform/services/graphics.h"

namespace marcador {

void WriteDigits(std::uint16_t number) {
  std::array<char, 7> text{};  // enough for any 16-bit number
  const auto result = std::to_chars(text.data(), text.data() + text.size(), number);
  platform::WriteText(std::string_view(text.data(), result.ptr - text.data()));
}

std::uint16_t DigitCount(std::uint16_t number) {
  std::uint16_t count = 1;
  for (; number >= 10; number /= 10) ++count;
  return count;
}

}  // namespace marcador
