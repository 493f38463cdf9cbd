// How a run waits and ends: the waits that every blocking service goes through, and the one way
// out of the program, which first writes the screenshot, text dump and logs that were asked for.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Exit statuses of the program.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitScriptRanOut = 3;
inline constexpr int kExitRunTimeError = 4;
inline constexpr int kExitInterrupted = 130;

// The clock of this run, in microseconds since the start.
std::int64_t NowUs();
// Waits until the clock reaches deadlineUs, taking typed keys meanwhile.
void WaitUntil(std::int64_t deadlineUs);
// Waits until the type-ahead queue holds a key, and takes it: the game asks for its next key.
struct Key;
Key TakeKey();

// Runs at the end of the program, in the order registered.
void AtProgramEnd(std::function<void()> action);
[[noreturn]] void EndProgram(int status);

// An empty key queue, no script, no end actions: a fresh run.
void ResetRun();

}  // namespace platform
