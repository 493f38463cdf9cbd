// SPDX-License-Identifier: GPL-2.0-or-later
// How long a program takes from exec to its first pixels on the X server, measured from outside:
// it is started as a child, and the whole screen is read back from the server until a pixel of
// the colour looked for shows. Prints the milliseconds, then kills the child.
// Usage: first_pixels green|any -- PROGRAM [ARGUMENTS...]   (on $DISPLAY, a black root window)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The title's first line is light green (85, 255, 85); anything else but black for "any".
bool Wanted(unsigned long pixel, bool green) {
  const unsigned red = (pixel >> 16) & 0xFF;
  const unsigned greenLevel = (pixel >> 8) & 0xFF;
  const unsigned blue = pixel & 0xFF;
  if (green) return greenLevel > 200 && red < 160 && blue < 160;
  return red + greenLevel + blue > 0;
}

bool Shows(Display* display, bool green) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  XImage* image =
      XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool found = false;
  for (int y = 0; y < image->height && !found; y += 2) {
    for (int x = 0; x < image->width && !found; ++x) found = Wanted(XGetPixel(image, x, y), green);
  }
  XDestroyImage(image);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
    std::fputs("usage: first_pixels green|any -- PROGRAM [ARGUMENTS...]\n", stderr);
    return 2;
  }
  const bool green = std::string_view(argv[1]) == "green";
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  const auto limit = started + std::chrono::seconds(10);
  bool shown = false;
  while (!shown && std::chrono::steady_clock::now() < limit) shown = Shows(display, green);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  if (!shown) return 1;
  std::printf("%.1f\n", ms);
  return 0;
}
