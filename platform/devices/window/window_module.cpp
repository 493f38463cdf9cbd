// SPDX-License-Identifier: GPL-2.0-or-later
// The window device's entry in its module: the program finds it by name once it has loaded the
// module, for a run that plays in a window.
#include <string>

#include "platform/devices/window/open_window.h"

extern "C" [[gnu::visibility("default")]] platform::Device* tolimoza_open_window(
    const platform::sdl::WindowDeviceOptions& options, std::string& error) {
  return platform::sdl::OpenWindow(options, error).release();
}
