// SPDX-License-Identifier: GPL-2.0-or-later
// SDL's X window has no background of its own: until the first picture is sent, the server
// leaves whatever was on the screen there.
#include "platform/devices/window/x_background.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform::sdl {

bool SetBlackBackground(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  XSetWindowBackground(display, info.info.x11.window, BlackPixel(display, DefaultScreen(display)));
  return true;
}

}  // namespace platform::sdl
