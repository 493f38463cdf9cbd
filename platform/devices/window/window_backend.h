// Opening the window backend, for the program's entry: the options a window run takes, without
// SDL's headers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/run/backend.h"

namespace platform::sdl {

struct WindowRunOptions {
  bool fullscreen = false;
  int scale = 0;  // 0: the largest that fits the desktop
  bool squarePixels = false;
  bool mute = false;
};

// The window backend, with the local time of day at which its clock started (hundredths of a
// second since midnight) in startTimeOfDay; nullptr with the reason in error when there is no
// display to open a window on.
std::unique_ptr<Backend> OpenWindowBackend(const WindowRunOptions& options,
                                           std::uint32_t& startTimeOfDay, std::string& error);

}  // namespace platform::sdl
