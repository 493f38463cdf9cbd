// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the key-script parser: any text gives either a script or one clear error, a single
// line "line N: ..." whose N is a line of the text.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/run_tools/keyscript.h"

namespace {

// The N of "line N: <message>", or 0 when the error does not read so.
std::size_t ErrorLine(std::string_view error) {
  constexpr std::string_view kPrefix = "line ";
  if (!error.starts_with(kPrefix)) return 0;
  error.remove_prefix(kPrefix.size());
  std::size_t line = 0;
  const auto [end, ec] = std::from_chars(error.data(), error.data() + error.size(), line);
  const std::string_view rest(end, error.data() + error.size() - end);
  if (ec != std::errc() || !rest.starts_with(": ") || rest.size() <= 2) return 0;
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<platform::KeyScript> script = platform::ParseKeyScript(text, error);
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
  fuzzing::Require(error.find('\n') == std::string::npos, "an error of more than one line");
  return 0;
}
