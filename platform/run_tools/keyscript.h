// Key scripts: keystrokes written as text, typed at their arrival times on the run's clock, with
// screenshots taken when the game next asks for a key. Tests, demos and replays use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/keyboard.h"

namespace platform {

struct ScriptKey {
  Key key;
  std::int64_t waitMs = 0;  // after the previous key arrived (or after the start)
};

struct ScriptShot {
  std::size_t afterKeys = 0;  // taken when the game asks for a key after this many
  std::string file;
};

struct KeyScript {
  std::optional<std::uint32_t> timeOfDay;  // hundredths of a second since midnight
  std::vector<ScriptKey> keys;
  std::vector<ScriptShot> shots;
};

// Parses a script; on a fault, nullopt with "line N: ..." in error.
std::optional<KeyScript> ParseKeyScript(std::string_view text, std::string& error);
// "HH:MM:SS.hh" as hundredths of a second since midnight.
std::optional<std::uint32_t> ParseTimeOfDay(std::string_view text);

// The keys this run types first.
void UseKeyScript(KeyScript script);
// Pushes the keys that have arrived by nowUs while the queue has room.
void FeedScriptKeys(std::int64_t nowUs, KeyQueue& queue);
// When the next key arrives, or kNever when none is left or the queue has no room for it.
std::int64_t NextScriptArrivalUs(const KeyQueue& queue);
// Whether every key of the script has been typed.
bool ScriptFinished();
// The game asks for a key after keysHanded keys: takes the screenshots due then.
void TakeScriptShots(std::size_t keysHanded);
void ResetKeyScript();

}  // namespace platform
