// SPDX-License-Identifier: GPL-2.0-or-later
// Parsing key scripts and typing them: each key arrives at its time and waits in the type-ahead
// queue until the game asks for it; a key arrives only when the queue has room.
#include "platform/run_tools/keyscript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "platform/run/run.h"
#include "platform/run_tools/png.h"
#include "platform/state/cp437.h"
#include "platform/state/pc_keys.h"

namespace platform {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A word of the script as an error message shows it: control characters as \xNN, so that a
// script from elsewhere cannot send the terminal anything but text.
std::string Shown(std::string_view word) {
  std::string shown;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto byte = static_cast<unsigned char>(word[i]);
    // C1 controls are U+0080..U+009F: 0xC2 then 0x80..0x9F.
    const bool c1 = byte == 0xC2 && i + 1 < word.size() &&
                    static_cast<unsigned char>(word[i + 1]) < 0xA0 &&
                    static_cast<unsigned char>(word[i + 1]) >= 0x80;
    if (byte < 0x20 || byte == 0x7F || c1) {
      const unsigned code = c1 ? static_cast<unsigned char>(word[++i]) : byte;
      constexpr char kHex[] = "0123456789ABCDEF";
      shown.append("\\x").append(1, kHex[code >> 4]).append(1, kHex[code & 0x0F]);
    } else {
      shown += word[i];
    }
  }
  return shown;
}

// Every byte of a script must be text, UTF-8 without NUL; the first that is not, by its line and
// column (in characters, from 1).
bool CheckText(std::string_view text, std::string& error) {
  int line = 1;
  int column = 1;
  while (!text.empty()) {
    const char* why = nullptr;
    if (text.front() == '\0') {
      why = "a NUL byte, which a text never holds";
    } else if (const std::optional<char32_t> ch = TakeUtf8(text); !ch) {
      why = "not valid UTF-8";
    } else if (*ch == U'\n') {
      ++line;
      column = 1;
      continue;
    } else {
      ++column;
      continue;
    }
    error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + why;
    return false;
  }
  return true;
}

// A shot's file lies in the run's folder: a plain name or a relative path without "..".
bool InsideTheRunsFolder(std::string_view file) {
  if (file.starts_with('/')) return false;
  for (std::size_t start = 0; start <= file.size();) {
    const std::size_t slash = std::min(file.find('/', start), file.size());
    if (file.substr(start, slash - start) == "..") return false;
    start = slash + 1;
  }
  return true;
}

std::optional<unsigned> ParseUnsigned(std::string_view text, unsigned max) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
  return value;
}

class Parser {
 public:
  Parser(std::string_view text, std::string& error) : text_(text), error_(error) {}

  std::optional<KeyScript> Run() {
    if (!CheckText(text_, error_)) return std::nullopt;
    // A first reading only counts the keys and their waits, so that the second keeps them in
    // room made for them, without growing.
    counting_ = true;
    if (!Read()) return std::nullopt;
    counting_ = false;
    script_.keys.Reserve(keyCount_, waitCount_);
    Read();
    return std::move(script_);
  }

 private:
  bool Read() {
    rest_ = text_;
    line_ = 1;
    pendingWaitMs_ = 0;
    script_.shots.clear();
    bool first = true;
    while (SkipBlanksAndComments()) {
      if (rest_.front() == '"') {
        if (!QuotedText()) return false;
      } else if (!Token(NextWord(), first)) {
        return false;
      }
      first = false;
    }
    return true;
  }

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
    message.append(Shown(word)).append("' ").append(why);
    return Fail(std::move(message));
  }

  bool Fail(std::string message) {
    error_ = "line " + std::to_string(line_) + ": " + message;
    return false;
  }

  void AddKey(Key key) {
    if (counting_) {
      ++keyCount_;
      waitCount_ += pendingWaitMs_ != 0;
    } else {
      script_.keys.Add({key, pendingWaitMs_});
    }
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
    if (const std::optional<Key> named = KeyNamed(lower)) {
      AddKey(*named);
      return true;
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
        if (!InsideTheRunsFolder(argument)) {
          return FailOn(word, "must name a file in the run's folder (no absolute path, no '..')");
        }
        if (Shown(argument) != argument) return FailOn(word, "has a control character");
        script_.shots.push_back(
            {counting_ ? keyCount_ : script_.keys.Size(), std::string(argument)});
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
    unknown.append(Shown(word)).append("'");
    return Fail(std::move(unknown));
  }

  const std::string_view text_;
  std::string_view rest_;
  std::string& error_;
  int line_ = 1;
  std::int64_t pendingWaitMs_ = 0;
  bool counting_ = false;
  std::size_t keyCount_ = 0;
  std::size_t waitCount_ = 0;
  KeyScript script_;
};

}  // namespace

std::optional<KeyScript> ParseKeyScript(std::string_view text, std::string& error) {
  return Parser(text, error).Run();
}

std::optional<KeyScript> LoadKeyScript(const std::string& path, std::string& error) {
  const auto fail = [&](std::string why) -> std::optional<KeyScript> {
    error = std::move(why);
    return std::nullopt;
  };
  // Without blocking: a FIFO nobody writes to is refused at once, not waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return fail("cannot read the key script " + path);
  if (fd < 0) return fail("cannot read the key script " + path + ": " + std::strerror(errno));
  struct stat info {};
  std::string why;
  if (fstat(fd, &info) != 0) {
    why = "cannot read the key script " + path + ": " + std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    why = "the key script " + path + " is a folder";
  } else if (!S_ISREG(info.st_mode)) {
    why = "the key script " + path + " is not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > kLargestKeyScript) {
    why = "the key script " + path + " is larger than 16 MiB";
  }
  // Read to its end, whatever size it claimed, but never past one byte more than the largest.
  std::string text;
  if (why.empty()) text.resize(std::min<std::size_t>(info.st_size, kLargestKeyScript) + 1);
  for (std::size_t got = 0; why.empty();) {
    if (got == text.size()) {
      if (got > kLargestKeyScript) why = "the key script " + path + " is larger than 16 MiB";
      text.resize(std::min(2 * got, kLargestKeyScript + 1));
      continue;
    }
    const ssize_t length = read(fd, text.data() + got, text.size() - got);
    if (length < 0 && errno == EINTR) continue;
    if (length < 0) why = "cannot read the key script " + path + ": " + std::strerror(errno);
    if (length <= 0) {
      text.resize(got);
      break;
    }
    got += static_cast<std::size_t>(length);
  }
  close(fd);
  if (!why.empty()) return fail(std::move(why));
  std::optional<KeyScript> script = ParseKeyScript(text, error);
  if (!script) error = "key script " + path + ", " + error;
  return script;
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
