// SPDX-License-Identifier: GPL-2.0-or-later
// The sound log: one line per change of the speaker, "<ms> <hz>", in whole milliseconds on a
// virtual clock and to the microsecond on a live one.
#pragma once

#include <string>

namespace platform {

std::string SoundLog(bool wholeMilliseconds);

}  // namespace platform
