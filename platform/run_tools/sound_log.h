// SPDX-License-Identifier: GPL-2.0-or-later
// The sound log: one line per change of the speaker, "<ms> <hz>", in whole milliseconds on a
// virtual clock and to the microsecond on a live one, written as the changes come.
#pragma once

#include <string>

namespace platform {

// Opens path and writes each change of the speaker to it from now on (an output written as the
// run goes, see output_files.h); false with the reason in error when it cannot be created.
bool StartSoundLog(const std::string& path, bool wholeMilliseconds, std::string& error);

}  // namespace platform
