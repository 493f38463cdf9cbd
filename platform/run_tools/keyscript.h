// SPDX-License-Identifier: GPL-2.0-or-later
// Key scripts: keystrokes written as text, typed at their arrival times on the run's clock, with
// screenshots taken when the game next asks for a key. Tests, demos and replays use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/run/key_arrivals.h"
#include "platform/services/keyboard.h"
#include "platform/state/time_of_day.h"

namespace platform {

struct ScriptShot {
  std::size_t afterKeys = 0;  // taken when the game asks for a key after this many
  std::string file;
};

struct KeyScript {
  std::optional<DayHundredths> timeOfDay;
  ScriptKeys keys;
  std::vector<ScriptShot> shots;
};

// The largest key script read: 16 MiB, thousands of times what a long game's recording takes.
inline constexpr std::size_t kLargestKeyScript = std::size_t{16} << 20;

// Parses a script; on a fault, nullopt with "line N: ..." in error, or "line N, column M: ..."
// for a byte that is not text (invalid UTF-8, NUL). A shot's file must be a plain name or a
// relative path without "..". The script's keys take no more than about twice the text.
std::optional<KeyScript> ParseKeyScript(std::string_view text, std::string& error);
// Reads and parses the script in the file at path, which must be a regular file of at most
// kLargestKeyScript bytes; on a fault, nullopt with the reason, naming the file, in error.
std::optional<KeyScript> LoadKeyScript(const std::string& path, std::string& error);
// "HH:MM:SS.hh" as a time of day.
std::optional<DayHundredths> ParseTimeOfDay(std::string_view text);

// The run types the script's keys first, and takes its screenshots when the game asks for a key
// after as many keys as each one follows.
void TypeKeyScript(KeyScript script);

}  // namespace platform
