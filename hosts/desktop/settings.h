// SPDX-License-Identifier: GPL-2.0-or-later
// The player's settings file, $XDG_CONFIG_HOME/tolimoza/settings.conf: how the game is presented,
// remembered for every run with a window or a terminal (the menu entry's too). One "key = value"
// a line; options on the command line win over it, and a bad line is named in one warning and
// ignored, never a failure. The keys:
//   fullscreen = true|false        square-pixels = true|false     mute = true|false
//   scale = 1..9                   volume = 0..100 (50: the speaker's own level)
//   terminal-graphics = symbols|sixel|kitty   terminal-symbols = blocks|sextants
//   comfort = true|false           every comfort for today's players at once, or each of its own:
//   name-as-typed, name-once, escape-quits, another-game, bold-cursor = true|false
//   language = es|en               the game's texts (Spanish, the game's own, unless en)
// (true|false may also be written yes|no or on|off.) The window writes the file itself when the
// player changes the volume, mute or fullscreen in play, replacing only those keys' lines.
// A new setting is a field here, a line in Set's tables and its line in FillIn.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/common/comfort_choice.h"
#include "platform/services/comforts.h"

namespace tolimoza_main {

// How the window or the terminal presents the game; unset means the default.
struct Presentation {
  std::optional<bool> fullscreen;
  std::optional<int> scale;  // 1..9: a window scale x 640 pixels wide
  std::optional<bool> squarePixels;
  std::optional<bool> mute;
  std::optional<int> volume;                    // 0..100
  std::optional<std::string> terminalGraphics;  // symbols, sixel or kitty
  std::optional<std::string> terminalSymbols;   // blocks or sextants
  // What the game shows besides: each comfort of hosts::kComfortParts, in its order, and the
  // language of its texts. Only live runs take them from the file: a headless run is the same
  // wherever it runs.
  std::array<std::optional<bool>, hosts::kComfortParts.size()> comforts;
  std::optional<platform::Language> language;
};

// The comforts turned on: those set true.
platform::Comforts ComfortsOf(const Presentation& presentation);

// Sets what `to` leaves unset as `from` has it.
void FillIn(Presentation& to, const Presentation& from);

// A scale: one digit 1..9.
std::optional<int> ParseScale(std::string_view text);
// A volume: a whole number 0..100.
std::optional<int> ParseVolume(std::string_view text);

// Where the file lies: under $XDG_CONFIG_HOME when that is an absolute path, else under
// ~/.config; empty when neither names a folder.
std::string SettingsPath();

// The settings in a file's text; each bad line adds one warning ("line N: ...") and is ignored.
Presentation ParseSettings(std::string_view text, std::vector<std::string>& warnings);

// The settings in the file at path, none when there is none; its warnings go to stderr, one line
// each, naming the file.
Presentation LoadSettings(const std::string& path);

// The file's text with key set to value: the key's last line replaced by "key = value", or that
// line added at the end; every other line kept as it is.
std::string WithSetting(std::string_view text, std::string_view key, std::string_view value);

// Sets these keys in the file at path, making it and its folder when missing. The new file
// replaces the old one whole (written aside, then renamed), so that a crash never leaves half a
// file. False, with what failed in error, when it cannot be written.
bool SaveSettings(const std::string& path,
                  const std::vector<std::pair<std::string, std::string>>& settings,
                  std::string& error);

}  // namespace tolimoza_main
