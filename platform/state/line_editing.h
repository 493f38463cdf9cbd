// SPDX-License-Identifier: GPL-2.0-or-later
// Typing a line: the keys up to Enter, with the editing keys of the PC's line input, shown by an
// echo that the console and the graphics screen each do their own way.
#pragma once

#include <cstdint>

namespace platform {

class LineEcho {
 public:
  virtual ~LineEcho() = default;
  virtual void Add(char ch) = 0;
  virtual void EraseLast() = 0;
  // While the line is typed, the run loop shows its cursor where the next character goes.
  virtual void ShowCursor(bool shown) = 0;
};

// How the typing of a line ended.
enum class LineEnd { Enter, Escape };

// Reads keys into buffer up to Enter (or Escape, when escapeEnds), keeping at most limit
// characters. The first offered characters of buffer stand as if just typed, except that a
// character typed before any other change replaces them. Gives how many it kept.
std::uint16_t EditLine(char* buffer, std::uint16_t limit, std::uint16_t offered, LineEcho& echo,
                       bool escapeEnds, LineEnd& end);

}  // namespace platform
