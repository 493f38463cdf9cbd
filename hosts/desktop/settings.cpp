// Reading the settings file: "key = value" lines, "#" comments, blank lines.
#include "hosts/desktop/settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/devices/terminal/open_terminal.h"

namespace tolimoza_main {
namespace {

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::optional<bool> ParseSwitch(std::string_view text) {
  if (text == "true" || text == "yes" || text == "on") return true;
  if (text == "false" || text == "no" || text == "off") return false;
  return std::nullopt;
}

enum class Outcome { Set, BadValue, UnknownKey };

// Sets one setting from its value's text; on a bad value, what the setting takes in need.
Outcome Set(Presentation& settings, std::string_view key, std::string_view value,
            std::string& need) {
  const struct {
    std::string_view key;
    std::optional<bool> Presentation::*field;
  } switches[] = {
      {"fullscreen", &Presentation::fullscreen},
      {"square-pixels", &Presentation::squarePixels},
      {"mute", &Presentation::mute},
  };
  for (const auto& entry : switches) {
    if (key != entry.key) continue;
    need = "true or false";
    const std::optional<bool> on = ParseSwitch(value);
    if (!on) return Outcome::BadValue;
    settings.*entry.field = on;
    return Outcome::Set;
  }
  if (key == "scale") {
    need = "a whole number 1..9";
    const std::optional<int> scale = ParseScale(value);
    if (!scale) return Outcome::BadValue;
    settings.scale = scale;
    return Outcome::Set;
  }
  if (key == "terminal-graphics") {
    need = "symbols, sixel or kitty";
    if (!platform::terminal::ParseGraphicsMode(value)) return Outcome::BadValue;
    settings.terminalGraphics = std::string(value);
    return Outcome::Set;
  }
  return Outcome::UnknownKey;
}

}  // namespace

void FillIn(Presentation& to, const Presentation& from) {
  if (!to.fullscreen) to.fullscreen = from.fullscreen;
  if (!to.scale) to.scale = from.scale;
  if (!to.squarePixels) to.squarePixels = from.squarePixels;
  if (!to.mute) to.mute = from.mute;
  if (!to.terminalGraphics) to.terminalGraphics = from.terminalGraphics;
}

std::optional<int> ParseScale(std::string_view text) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '9') return std::nullopt;
  return text[0] - '0';
}

std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    folder = std::string(home) + "/.config";
  } else {
    return {};
  }
  return folder + "/tolimoza/settings.conf";
}

Presentation ParseSettings(std::string_view text, std::vector<std::string>& warnings) {
  Presentation settings;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      warnings.push_back(where + "'" + std::string(line) + "' is not key = value");
      continue;
    }
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    std::string need;
    switch (Set(settings, key, value, need)) {
      case Outcome::Set:
        break;
      case Outcome::BadValue:
        warnings.push_back(where + std::string(key) + " needs " + need + ", not '" +
                           std::string(value) + "'");
        break;
      case Outcome::UnknownKey:
        warnings.push_back(where + "unknown setting '" + std::string(key) + "'");
        break;
    }
  }
  return settings;
}

Presentation LoadSettings(const std::string& path) {
  if (path.empty()) return {};
  std::error_code failure;
  const std::filesystem::file_status status = std::filesystem::status(path, failure);
  if (status.type() == std::filesystem::file_type::not_found) return {};
  std::ifstream in(path, std::ios::binary);
  if (!std::filesystem::is_regular_file(status) || !in) {
    std::fprintf(stderr, "tolimoza: cannot read the settings file %s (ignored)\n", path.c_str());
    return {};
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> warnings;
  const Presentation settings = ParseSettings(text, warnings);
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "tolimoza: settings file %s, %s (ignored)\n", path.c_str(),
                 warning.c_str());
  }
  return settings;
}

}  // namespace tolimoza_main
