// A program on the terminal backend that ends as the game never does in valid play, so that the
// tests see the terminal given back then too. Usage: terminal_exit_probe run-time-error|abort
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/devices/terminal/terminal_backend.h"
#include "platform/run/run.h"
#include "platform/services/checks.h"
#include "platform/services/console.h"
#include "platform/services/keyboard.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::uint32_t startTimeOfDay = 0;
  std::string error;
  platform::terminal::TerminalRunOptions options;
  options.mute = true;
  const std::unique_ptr<platform::Backend> backend =
      platform::terminal::OpenTerminalBackend(options, startTimeOfDay, error);
  if (!backend) return 2;
  platform::UseBackend(backend.get());
  platform::WriteString("PROBE");
  // The test looks at the terminal while the probe runs, then lets it end with a key.
  platform::ReadKey();
  if (std::strcmp(argv[1], "abort") == 0) std::abort();
  platform::RunTimeError("a check failed on purpose");
}
