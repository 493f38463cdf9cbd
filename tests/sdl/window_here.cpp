// SPDX-License-Identifier: GPL-2.0-or-later
#include "window_here.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/devices/window/open_window.h"
#include "platform/run/run.h"

namespace window_run {

std::unique_ptr<platform::Device> OpenWindowHere(const std::string& displayVariable) {
  // sizeof counts the closing null, hence the minus one: eight characters are skipped and
  // "DISPLAY=:99" gives ":99".
  const std::string display = displayVariable.substr(sizeof "DISPLAY=" - 1);
  // Set before the window opens, because SDL reads DISPLAY when its video starts.
  setenv("DISPLAY", display.c_str(), 1);
  std::string error;
  platform::sdl::WindowDeviceOptions options;
  options.scale = 1;
  options.squarePixels = true;
  options.mute = true;
  auto device = platform::sdl::OpenWindow(options, error);
  if (!device) {
    // ADD_FAILURE doesn't end the test, so callers must check for null.
    ADD_FAILURE() << error;
    return nullptr;
  }
  platform::BeginRun(*device);
  return device;
}

}  // namespace window_run
