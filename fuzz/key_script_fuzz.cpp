// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the key-script parser: any text gives either a script or one clear error, a single
// line "line N: ..." or "line N, column M: ..." whose N is a line of the text, with no control
// character in it; and read a few bytes at a time, it gives the same.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/run_tools/keyscript.h"

namespace {

// The number at the front of text, taken off it, or 0.
std::size_t TakeNumber(std::string_view& text) {
  std::size_t number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc()) return 0;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return number;
}

// The N of "line N: <message>" or "line N, column M: <message>", or 0 when the error does not
// read so.
std::size_t ErrorLine(std::string_view error) {
  constexpr std::string_view kPrefix = "line ";
  constexpr std::string_view kColumn = ", column ";
  if (!error.starts_with(kPrefix)) return 0;
  error.remove_prefix(kPrefix.size());
  const std::size_t line = TakeNumber(error);
  if (error.starts_with(kColumn)) {
    error.remove_prefix(kColumn.size());
    if (TakeNumber(error) == 0) return 0;
  }
  if (!error.starts_with(": ") || error.size() <= 2) return 0;
  return line;
}

// Whether two readings of a script gave the same keys and shots.
bool Same(const platform::KeyScriptContents& a, const platform::KeyScriptContents& b) {
  const auto sameKey = [](const platform::ScriptKey& x, const platform::ScriptKey& y) {
    return x.key.code == y.key.code && x.key.scan == y.key.scan && x.waitMs == y.waitMs;
  };
  const auto sameShot = [](const platform::ScriptShot& x, const platform::ScriptShot& y) {
    return x.afterKeys == y.afterKeys && x.file == y.file;
  };
  return a.timeOfDay == b.timeOfDay &&
         std::equal(a.keys.begin(), a.keys.end(), b.keys.begin(), b.keys.end(), sameKey) &&
         std::equal(a.shots.begin(), a.shots.end(), b.shots.begin(), b.shots.end(), sameShot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<platform::KeyScriptContents> script =
      platform::ParseKeyScriptContents(text, error);
  // Read in chunks of a few bytes, every token and character that can be split is split
  // somewhere: the script reads the same.
  std::string smallError;
  const std::optional<platform::KeyScriptContents> small =
      platform::ParseKeyScriptContents(text, smallError, 1 + size % 5);
  fuzzing::Require(smallError == error, "another error when read in small chunks");
  fuzzing::Require(!script == !small && (!script || Same(*script, *small)),
                   "another script when read in small chunks");
  if (script) {
    fuzzing::Require(error.empty(), "a script and an error both");
    for (const platform::ScriptShot& shot : script->shots) {
      fuzzing::Require(shot.afterKeys <= script->keys.size(), "a shot after the last key");
      fuzzing::Require(!shot.file.empty(), "a shot without a file");
    }
    return 0;
  }
  const std::size_t lines =
      1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  const std::size_t line = ErrorLine(error);
  fuzzing::Require(line >= 1 && line <= lines, "an error that names no line of the text");
  fuzzing::Require(std::none_of(error.begin(), error.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                   "an error of more than one line, or with a control character");
  return 0;
}
