// SPDX-License-Identifier: GPL-2.0-or-later
// What the fuzz targets share: a fresh headless platform for each input, a private folder to
// run in, fuzz bytes turned into keys, and a check that stops the fuzzer on a broken rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/run_tools/keyscript.h"
#include "platform/state/time_of_day.h"

namespace fuzzing {

// The tests' fresh run on the headless device, its time of day at timeOfDay. From here on, the
// program ending (a script run out, a run-time error, Ctrl-C, a file failure) stops the fuzzer
// as a fault of the input.
void FreshRun(platform::DayHundredths timeOfDay = 0);

// A temporary folder of the fuzzer's own, made once per process.
const std::string& ScratchFolder();
// Into the scratch folder for one input, and back, so that libFuzzer finds its corpus and
// writes its findings where it was started. A failed check goes back by itself.
void EnterScratchFolder();
void LeaveScratchFolder();

// Bytes as keys: 0 and 0xE0 take the byte after them as the scan code of an extended key, any
// other byte is a character. Ctrl-C (3) is left out: it ends the program at once, by design.
std::vector<platform::ScriptKey> KeysFrom(std::span<const std::uint8_t> bytes);
std::vector<platform::ScriptKey> KeysFrom(std::string_view text);

// Types keys, all at once from the start of the run.
void TypeKeys(std::vector<platform::ScriptKey> keys);

// Stops the fuzzer with what went wrong when ok is false.
void Require(bool ok, const char* what);

}  // namespace fuzzing
