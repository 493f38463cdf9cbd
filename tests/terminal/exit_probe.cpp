// SPDX-License-Identifier: GPL-2.0-or-later
// A program on the terminal device that ends as the game never does in valid play, so that the
// tests see the terminal given back then too. Usage: terminal_exit_probe run-time-error|abort
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/devices/terminal/open_terminal.h"
#include "platform/run/run.h"
#include "platform/services/checks.h"
#include "platform/services/console.h"
#include "platform/services/keyboard.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::string error;
  platform::terminal::TerminalDeviceOptions options;
  options.mute = true;
  const std::unique_ptr<platform::Device> device = platform::terminal::OpenTerminal(options, error);
  if (!device) return 2;
  platform::BeginRun(*device);
  platform::WriteString("PROBE");
  // The test looks at the terminal while the probe runs, then lets it end with a key.
  platform::ReadKey();
  if (std::strcmp(argv[1], "abort") == 0) std::abort();
  platform::RunTimeError("a check failed on purpose");
}
