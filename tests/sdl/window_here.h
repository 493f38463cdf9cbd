// SPDX-License-Identifier: GPL-2.0-or-later
// The window device opened in the test's own process, for tests that drive the run loop
// themselves rather than the game's program.
#pragma once

#include <memory>
#include <string>

#include "platform/run/device.h"

namespace window_run {

// The window device on the display that displayVariable ("DISPLAY=:N") names: scale 1, square
// pixels, no sound; its run begun. Null, with the reason reported as a failure, if it would
// not open.
std::unique_ptr<platform::Device> OpenWindowHere(const std::string& displayVariable);

}  // namespace window_run
