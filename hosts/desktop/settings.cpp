// SPDX-License-Identifier: GPL-2.0-or-later
// Reading and writing the settings file: "key = value" lines, "#" comments, blank lines.
#include "hosts/desktop/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/devices/terminal/open_terminal.h"

namespace tolimoza_main {
namespace {

// Turns settings text into a Presentation and puts single changes back into that text. Loading
// takes the path to ParseSettings, which cuts the text into lines and hands each key and value to
// Set; faults come back as warnings, which LoadSettings prints. Saving reads the current text,
// passes it through WithSetting once for each key, then swaps in a complete new file. Both
// directions cut comments and keys alike, so a save replaces the line a load would obey. FillIn
// and ComfortsOf then merge sources and settle what is still unset.
std::string_view Trim(std::string_view text) {
  // The carriage return counts as blank, so a file with CRLF line ends parses the same.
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

// The file's lines, each without its line end; the last one without an end too.
std::vector<std::string_view> Lines(std::string_view text) {
  // The views point into the caller's text, which must outlive them. "a\n\nb" gives "a", "" and
  // "b"; a final line end adds no empty line after it.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    lines.push_back(text.substr(0, end));
    // Without a line end, end is already the size, so end + 1 must be held back to it.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

// The key a line sets, empty for a comment, a blank line or a line without "=".
std::string_view KeyOf(std::string_view line) {
  // The comment goes first, so "# volume = 30" has no key, while "volume = 30 # low" still gives
  // "volume".
  line = Trim(line.substr(0, line.find('#')));
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  return Trim(line.substr(0, equals));
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = write(fd, text.data(), text.size());
    // A signal before anything was written is no failure; the same bytes are tried again.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    // write may take only part of the text; the loop goes on with the rest.
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

enum class Outcome { Set, BadValue, UnknownKey };

// Sets one setting from its value's text; on a bad value, what the setting takes in need.
Outcome Set(Presentation& settings, std::string_view key, std::string_view value,
            std::string& need) {
  // Pointers to members let one loop serve every plain switch; a new one needs only its row here.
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
    // Set before the value is parsed, since the caller's warning quotes it when the parse fails.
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
  if (key == "volume") {
    need = "a whole number 0..100";
    const std::optional<int> volume = ParseVolume(value);
    if (!volume) return Outcome::BadValue;
    settings.volume = volume;
    return Outcome::Set;
  }
  const auto comfort = [&](std::size_t part) {
    need = "true or false";
    const std::optional<bool> on = ParseSwitch(value);
    if (!on) return false;
    settings.comforts.at(part) = on;
    return true;
  };
  // Sets every part at this point in the file, so order matters: a part's own line overrides it
  // only when it comes later. A bad value fails at the first part, before anything is changed.
  if (key == "comfort") {
    for (std::size_t part = 0; part < settings.comforts.size(); ++part) {
      if (!comfort(part)) return Outcome::BadValue;
    }
    return Outcome::Set;
  }
  for (std::size_t part = 0; part < hosts::kComfortParts.size(); ++part) {
    if (key != hosts::kComfortParts[part].name) continue;
    return comfort(part) ? Outcome::Set : Outcome::BadValue;
  }
  if (key == "language") {
    need = "es or en";
    settings.language = hosts::ParseLanguage(value);
    return settings.language ? Outcome::Set : Outcome::BadValue;
  }
  if (key == "terminal-graphics") {
    need = "symbols, sixel or kitty";
    // Parsed only to check it; the text itself is what is stored.
    if (!platform::terminal::ParseGraphicsMode(value)) return Outcome::BadValue;
    settings.terminalGraphics = std::string(value);
    return Outcome::Set;
  }
  if (key == "terminal-symbols") {
    need = "blocks or sextants";
    if (!platform::terminal::ParseSymbolSet(value)) return Outcome::BadValue;
    settings.terminalSymbols = std::string(value);
    return Outcome::Set;
  }
  return Outcome::UnknownKey;
}

}  // namespace

void FillIn(Presentation& to, const Presentation& from) {
  // Tests whether a value is present, not whether it is true: an explicit false in to stays false.
  // With several sources, the one filled in first wins.
  if (!to.fullscreen) to.fullscreen = from.fullscreen;
  if (!to.scale) to.scale = from.scale;
  if (!to.squarePixels) to.squarePixels = from.squarePixels;
  if (!to.mute) to.mute = from.mute;
  if (!to.volume) to.volume = from.volume;
  if (!to.terminalGraphics) to.terminalGraphics = from.terminalGraphics;
  if (!to.terminalSymbols) to.terminalSymbols = from.terminalSymbols;
  for (std::size_t part = 0; part < to.comforts.size(); ++part) {
    if (!to.comforts.at(part)) to.comforts.at(part) = from.comforts.at(part);
  }
  if (!to.language) to.language = from.language;
}

platform::Comforts ComfortsOf(const Presentation& presentation) {
  platform::Comforts comforts;
  for (std::size_t part = 0; part < hosts::kComfortParts.size(); ++part) {
    // A comfort nobody set counts as off.
    comforts.*hosts::kComfortParts[part].on = presentation.comforts.at(part).value_or(false);
  }
  return comforts;
}

std::optional<int> ParseScale(std::string_view text) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '9') return std::nullopt;
  return text[0] - '0';
}

std::optional<int> ParseVolume(std::string_view text) {
  // Three digits at most keep the sum within 999, so it cannot overflow. "007" gives 7; "101"
  // passes here and is refused by the range check below.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int volume = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    volume = volume * 10 + (digit - '0');
  }
  if (volume > 100) return std::nullopt;
  return volume;
}

std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  // Testing the first character also turns away an empty variable, which then falls through to
  // HOME.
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
  for (std::string_view line : Lines(text)) {
    // Counted before blank and comment lines are skipped, so warnings carry the line number an
    // editor shows.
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
    // Only the first "=" divides the line; later ones belong to the value.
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
  // The error_code form reports trouble through the returned type instead of throwing.
  const std::filesystem::file_status status = std::filesystem::status(path, failure);
  // Having no file yet is normal and gets no warning.
  if (status.type() == std::filesystem::file_type::not_found) return {};
  std::ifstream in(path, std::ios::binary);
  // The type is tested too, because a directory may open as a stream without an error.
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

std::string WithSetting(std::string_view text, std::string_view key, std::string_view value) {
  std::vector<std::string_view> lines = Lines(text);
  const std::string line = std::string(key) + " = " + std::string(value);
  std::size_t at = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // No break: the last match is kept, because ParseSettings lets a later line override an
    // earlier one.
    if (KeyOf(lines[i]) == key) at = i;
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += i == at ? std::string_view(line) : lines[i];
    // Every line gets an end, even a last one that had none, so an added setting starts on its own
    // line. Setting volume to 60 in "mute = on" gives "mute = on\nvolume = 60\n".
    out += '\n';
  }
  if (at == lines.size()) out += line + '\n';
  return out;
}

bool SaveSettings(const std::string& path,
                  const std::vector<std::pair<std::string, std::string>>& settings,
                  std::string& error) {
  std::string text;
  if (std::ifstream in(path, std::ios::binary); in) {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Each pass works on the text the previous one returned, so all changes land in a single write.
  for (const auto& [key, value] : settings) text = WithSetting(text, key, value);

  const std::filesystem::path file(path);
  std::error_code failure;
  std::filesystem::create_directories(file.parent_path(), failure);
  // Aside in the same folder, so that the rename replaces the file in one step.
  const std::string aside = path + ".new";
  const int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // Synced before the rename, so the new name never stands for data not yet handed to the disk.
  bool written = WriteAll(fd, text) && fsync(fd) == 0;
  // close comes first in the condition so that it runs even after a failed write.
  written = close(fd) == 0 && written;
  if (written && std::rename(aside.c_str(), path.c_str()) == 0) return true;
  error = std::strerror(errno);
  std::remove(aside.c_str());
  return false;
}

}  // namespace tolimoza_main
