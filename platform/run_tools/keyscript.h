// SPDX-License-Identifier: GPL-2.0-or-later
// Key scripts: keystrokes written as text, typed at their arrival times on the run's clock, with
// screenshots taken when the game next asks for a key. Tests, demos and replays use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/run/key_arrivals.h"
#include "platform/run_tools/script_text.h"
#include "platform/services/keyboard.h"
#include "platform/state/time_of_day.h"

namespace platform {

struct ScriptShot {
  std::size_t afterKeys = 0;  // taken when the game asks for a key after this many
  std::string file;
};

// A key script, checked whole; each time it is typed it is read again from its start as the run
// goes, so that what the run holds of it is a chunk of its text, the next key and the next shot.
struct KeyScript {
  std::optional<DayHundredths> timeOfDay;
  std::shared_ptr<ScriptText> text;  // none: a script of no keys
  bool hasShots = false;
};

// Checks a script; on a fault, nullopt with "line N: ..." in error, or "line N, column M: ..."
// for a byte that is not text (invalid UTF-8, NUL). A shot's file must be a plain name or a
// relative path without "..". The text is kept, and read in chunks of chunkSize bytes.
std::optional<KeyScript> ParseKeyScript(std::string_view text, std::string& error,
                                        std::size_t chunkSize = ScriptText::kChunkSize);
// Opens the script in the file at path, which must be a regular file of at most
// kLargestKeyScript bytes, and checks it, keeping nothing of it but the open file; on a fault,
// nullopt with the reason, naming the file, in error.
std::optional<KeyScript> LoadKeyScript(const std::string& path, std::string& error);
// "HH:MM:SS.hh" as a time of day.
std::optional<DayHundredths> ParseTimeOfDay(std::string_view text);

// Reads the script's shots again from its start, in order; false with the reason in error when
// it no longer reads as it was checked.
bool ForEachShot(const KeyScript& script, const std::function<void(const ScriptShot&)>& shot,
                 std::string& error);

// A script read whole into memory, for tests and tools, whose scripts are short.
struct KeyScriptContents {
  std::optional<DayHundredths> timeOfDay;
  std::vector<ScriptKey> keys;
  std::vector<ScriptShot> shots;
};
std::optional<KeyScriptContents> ParseKeyScriptContents(
    std::string_view text, std::string& error, std::size_t chunkSize = ScriptText::kChunkSize);

// The run types the script's keys first, and takes its screenshots when the game asks for a key
// after as many keys as each one follows. A script that no longer reads as it was checked ends
// the run with status 1, after the keys read before the change.
void TypeKeyScript(const KeyScript& script);

}  // namespace platform
