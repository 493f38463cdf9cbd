// SPDX-License-Identifier: GPL-2.0-or-later
// The questions a terminal is asked at start, and its answers read back: whether it takes kitty's
// images, how big its cells are in pixels, and its device attributes (sixel graphics among
// them). Terminals answer in order and every one answers the device attributes, asked last: that
// answer ends the wait.
#pragma once

#include <string>
#include <string_view>

#include "platform/devices/terminal/terminal_look.h"

namespace platform::terminal {

// kitty's graphics query for a 1 x 1 image, the cell size (CSI 16 t), the device attributes.
inline constexpr std::string_view kTerminalQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[c";
// How long a terminal that answers nothing holds up the start.
inline constexpr int kRepliesTimeoutMs = 250;

class ReplyReader {
 public:
  // Bytes as read; true once the device attributes have come, after every other answer.
  bool Feed(std::string_view bytes);
  const TerminalReplies& Replies() const { return replies_; }
  // What came and was no answer: keys the player typed meanwhile.
  const std::string& Typed() const { return typed_; }

 private:
  std::string pending_;
  TerminalReplies replies_;
  std::string typed_;
  bool done_ = false;
};

// Asks the terminal on standard input and output (in raw mode) and waits for its answers, at
// most kRepliesTimeoutMs; typed gets the keys that came meanwhile.
TerminalReplies AskTerminal(std::string& typed);

// bytes without the answers to kitty's query that come too late to be read as answers, which
// would otherwise begin with an Escape key.
std::string WithoutLateReplies(std::string_view bytes);

}  // namespace platform::terminal
