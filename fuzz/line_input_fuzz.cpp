// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes ReadNumber and ReadLine over any key stream, in any order of calls, against a model of
// the line editing: what each call gives, and never a byte written past the caller's buffer.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/services/console.h"
#include "platform/services/keyboard.h"
#include "platform/state/screen.h"

namespace {

constexpr std::uint8_t kEnter = 13;
constexpr std::size_t kMaxLine = 80;
constexpr std::size_t kMaxCalls = 8;

// The line editing as the player sees it, over the codes ReadKey hands on in order.
class LineModel {
 public:
  explicit LineModel(const std::vector<platform::ScriptKey>& keys) {
    for (const platform::ScriptKey& key : keys) {
      if (platform::IsExtended(key.key)) {
        codes_.push_back(0);
        codes_.push_back(key.key.scan);
      } else {
        codes_.push_back(key.key.code);
      }
    }
  }

  // Keys up to Enter: 8 and 127 take back the last character, codes 32..255 are kept while
  // fewer than limit are held; nullopt when the keys run out first.
  std::optional<std::string> EditLine(std::size_t limit) {
    std::string text;
    for (;;) {
      if (next_ == codes_.size()) return std::nullopt;
      const std::uint8_t code = codes_[next_++];
      if (code == kEnter) return text;
      if (code == 8 || code == 127) {
        if (!text.empty()) text.pop_back();
      } else if (code >= 32 && text.size() < limit) {
        text += static_cast<char>(code);
      }
    }
  }

  std::optional<std::uint16_t> ReadNumber() {
    for (;;) {
      while (position_ < line_.size() && IsSeparator(line_[position_])) ++position_;
      if (position_ < line_.size()) break;
      const std::optional<std::string> line = EditLine(kMaxLine);
      if (!line) return std::nullopt;
      line_ = *line;
      position_ = 0;
    }
    std::size_t i = position_;
    while (position_ < line_.size() && !IsSeparator(line_[position_])) ++position_;
    if (line_[i] == '+' || line_[i] == '-') ++i;
    std::uint16_t value = 0;
    for (; i < position_ && line_[i] >= '0' && line_[i] <= 'F'; ++i) {
      const char ch = line_[i];
      const int digit = ch <= '9' ? ch - '0' : ch >= 'A' ? ch - 'A' + 10 : 255;
      value = static_cast<std::uint16_t>(value * 10 + digit);
    }
    return value;
  }

  void FlushKeyboard() { position_ = line_.size(); }

 private:
  // Of the separators (blank, TAB, CR, LF, 26), only the blank gets past the editing.
  static bool IsSeparator(char ch) { return ch == ' '; }

  std::vector<std::uint8_t> codes_;
  std::size_t next_ = 0;
  std::string line_;  // what ReadNumber takes its words from
  std::size_t position_ = 0;
};

void RequireCursorOnConsole() {
  const platform::Console& console = platform::TheScreen().console;
  fuzzing::Require(
      console.column >= 1 && console.column <= 80 && console.row >= 1 && console.row <= 25,
      "the console cursor left the console");
}

void RequireReadLine(std::uint16_t size, const std::string& modelled) {
  // Exactly size characters, so that the sanitizer sees any write past them.
  const auto buffer = std::make_unique<char[]>(size);
  platform::ReadLine(buffer.get(), size);
  const std::string_view all(buffer.get(), size);
  const std::string_view text = all.substr(0, all.find('\0'));
  fuzzing::Require(text == modelled, "ReadLine kept other characters than typed");
}

}  // namespace

// The input: one byte for the number of calls, one byte for each call (ReadNumber, ReadLine of
// a size, FlushKeyboard), then the keys. Enter, "0", Enter after them end any call half way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> bytes(data, size);
  const std::size_t callCount = std::min<std::size_t>(bytes[0] % kMaxCalls + 1, size - 1);
  const std::span<const std::uint8_t> calls = bytes.subspan(1, callCount);

  std::vector<platform::ScriptKey> keys = fuzzing::KeysFrom(bytes.subspan(1 + callCount));
  for (const platform::ScriptKey& key : fuzzing::KeysFrom("\r0\r")) keys.push_back(key);
  LineModel model(keys);
  fuzzing::FreshRun();
  fuzzing::TypeKeys(keys);

  for (const std::uint8_t call : calls) {
    switch (call % 3) {
      case 0: {
        const std::optional<std::uint16_t> number = model.ReadNumber();
        if (!number) return 0;  // the keys would run out: the input is done
        fuzzing::Require(platform::ReadNumber() == *number, "ReadNumber gave another number");
        break;
      }
      case 1: {
        const auto lineSize = static_cast<std::uint16_t>(call / 3);
        const std::optional<std::string> line =
            model.EditLine(std::min<std::size_t>(lineSize, kMaxLine));
        if (!line) return 0;
        RequireReadLine(lineSize, *line);
        break;
      }
      default:
        model.FlushKeyboard();
        platform::FlushKeyboard();
    }
    RequireCursorOnConsole();
  }
  return 0;
}
