// SPDX-License-Identifier: GPL-2.0-or-later
// A wait for the X server's events on SDL's own connection, one look at it and to the
// microsecond: SDL's wait for events reads the connection over and over each time it wakes.
// What comes is left on the connection for SDL to take in its next look for events.
#pragma once

#include <SDL.h>

#include <cstdint>

struct _XDisplay;

namespace platform::sdl {

class XEventWait {
 public:
  // Waits on the window's X connection if it has one; false on any other display.
  bool Open(SDL_Window* window);
  void Close() { display_ = nullptr; }
  bool IsOpen() const { return display_ != nullptr; }
  // Waits until the X server has sent something, fd (if not -1) is readable, a signal comes or
  // timeoutUs has passed. Whether fd is readable.
  bool Wait(std::int64_t timeoutUs, int fd) const;

 private:
  _XDisplay* display_ = nullptr;
};

}  // namespace platform::sdl
