// SPDX-License-Identifier: GPL-2.0-or-later
// Parsing the command line: every option is --name or --name=value.
#include "hosts/desktop/options.h"

#include <string_view>

#include "platform/devices/terminal/open_terminal.h"
#include "platform/run_tools/keyscript.h"

namespace tolimoza_main {

const char* const kUsage =
    "usage: tolimoza [options]\n"
    "  (none)                      play in a window when a display is available, else in\n"
    "                              the terminal\n"
    "  --window                    play in a window\n"
    "  --terminal                  play in the terminal, even with a display\n"
    "  --terminal-graphics=MODE    the terminal's pictures: symbols, sixel or kitty (default:\n"
    "                              the best the terminal says it can show)\n"
    "  --terminal-symbols=SET      the symbols' shapes: blocks or sextants (default: sextants\n"
    "                              where the terminal is known to draw them)\n"
    "  --headless                  no window and no sound device; virtual clock; needs --keys\n"
    "  --keys=FILE                 take keystrokes from a key script instead of the keyboard\n"
    "  --time-of-day=HH:MM:SS.hh   the clock's time of day at start (headless: 00:00:00.00)\n"
    "  --screenshot=FILE.png       at exit, write the screen as it last looked\n"
    "  --sound-log=FILE            write every change of the speaker\n"
    "  --text-dump=FILE            at exit, write the text console as 25 lines of UTF-8\n"
    "  --record=FILE               write what is typed as a key script that replays the game\n"
    "  --trace=FILE                write timing events for the benchmarks, as JSON lines\n"
    "  --fullscreen                start in fullscreen (Alt+Enter or F11 toggles it)\n"
    "  --scale=N                   a window N x 640 pixels wide, if it fits the desktop\n"
    "  --square-pixels             show the 640 x 350 raster 1 : 1, not in a 4 : 3 frame\n"
    "  --mute                      start without sound (in a window F8 toggles it, F9 and F10\n"
    "                              make it softer and louder)\n"
    "  --help  --version\n";

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error) {
  Options options;
  Presentation& presentation = options.presentation;
  std::string terminalGraphics;
  std::string terminalSymbols;
  const struct {
    std::string_view name;
    std::string* value;
  } valued[] = {
      {"--keys", &options.keysFile},          {"--screenshot", &options.screenshotFile},
      {"--sound-log", &options.soundLogFile}, {"--text-dump", &options.textDumpFile},
      {"--record", &options.recordFile},      {"--terminal-graphics", &terminalGraphics},
      {"--trace", &options.traceFile},        {"--terminal-symbols", &terminalSymbols},
  };
  const struct {
    std::string_view name;
    bool* flag;
  } flags[] = {
      {"--headless", &options.headless}, {"--window", &options.window},
      {"--terminal", &options.terminal}, {"--help", &options.help},
      {"--version", &options.version},
  };
  const struct {
    std::string_view name;
    std::optional<bool>* flag;
  } switches[] = {
      {"--fullscreen", &presentation.fullscreen},
      {"--square-pixels", &presentation.squarePixels},
      {"--mute", &presentation.mute},
  };
  for (const std::string& argument : arguments) {
    const std::size_t equals = argument.find('=');
    const std::string_view name = std::string_view(argument).substr(0, equals);
    const bool hasValue = equals != std::string::npos;
    const std::string value = hasValue ? argument.substr(equals + 1) : std::string();
    bool known = false;
    for (const auto& option : valued) {
      if (name != option.name) continue;
      if (value.empty()) {
        error = "option " + std::string(name) + " needs a value (" + std::string(name) + "=...)";
        return std::nullopt;
      }
      *option.value = value;
      known = true;
    }
    const auto flag = [&](std::string_view flagName) {
      if (name != flagName) return false;
      if (hasValue) error = "option " + std::string(name) + " takes no value";
      known = true;
      return !hasValue;
    };
    for (const auto& option : flags) {
      if (flag(option.name)) *option.flag = true;
    }
    for (const auto& option : switches) {
      if (flag(option.name)) *option.flag = true;
    }
    if (!error.empty()) return std::nullopt;
    if (name == "--time-of-day") {
      if (!platform::ParseTimeOfDay(value)) {
        error = "--time-of-day needs HH:MM:SS.hh, not '" + value + "'";
        return std::nullopt;
      }
      options.timeOfDay = value;
      known = true;
    }
    if (name == "--scale") {
      presentation.scale = ParseScale(value);
      if (!presentation.scale) {
        error = "--scale needs a whole number 1..9, not '" + value + "'";
        return std::nullopt;
      }
      known = true;
    }
    if (!known) {
      error = "unknown option '" + argument + "'";
      return std::nullopt;
    }
  }
  if (options.headless + options.window + options.terminal > 1) {
    error = "choose one of --headless, --window and --terminal";
    return std::nullopt;
  }
  if (!terminalGraphics.empty()) {
    if (!platform::terminal::ParseGraphicsMode(terminalGraphics)) {
      error = "--terminal-graphics needs symbols, sixel or kitty, not '" + terminalGraphics + "'";
      return std::nullopt;
    }
    presentation.terminalGraphics = terminalGraphics;
  }
  if (!terminalSymbols.empty()) {
    if (!platform::terminal::ParseSymbolSet(terminalSymbols)) {
      error = "--terminal-symbols needs blocks or sextants, not '" + terminalSymbols + "'";
      return std::nullopt;
    }
    presentation.terminalSymbols = terminalSymbols;
  }
  if (options.headless && options.keysFile.empty() && !options.help && !options.version) {
    error = "--headless needs --keys=FILE: there is no keyboard without a window";
    return std::nullopt;
  }
  return options;
}

}  // namespace tolimoza_main
