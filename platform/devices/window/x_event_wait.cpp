// SPDX-License-Identifier: GPL-2.0-or-later
// Before waiting it flushes what SDL has still to send, and waits not at all if an event is
// already there to take: in SDL's queue, or read into Xlib's.
#include "platform/devices/window/x_event_wait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace platform::sdl {
namespace {

constexpr std::int64_t kUsPerSecond = 1'000'000;

}  // namespace

bool XEventWait::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const bool x11 = SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
  display_ = x11 ? info.info.x11.display : nullptr;
  return x11;
}

bool XEventWait::Wait(std::int64_t timeoutUs, int fd) const {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ||
      XEventsQueued(display_, QueuedAfterFlush) > 0) {
    return false;
  }
  pollfd watched[2] = {{ConnectionNumber(display_), POLLIN, 0}, {fd, POLLIN, 0}};
  const timespec timeout{static_cast<time_t>(timeoutUs / kUsPerSecond),
                         static_cast<long>(timeoutUs % kUsPerSecond * 1000)};
  const int ready = ppoll(watched, 2, &timeout, nullptr);
  return ready > 0 && fd >= 0 && (watched[1].revents & POLLIN) != 0;
}

}  // namespace platform::sdl
