// SPDX-License-Identifier: GPL-2.0-or-later
// What a terminal in raw mode sends for each key, turned into the PC's key codes: escape
// sequences for the arrows and the other named keys, control codes, and UTF-8 text as code page
// 437. Bytes may come in any pieces; a lone Escape is told from the start of a sequence by the
// time that passes without more bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/keyboard.h"

namespace platform::terminal {

// How long the bytes of one sequence may be apart: a terminal sends them in one write.
inline constexpr int kEscapeTimeoutMs = 50;

class KeyDecoder {
 public:
  // Bytes as read; the keys that they complete are appended to keys.
  void Feed(std::string_view bytes, std::vector<Key>& keys);
  // Whether bytes are held that may be the start of a sequence or of a character.
  bool Pending() const { return !pending_.empty(); }
  // No more bytes came in time: an Escape held is the Escape key, and what follows it is taken
  // as typed.
  void TimedOut(std::vector<Key>& keys);

 private:
  void Decode(bool timedOut, std::vector<Key>& keys);

  std::string pending_;
};

}  // namespace platform::terminal
