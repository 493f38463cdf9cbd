// SPDX-License-Identifier: GPL-2.0-or-later
// The least a program can do to put a line of the title's green on the X server: one Xlib
// window the game's size, mapped, and the line filled in when it is first exposed. Its exec to
// first pixels is the floor of what first_pixels can measure on a machine.
#include <X11/Xlib.h>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 320, 60, 1280, 960, 0, 0, 0);
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);
  GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, 0x55FF55);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose) {
      XFillRectangle(display, window, gc, 0, 0, 1280, 28);
      XFlush(display);
    }
  }
}
