// SPDX-License-Identifier: GPL-2.0-or-later
// The command line: how the platform presents the game. The game itself reads no options.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hosts/desktop/settings.h"

namespace tolimoza_main {

struct Options {
  bool headless = false;
  std::string keysFile;
  std::optional<std::string> timeOfDay;  // HH:MM:SS.hh
  std::string screenshotFile;
  std::string soundLogFile;
  std::string textDumpFile;
  std::string recordFile;
  std::string traceFile;
  // Where to play: a window, else the terminal, unless one is chosen.
  bool window = false;
  bool terminal = false;
  // How the window or the terminal looks and sounds, the comforts and the language of the
  // game's texts; what is unset here the settings file may set.
  Presentation presentation;
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program's name; on a fault, nullopt with the reason in error.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error);

// What --help prints, in the player's language.
std::string UsageText();

}  // namespace tolimoza_main
