// SPDX-License-Identifier: GPL-2.0-or-later
// Parsing key scripts and typing them: each key arrives at its time and waits in the type-ahead
// queue until the game asks for it; a key arrives only when the queue has room.
#include "platform/run_tools/keyscript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "platform/run/run.h"
#include "platform/run_tools/png.h"
#include "platform/state/cp437.h"

namespace platform {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {"up", {0, kScanUp}},       {"down", {0, kScanDown}}, {"left", {0, kScanLeft}},
    {"right", {0, kScanRight}}, {"enter", {13, 0}},       {"esc", {27, 0}},
    {"backspace", {8, 0}},      {"tab", {9, 0}},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::optional<unsigned> ParseUnsigned(std::string_view text, unsigned max) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
  return value;
}

class Parser {
 public:
  Parser(std::string_view text, std::string& error) : rest_(text), error_(error) {}

  std::optional<KeyScript> Run() {
    bool first = true;
    while (SkipBlanksAndComments()) {
      if (rest_.front() == '"') {
        if (!QuotedText()) return std::nullopt;
      } else if (!Token(NextWord(), first)) {
        return std::nullopt;
      }
      first = false;
    }
    return std::move(script_);
  }

 private:
  bool SkipBlanksAndComments() {
    while (!rest_.empty()) {
      const char c = rest_.front();
      if (c == '\n') {
        ++line_;
      } else if (c == '#') {
        rest_.remove_prefix(std::min(rest_.find('\n'), rest_.size()));
        continue;
      } else if (!std::isspace(static_cast<unsigned char>(c))) {
        return true;
      }
      rest_.remove_prefix(1);
    }
    return false;
  }

  std::string_view NextWord() {
    std::size_t length = 0;
    while (length < rest_.size() && !std::isspace(static_cast<unsigned char>(rest_[length])) &&
           rest_[length] != '#') {
      ++length;
    }
    const std::string_view word = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return word;
  }

  // A fault of one token: "'<word>' <why>".
  bool FailOn(std::string_view word, std::string_view why) {
    std::string message = "'";
    message.append(word).append("' ").append(why);
    return Fail(std::move(message));
  }

  bool Fail(std::string message) {
    error_ = "line " + std::to_string(line_) + ": " + message;
    return false;
  }

  void AddKey(Key key) {
    script_.keys.push_back({key, pendingWaitMs_});
    pendingWaitMs_ = 0;
  }

  bool QuotedText() {
    const int startLine = line_;
    rest_.remove_prefix(1);
    while (!rest_.empty() && rest_.front() != '"') {
      if (rest_.front() == '\\') {
        if (rest_.size() < 2 || (rest_[1] != '"' && rest_[1] != '\\')) {
          return Fail("unknown escape in text (only \\\" and \\\\)");
        }
        rest_.remove_prefix(1);
      }
      if (rest_.front() == '\n') ++line_;
      const std::optional<char32_t> ch = TakeUtf8(rest_);
      if (!ch) return Fail("text is not valid UTF-8");
      const std::optional<std::uint8_t> code = UnicodeToCp437(*ch);
      if (!code) return Fail("a character of the text cannot be typed (not in code page 437)");
      AddKey({*code, 0});
    }
    if (rest_.empty()) {
      line_ = startLine;
      return Fail("text without its closing quote");
    }
    rest_.remove_prefix(1);
    return true;
  }

  bool Token(std::string_view word, bool first) {
    const std::string lower = Lower(word);
    for (const NamedKey& named : kNamedKeys) {
      if (lower == named.name) {
        AddKey(named.key);
        return true;
      }
    }
    const std::size_t colon = lower.find(':');
    const std::string_view head = std::string_view(lower).substr(0, colon);
    const std::string_view argument =
        colon == std::string::npos ? std::string_view() : word.substr(colon + 1);
    if (colon != std::string::npos) {
      if (head == "key" || head == "ext") {
        const std::optional<unsigned> code = ParseUnsigned(argument, 255);
        if (!code) return FailOn(word, "needs a code 0..255");
        const auto value = static_cast<std::uint8_t>(*code);
        AddKey(head == "key" ? Key{value, 0} : Key{0, value});
        return true;
      }
      if (head == "wait") {
        const std::optional<unsigned> ms = ParseUnsigned(argument, 86'400'000);
        if (!ms) return FailOn(word, "needs milliseconds");
        pendingWaitMs_ += *ms;
        return true;
      }
      if (head == "shot") {
        if (argument.empty()) return Fail("'shot:' needs a file name");
        script_.shots.push_back({script_.keys.size(), std::string(argument)});
        return true;
      }
      if (head == "time-of-day") {
        if (!first) return Fail("'time-of-day:' may only be the first token");
        script_.timeOfDay = ParseTimeOfDay(argument);
        if (!script_.timeOfDay) return FailOn(word, "needs HH:MM:SS.hh");
        return true;
      }
    }
    std::string unknown = "unknown token '";
    unknown.append(word).append("'");
    return Fail(std::move(unknown));
  }

  std::string_view rest_;
  std::string& error_;
  int line_ = 1;
  std::int64_t pendingWaitMs_ = 0;
  KeyScript script_;
};

}  // namespace

std::optional<KeyScript> ParseKeyScript(std::string_view text, std::string& error) {
  return Parser(text, error).Run();
}

std::optional<DayHundredths> ParseTimeOfDay(std::string_view text) {
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return std::nullopt;
  const auto hours = ParseUnsigned(text.substr(0, 2), 23);
  const auto minutes = ParseUnsigned(text.substr(3, 2), 59);
  const auto seconds = ParseUnsigned(text.substr(6, 2), 59);
  const auto hundredths = ParseUnsigned(text.substr(9, 2), 99);
  if (!hours || !minutes || !seconds || !hundredths) return std::nullopt;
  return ((*hours * 60 + *minutes) * 60 + *seconds) * 100 + *hundredths;
}

void TypeKeyScript(KeyScript script) {
  TypeScriptKeys(std::move(script.keys));
  if (script.shots.empty()) return;
  OnKeyWait([shots = std::move(script.shots), next = std::size_t{0}](std::size_t taken) mutable {
    while (next < shots.size() && shots[next].afterKeys <= taken) {
      WriteScreenshot(shots[next].file);
      ++next;
    }
  });
}

}  // namespace platform
