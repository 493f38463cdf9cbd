// SPDX-License-Identifier: GPL-2.0-or-later
// SDL wakes its own wait for events with a message to the window, sent over a second X
// connection. One sent just as the window closes at the end of the run can reach the X server
// after the window is gone, and Xlib's handler would then end the program with status 1 in place
// of the game's own. That error alone is let pass; any other ends the run as Xlib does.
#include "platform/devices/window/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform::sdl {
namespace {

int (*xlibHandler)(Display*, XErrorEvent*) = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return xlibHandler(display, error);
}

}  // namespace

void TakeXErrors() {
  if (xlibHandler == nullptr) xlibHandler = XSetErrorHandler(OnXError);
}

}  // namespace platform::sdl
