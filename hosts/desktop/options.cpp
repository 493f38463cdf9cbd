// SPDX-License-Identifier: GPL-2.0-or-later
// Parsing the command line: every option is --name or --name=value.
#include "hosts/desktop/options.h"

#include <algorithm>
#include <string_view>

#include "hosts/common/comfort_choice.h"
#include "hosts/desktop/messages.h"
#include "platform/devices/terminal/open_terminal.h"
#include "platform/run_tools/keyscript.h"

namespace tolimoza_main {

namespace {

// Builds the help text from a table and turns the command line into an Options. ParseOptions takes
// each argument through tables that pair a name with the field it fills, then through the options
// whose values need a check of their own, and after the loop tests the rules that span several
// options. The first failure ends the parse with nullopt and a translated message in error. That
// string must come in empty, because the loop takes text in it for a failure.
struct OptionHelp {
  const char* option;
  const char* description;  // continued on lines of its own after each line end
};

// clang-format off
const OptionHelp kOptionHelp[] = {
    {TranslatedLater("(none)"),
     TranslatedLater("play in a window when a display is available, else in\nthe terminal")},
    {"--window", TranslatedLater("play in a window")},
    {"--terminal", TranslatedLater("play in the terminal, even with a display")},
    {"--terminal-graphics=MODE",
     TranslatedLater("the terminal's pictures: symbols, sixel or kitty (default:\nthe best the "
                     "terminal says it can show)")},
    {"--terminal-symbols=SET",
     TranslatedLater("the symbols' shapes: blocks or sextants (default: sextants\nwhere the "
                     "terminal is known to draw them)")},
    {"--headless", TranslatedLater("no window and no sound device; virtual clock; needs --keys")},
    {"--keys=FILE", TranslatedLater("take keystrokes from a key script instead of the keyboard")},
    {"--time-of-day=HH:MM:SS.hh",
     TranslatedLater("the clock's time of day at start (headless: 00:00:00.00)")},
    {"--screenshot=FILE.png", TranslatedLater("at exit, write the screen as it last looked")},
    {"--sound-log=FILE", TranslatedLater("write every change of the speaker")},
    {"--text-dump=FILE", TranslatedLater("at exit, write the text console as 25 lines of UTF-8")},
    {"--record=FILE",
     TranslatedLater("write what is typed as a key script that replays the game")},
    {"--trace=FILE", TranslatedLater("write timing events for the benchmarks, as JSON lines")},
    {"--fullscreen", TranslatedLater("start in fullscreen (Alt+Enter or F11 toggles it)")},
    {"--scale=N", TranslatedLater("a window N x 640 pixels wide, if it fits the desktop")},
    {"--square-pixels", TranslatedLater("show the 640 x 350 raster 1 : 1, not in a 4 : 3 frame")},
    {"--mute", TranslatedLater("start without sound (in a window F8 toggles it, F9 and F10\nmake "
                               "it softer and louder)")},
    {"--comfort",
     TranslatedLater("comforts of today: the name shown as it is typed and typed\nonce for a won "
                     "game's two tables, Escape at the level's prompt\nends, another game "
                     "offered, a bolder cursor")},
    {"--comfort=PART,...",
     TranslatedLater("only these of them: name-as-typed, name-once,\nescape-quits, "
                     "another-game, bold-cursor")},
    {"--lang=en", TranslatedLater("the game's texts in English (--lang=es: in Spanish, as\nit "
                                  "always is without this option)")},
    {"--help  --version", ""},
};
// clang-format on

constexpr std::size_t kOptionWidth = 28;

}  // namespace

// Descriptions start at column 30, two blanks and kOptionWidth after the margin. "  --window" is
// 10 characters long and is padded to 30; an option too long for its column would still get one
// blank before its description.
std::string UsageText() {
  std::string text = Translated("usage: tolimoza [options]\n");
  for (const OptionHelp& help : kOptionHelp) {
    std::string line = std::string("  ") + Translated(help.option);
    // Tested before translation: gettext answers an empty message with the catalogue's header,
    // which would otherwise be printed after the last row.
    if (help.description[0] != '\0') {
      line.resize(std::max(line.size() + 1, 2 + kOptionWidth), ' ');
      std::string_view description = Translated(help.description);
      // Each pass moves one finished line out of the description and indents the next to the same
      // column. The part after the last line end is left for the append below the loop, so a
      // translation may break its lines wherever it likes.
      for (std::size_t end = description.find('\n'); end != std::string_view::npos;
           end = description.find('\n')) {
        line += std::string(description.substr(0, end)) + "\n" + std::string(2 + kOptionWidth, ' ');
        description.remove_prefix(end + 1);
      }
      line += description;
    }
    text += line + "\n";
  }
  return text;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error) {
  Options options;
  Presentation& presentation = options.presentation;
  std::string terminalGraphics;
  std::string terminalSymbols;
  // A repeated option overwrites the earlier value, so the last one counts. The two terminal
  // choices go to local strings first and are checked only after the loop.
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
  // Kept apart from the plain flags because these fields are optional: one not named here stays
  // unset, not false, and leaves the choice to the settings file.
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
    // Only the first '=' divides: "--keys=a=b" has the name "--keys" and the value "a=b". Without
    // one, equals is npos and the name is the whole argument.
    const std::string_view name = std::string_view(argument).substr(0, equals);
    const bool hasValue = equals != std::string::npos;
    const std::string value = hasValue ? argument.substr(equals + 1) : std::string();
    bool known = false;
    for (const auto& option : valued) {
      if (name != option.name) continue;
      // Catches both "--keys" and "--keys=", so an empty string in these fields means that the
      // option was not given.
      if (value.empty()) {
        error = Format(Translated("option %s needs a value (%s=...)"), {name, name});
        return std::nullopt;
      }
      *option.value = value;
      known = true;
    }
    // True only for a matching name without a value. "--mute=1" matches too, but puts a message in
    // error and returns false, so the field stays untouched.
    const auto flag = [&](std::string_view flagName) {
      if (name != flagName) return false;
      if (hasValue) error = Format(Translated("option %s takes no value"), {name});
      known = true;
      return !hasValue;
    };
    for (const auto& option : flags) {
      if (flag(option.name)) *option.flag = true;
    }
    for (const auto& option : switches) {
      if (flag(option.name)) *option.flag = true;
    }
    // The lambda cannot return from ParseOptions itself, so its failure is picked up here, once
    // both tables have been tried.
    if (!error.empty()) return std::nullopt;
    if (name == "--time-of-day") {
      // Parsed here only as a check; the text is what is kept, and main parses it again for the
      // start time.
      if (!platform::ParseTimeOfDay(value)) {
        error = Format(Translated("--time-of-day needs HH:MM:SS.hh, not '%s'"), {value});
        return std::nullopt;
      }
      options.timeOfDay = value;
      known = true;
    }
    if (name == "--comfort") {
      // Every part, or only those named: the others off, whatever the settings file says.
      std::string_view unknown;
      const std::optional<platform::Comforts> comforts =
          hasValue ? hosts::ParseComfortParts(value, unknown) : platform::kAllComforts;
      // An empty list parses without error, so "--comfort=" needs this test of its own; otherwise
      // it would quietly turn every part off.
      if (!comforts || (hasValue && value.empty())) {
        error = Format(Translated("--comfort takes the parts name-as-typed, name-once, "
                                  "escape-quits, another-game and bold-cursor, not '%s'"),
                       {hasValue && value.empty() ? value : unknown});
        return std::nullopt;
      }
      // The index ties each element of presentation.comforts to the same row of kComfortParts, so
      // the two must keep one order. "--comfort=name-once" writes true at index 1 and false at the
      // other four.
      for (std::size_t part = 0; part < hosts::kComfortParts.size(); ++part) {
        presentation.comforts.at(part) = (*comforts).*hosts::kComfortParts[part].on;
      }
      known = true;
    }
    if (name == "--lang") {
      // A bare "--lang" arrives here with an empty value, which is neither code, and so gets the
      // same message.
      presentation.language = hosts::ParseLanguage(value);
      if (!presentation.language) {
        error = Format(Translated("--lang needs en or es, not '%s'"), {value});
        return std::nullopt;
      }
      known = true;
    }
    if (name == "--scale") {
      presentation.scale = ParseScale(value);
      if (!presentation.scale) {
        error = Format(Translated("--scale needs a whole number 1..9, not '%s'"), {value});
        return std::nullopt;
      }
      known = true;
    }
    // Each branch that accepts an argument must set known, or it is refused here. Words without
    // dashes end up here as well, since no option takes them.
    if (!known) {
      error = Format(Translated("unknown option '%s'"), {argument});
      return std::nullopt;
    }
  }
  // Each bool counts as 0 or 1, so a sum of 2 or 3 means a conflict. Testing after the loop makes
  // the order of the options irrelevant.
  if (options.headless + options.window + options.terminal > 1) {
    error = Translated("choose one of --headless, --window and --terminal");
    return std::nullopt;
  }
  if (!terminalGraphics.empty()) {
    if (!platform::terminal::ParseGraphicsMode(terminalGraphics)) {
      error = Format(Translated("--terminal-graphics needs symbols, sixel or kitty, not '%s'"),
                     {terminalGraphics});
      return std::nullopt;
    }
    presentation.terminalGraphics = terminalGraphics;
  }
  if (!terminalSymbols.empty()) {
    if (!platform::terminal::ParseSymbolSet(terminalSymbols)) {
      error = Format(Translated("--terminal-symbols needs blocks or sextants, not '%s'"),
                     {terminalSymbols});
      return std::nullopt;
    }
    presentation.terminalSymbols = terminalSymbols;
  }
  // Help and version are let through without a key script because main answers them and returns
  // before it opens a device.
  if (options.headless && options.keysFile.empty() && !options.help && !options.version) {
    error = Translated("--headless needs --keys=FILE: there is no keyboard without a window");
    return std::nullopt;
  }
  return options;
}

}  // namespace tolimoza_main
