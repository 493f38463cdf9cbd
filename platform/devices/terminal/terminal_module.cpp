// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal device's entry in its module: the program finds it by name once it has loaded the
// module, for a run that plays in a terminal.
#include <string>

#include "platform/devices/terminal/open_terminal.h"

extern "C" [[gnu::visibility("default")]] platform::Device* tolimoza_open_terminal(
    const platform::terminal::TerminalDeviceOptions& options, std::string& error) {
  return platform::terminal::OpenTerminal(options, error).release();
}
