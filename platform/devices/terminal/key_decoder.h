// SPDX-License-Identifier: GPL-2.0-or-later
// What a terminal in raw mode sends for each key, turned into the PC's key codes: escape
// sequences for the arrows and the other named keys (with Shift, Ctrl or Alt as the PC gave
// them), Alt with a key as Escape and that key in one write, control codes, UTF-8 text as code
// page 437, and the clicks of its mouse (SGR reports). Bytes may come in any pieces; a lone
// Escape is told from the start of a sequence by the time that passes without more bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/keyboard.h"

namespace platform::terminal {

// How long the bytes of one sequence may be apart: a terminal sends them in one write.
inline constexpr int kEscapeTimeoutMs = 50;

// A press of the mouse's main button on a cell of the terminal (counted from 1); it came after
// the first keysBefore keys of the list that Feed appends to.
struct CellClick {
  int column = 1;
  int row = 1;
  std::size_t keysBefore = 0;
};

class KeyDecoder {
 public:
  // Bytes as read; the keys that they complete are appended to keys, the clicks to clicks.
  void Feed(std::string_view bytes, std::vector<Key>& keys,
            std::vector<CellClick>* clicks = nullptr);
  // Whether bytes are held that may be the start of a sequence or of a character.
  bool Pending() const { return !pending_.empty(); }
  // No more bytes came in time: an Escape held is the Escape key, and what follows it is taken
  // as typed.
  void TimedOut(std::vector<Key>& keys);

 private:
  void Decode(bool timedOut, std::vector<Key>& keys, std::vector<CellClick>* clicks);

  std::string pending_;
};

}  // namespace platform::terminal
