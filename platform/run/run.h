// SPDX-License-Identifier: GPL-2.0-or-later
// The run loop: how a run starts, waits and ends. Every blocking service waits here, on one
// device; what arrives, when a frame is shown, how the cursor blinks and what a late wake-up means
// are decided here, the same for every device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/run/device.h"
#include "platform/run/key_arrivals.h"
#include "platform/state/time_of_day.h"

namespace platform {

// Exit statuses of the program.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitScriptRanOut = 3;
inline constexpr int kExitRunTimeError = 4;
inline constexpr int kExitInterrupted = 130;

// A fresh run on device: every service as at the program's start, no keys on their way, no end
// actions. Its clock starts at the time of day given, else on a live clock at the machine's
// local time of day now, else at midnight.
void BeginRun(Device& device, std::optional<DayHundredths> startTime = std::nullopt);
Device& TheDevice();

// The clock of this run, in microseconds since the start.
std::int64_t NowUs();
// How long after its wake time (or its key's arrival) the last wait returned. What the game does
// on waking belongs to that moment: a pause it then begins runs from there, and the speaker
// changes it makes are sounded from there.
std::int64_t WokeLateUs();
// Waits until the clock reaches deadlineUs, taking keys meanwhile.
void WaitUntil(std::int64_t deadlineUs);
// Waits until the type-ahead queue holds a key, and takes it: the game asks for its next key.
Key TakeKey();
// How many keys the game has taken so far.
std::size_t KeysTaken();
// The speaker is about to change: what the game drew before the sound is shown with it, when a
// frame is due and costs little (or is the first), the sound keeping its moment.
void ShowPictureBeforeSound();
// The speaker changed to hz at atUs: the device sounds it from the moment the game woke for it.
void HandSpeakerChange(std::int64_t atUs, std::uint16_t hz);

// Keys typed at their times, after the start and after each other.
void TypeScriptKeys(std::unique_ptr<ScriptKeys> keys);
// Called for each key as it arrives in the queue (a recording).
void OnKeyArrival(KeyArrivals::Arrived arrived);
// Called each time the game asks for a key, with how many it has taken so far (screenshots).
void OnKeyWait(std::function<void(std::size_t keysTaken)> waiting);

// Runs at the end of the program, in the order registered.
void AtProgramEnd(std::function<void()> action);
[[noreturn]] void EndProgram(int status);

}  // namespace platform
