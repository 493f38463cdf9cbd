// The player's settings file, $XDG_CONFIG_HOME/tolimoza/settings.conf: how the game is presented,
// remembered for every run with a window or a terminal (the menu entry's too). One "key = value"
// a line; options on the command line win over it, and a bad line is named in one warning and
// ignored, never a failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolimoza_main {

// How the window or the terminal presents the game; unset means the default.
struct Presentation {
  std::optional<bool> fullscreen;
  std::optional<int> scale;  // 1..9: a window scale x 640 pixels wide
  std::optional<bool> squarePixels;
  std::optional<bool> mute;
  std::optional<std::string> terminalGraphics;  // symbols, sixel or kitty
};

// Sets what `to` leaves unset as `from` has it.
void FillIn(Presentation& to, const Presentation& from);

// A scale: one digit 1..9.
std::optional<int> ParseScale(std::string_view text);

// Where the file lies: under $XDG_CONFIG_HOME when that is an absolute path, else under
// ~/.config; empty when neither names a folder.
std::string SettingsPath();

// The settings in a file's text; each bad line adds one warning ("line N: ...") and is ignored.
Presentation ParseSettings(std::string_view text, std::vector<std::string>& warnings);

// The settings in the file at path, none when there is none; its warnings go to stderr, one line
// each, naming the file.
Presentation LoadSettings(const std::string& path);

}  // namespace tolimoza_main
