// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal that the game is played in: raw mode and the alternate screen for the whole run,
// and the way back to the player's own settings from every end of it, a signal's included.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/devices/terminal/terminal_size.h"

namespace platform::terminal {

// Takes over the terminal on standard input and output: raw keys, the alternate screen, no
// cursor, no wrapping at the right edge. What the program writes to standard output and error
// meanwhile is kept and shown once the terminal is given back. False with the reason when
// standard input and output are not a terminal.
bool EnterTerminal(std::string& error);
// Gives the terminal back as it was at start; nothing when it was not taken.
void LeaveTerminal();

// Writes all of text, waiting for the terminal when it must.
void WriteTerminal(std::string_view text);
// Writes what the terminal takes of text now, without waiting: how much, or nullopt when the
// terminal has gone.
std::optional<std::size_t> WriteWhatTheTerminalTakes(std::string_view text);
// Writable when the terminal takes more.
int OutputFd();
TerminalSize CurrentTerminalSize();
// Readable when the terminal's size has changed; ResizeSeen empties it.
int ResizeFd();
void ResizeSeen();

}  // namespace platform::terminal
