// SPDX-License-Identifier: GPL-2.0-or-later
// Parsing key scripts and typing them: each key arrives at its time and waits in the type-ahead
// queue until the game asks for it; a key arrives only when the queue has room. A script is read
// a token at a time, as often as needed: checked whole before the run, then by the keys typed and
// by the shots taken, each reading at its own place in the text.
#include "platform/run_tools/keyscript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <iterator>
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

// One character of the text, taken off it; nullopt for a sequence that is no UTF-8 (one byte is
// taken then). There must be a byte ahead.
std::optional<char32_t> TakeCharacter(ScriptBytes& bytes) {
  const int lead = bytes.Peek();
  if (lead < 0x80) {
    bytes.Skip();
    return static_cast<char32_t>(lead);
  }
  char sequence[ScriptBytes::kLookAhead];
  std::size_t length = 0;
  while (length < std::size(sequence)) {
    const int byte = bytes.Peek(length);
    if (byte < 0) break;
    sequence[length++] = static_cast<char>(byte);
  }
  std::string_view rest(sequence, length);
  const std::optional<char32_t> ch = TakeUtf8(rest);
  for (std::size_t taken = length - rest.size(); taken > 0; --taken) bytes.Skip();
  return ch;
}

// Every byte of a script must be text, UTF-8 without NUL; the first that is not, by its line and
// column (in characters, from 1).
bool CheckText(ScriptBytes& bytes, std::string& error) {
  int line = 1;
  int column = 1;
  while (bytes.Peek() >= 0) {
    const char* why = nullptr;
    if (bytes.Peek() == '\0') {
      why = "a NUL byte, which a text never holds";
    } else if (const std::optional<char32_t> ch = TakeCharacter(bytes); !ch) {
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

// One reading of a script from its start, a token at a time: its keys and shots in order, each
// key with the wait before it.
class Reading {
 public:
  enum class Step { Key, Shot, End, Fault };

  explicit Reading(std::shared_ptr<ScriptText> text) : bytes_(std::move(text)) {}

  // The next key or shot. A fault is final: a token that is wrong, or a chunk that cannot be read
  // as at first, so that no key or shot comes from bytes that the check did not see.
  Step Next() {
    const Step step = Advance();
    if (bytes_.Failure().empty()) return step;
    readFailed_ = true;
    return Step::Fault;
  }

  ScriptKey Key() const { return key_; }
  const ScriptShot& Shot() const { return shot_; }
  std::optional<DayHundredths> TimeOfDay() const { return timeOfDay_; }
  // The fault as a message says it, naming the file.
  std::string Fault() const {
    return readFailed_ ? bytes_.Failure() : bytes_.Text().Located(error_);
  }

 private:
  Step Advance() {
    for (;;) {
      if (inText_) {
        if (const std::optional<Step> step = TextCharacter()) return *step;
        continue;
      }
      if (!SkipBlanksAndComments()) return Step::End;
      const bool first = std::exchange(first_, false);
      if (bytes_.Peek() == '"') {
        bytes_.Skip();
        inText_ = true;
        textLine_ = line_;
        continue;
      }
      TakeWord();
      if (const std::optional<Step> step = Token(first)) return *step;
    }
  }

  bool SkipBlanksAndComments() {
    for (int c = bytes_.Peek(); c >= 0; c = bytes_.Peek()) {
      if (c == '#') {
        while (bytes_.Peek() >= 0 && bytes_.Peek() != '\n') bytes_.Skip();
        continue;
      }
      if (c == '\n') {
        ++line_;
      } else if (!std::isspace(c)) {
        return true;
      }
      bytes_.Skip();
    }
    return false;
  }

  void TakeWord() {
    word_.clear();
    for (int c = bytes_.Peek(); c >= 0 && !std::isspace(c) && c != '#'; c = bytes_.Peek()) {
      word_ += static_cast<char>(c);
      bytes_.Skip();
    }
  }

  // A fault of one token: "'<word>' <why>".
  Step FailOn(std::string_view word, std::string_view why) {
    std::string message = "'";
    message.append(Shown(word)).append("' ").append(why);
    return Fail(std::move(message));
  }

  Step Fail(std::string message) {
    error_ = "line " + std::to_string(line_) + ": " + message;
    return Step::Fault;
  }

  Step GiveKey(platform::Key key) {
    key_ = {key, std::exchange(pendingWaitMs_, 0)};
    ++keyCount_;
    return Step::Key;
  }

  // Inside a quoted text: its next character as a key, or nothing at its closing quote.
  std::optional<Step> TextCharacter() {
    const int c = bytes_.Peek();
    if (c < 0) {
      line_ = textLine_;
      return Fail("text without its closing quote");
    }
    if (c == '"') {
      bytes_.Skip();
      inText_ = false;
      return std::nullopt;
    }
    if (c == '\\') {
      const int escaped = bytes_.Peek(1);
      if (escaped != '"' && escaped != '\\') {
        return Fail("unknown escape in text (only \\\" and \\\\)");
      }
      bytes_.Skip();
    }
    if (bytes_.Peek() == '\n') ++line_;
    const std::optional<char32_t> ch = TakeCharacter(bytes_);
    if (!ch) return Fail("text is not valid UTF-8");
    const std::optional<std::uint8_t> code = UnicodeToCp437(*ch);
    if (!code) return Fail("a character of the text cannot be typed (not in code page 437)");
    return GiveKey({*code, 0});
  }

  // The key or shot a word gives, or nothing for a wait or the time of day.
  std::optional<Step> Token(bool first) {
    const std::string_view word = word_;
    lower_ = Lower(word);
    if (const std::optional<platform::Key> named = KeyNamed(lower_)) return GiveKey(*named);
    const std::size_t colon = lower_.find(':');
    const std::string_view head = std::string_view(lower_).substr(0, colon);
    const std::string_view argument =
        colon == std::string::npos ? std::string_view() : word.substr(colon + 1);
    if (colon != std::string::npos) {
      if (head == "key" || head == "ext") {
        const std::optional<unsigned> code = ParseUnsigned(argument, 255);
        if (!code) return FailOn(word, "needs a code 0..255");
        const auto value = static_cast<std::uint8_t>(*code);
        return GiveKey(head == "key" ? platform::Key{value, 0} : platform::Key{0, value});
      }
      if (head == "wait") {
        const std::optional<unsigned> ms = ParseUnsigned(argument, 86'400'000);
        if (!ms) return FailOn(word, "needs milliseconds");
        pendingWaitMs_ += *ms;
        return std::nullopt;
      }
      if (head == "shot") {
        if (argument.empty()) return Fail("'shot:' needs a file name");
        if (!InsideTheRunsFolder(argument)) {
          return FailOn(word, "must name a file in the run's folder (no absolute path, no '..')");
        }
        if (Shown(argument) != argument) return FailOn(word, "has a control character");
        shot_.afterKeys = keyCount_;
        shot_.file = argument;
        return Step::Shot;
      }
      if (head == "time-of-day") {
        if (!first) return Fail("'time-of-day:' may only be the first token");
        timeOfDay_ = ParseTimeOfDay(argument);
        if (!timeOfDay_) return FailOn(word, "needs HH:MM:SS.hh");
        return std::nullopt;
      }
    }
    std::string unknown = "unknown token '";
    unknown.append(Shown(word)).append("'");
    return Fail(std::move(unknown));
  }

  ScriptBytes bytes_;
  int line_ = 1;
  bool first_ = true;
  bool inText_ = false;
  int textLine_ = 0;  // where the quoted text began
  std::string word_;
  std::string lower_;
  std::int64_t pendingWaitMs_ = 0;
  std::size_t keyCount_ = 0;
  ScriptKey key_;
  ScriptShot shot_;
  std::optional<DayHundredths> timeOfDay_;
  std::string error_;
  bool readFailed_ = false;
};

// Reads the script whole twice and keeps nothing of it: every byte must be text, then every token
// right. The text's first reading is the one that later readings are checked against.
std::optional<KeyScript> Check(std::shared_ptr<ScriptText> text, std::string& error) {
  {
    ScriptBytes bytes(text);
    std::string fault;
    const bool isText = CheckText(bytes, fault);
    if (!bytes.Failure().empty() || !isText) {
      error = isText ? bytes.Failure() : text->Located(fault);
      return std::nullopt;
    }
  }
  KeyScript script;
  Reading reading(text);
  for (;;) {
    switch (reading.Next()) {
      case Reading::Step::Key:
        continue;
      case Reading::Step::Shot:
        script.hasShots = true;
        continue;
      case Reading::Step::End:
        script.timeOfDay = reading.TimeOfDay();
        script.text = std::move(text);
        return script;
      case Reading::Step::Fault:
        error = reading.Fault();
        return std::nullopt;
    }
  }
}

// A script that reads otherwise than it was checked ends the run: it is the player's own file,
// changed or gone bad on the disk while the game ran.
[[noreturn]] void StopReading(const Reading& reading) {
  std::fprintf(stderr, "tolimoza: %s\n", reading.Fault().c_str());
  EndProgram(kExitFileError);
}

// The keys of a script as the run types them, read a chunk of the text at a time.
class TypedKeys final : public ScriptKeys {
 public:
  explicit TypedKeys(std::shared_ptr<ScriptText> text) : reading_(std::move(text)) {}

  std::optional<ScriptKey> Next() override {
    for (;;) {
      switch (reading_.Next()) {
        case Reading::Step::Key:
          return reading_.Key();
        case Reading::Step::Shot:
          continue;
        case Reading::Step::End:
          return std::nullopt;
        case Reading::Step::Fault:
          StopReading(reading_);
      }
    }
  }

 private:
  Reading reading_;
};

// The shots of a script, in a reading of their own: each is taken when the game asks for a key
// after the keys it follows, and the shot after it is read only then.
class ShotsToTake {
 public:
  explicit ShotsToTake(std::shared_ptr<ScriptText> text) : reading_(std::move(text)) {}

  void TakeThoseDue(std::size_t keysTaken) {
    while (NextShot() && reading_.Shot().afterKeys <= keysTaken) {
      WriteScreenshot(reading_.Shot().file);
      pending_ = false;
    }
  }

 private:
  bool NextShot() {
    while (!pending_ && !ended_) {
      switch (reading_.Next()) {
        case Reading::Step::Key:
          continue;
        case Reading::Step::Shot:
          pending_ = true;
          continue;
        case Reading::Step::End:
          ended_ = true;
          continue;
        case Reading::Step::Fault:
          StopReading(reading_);
      }
    }
    return pending_;
  }

  Reading reading_;
  bool pending_ = false;  // the reading's shot is still to be taken
  bool ended_ = false;
};

}  // namespace

std::optional<KeyScript> ParseKeyScript(std::string_view text, std::string& error,
                                        std::size_t chunkSize) {
  return Check(std::make_shared<ScriptText>(std::string(text), chunkSize), error);
}

std::optional<KeyScript> LoadKeyScript(const std::string& path, std::string& error) {
  std::shared_ptr<ScriptText> text = ScriptText::Open(path, error);
  if (!text) return std::nullopt;
  return Check(std::move(text), error);
}

bool ForEachShot(const KeyScript& script, const std::function<void(const ScriptShot&)>& shot,
                 std::string& error) {
  if (!script.hasShots) return true;
  Reading reading(script.text);
  for (;;) {
    switch (reading.Next()) {
      case Reading::Step::Key:
        continue;
      case Reading::Step::Shot:
        shot(reading.Shot());
        continue;
      case Reading::Step::End:
        return true;
      case Reading::Step::Fault:
        error = reading.Fault();
        return false;
    }
  }
}

std::optional<KeyScriptContents> ParseKeyScriptContents(std::string_view text, std::string& error,
                                                        std::size_t chunkSize) {
  const std::optional<KeyScript> script = ParseKeyScript(text, error, chunkSize);
  if (!script) return std::nullopt;
  KeyScriptContents contents{script->timeOfDay, {}, {}};
  if (!script->text) return contents;
  Reading reading(script->text);
  for (;;) {
    switch (reading.Next()) {
      case Reading::Step::Key:
        contents.keys.push_back(reading.Key());
        continue;
      case Reading::Step::Shot:
        contents.shots.push_back(reading.Shot());
        continue;
      case Reading::Step::End:
      case Reading::Step::Fault:  // a text in memory reads as it was checked
        return contents;
    }
  }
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

void TypeKeyScript(const KeyScript& script) {
  if (!script.text) return;
  TypeScriptKeys(std::make_unique<TypedKeys>(script.text));
  if (!script.hasShots) return;
  OnKeyWait([shots = std::make_shared<ShotsToTake>(script.text)](std::size_t taken) {
    shots->TakeThoseDue(taken);
  });
}

}  // namespace platform
