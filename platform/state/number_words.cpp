// SPDX-License-Identifier: GPL-2.0-or-later
// The number conversion of ReadNumber, also used where the table's file holds numbers.
#include "platform/state/number_words.h"

namespace platform {

std::uint16_t ConvertNumber(std::string_view word) {
  std::size_t i = 0;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
  std::uint16_t value = 0;
  for (; i < word.size() && word[i] >= '0' && word[i] <= 'F'; ++i) {
    const char ch = word[i];
    // The seven codes between "9" and "A" pass as digits worth 255.
    const std::uint16_t digit = ch <= '9' ? ch - '0' : ch >= 'A' ? ch - 'A' + 10 : 255;
    value = static_cast<std::uint16_t>(value * 10 + digit);
  }
  return value;
}

}  // namespace platform
