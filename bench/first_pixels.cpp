// SPDX-License-Identifier: GPL-2.0-or-later
// How long a program takes from exec to its first pixels on the X server, measured from outside:
// it is started as a child, and the whole screen is read back from the server until a pixel of
// the colour looked for shows. Prints the milliseconds, then kills the child. The screen comes
// back through shared memory, so a look costs the server a copy and not a transfer of 8 MB
// through its socket: the time printed is at most one look (a few ms) after the pixels came.
// Usage: first_pixels green|any -- PROGRAM [ARGUMENTS...]   (on $DISPLAY, a black root window)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The title's first line is light green (85, 255, 85); anything else but black for "any".
bool Wanted(std::uint32_t pixel, bool green) {
  const unsigned red = (pixel >> 16) & 0xFF;
  const unsigned greenLevel = (pixel >> 8) & 0xFF;
  const unsigned blue = pixel & 0xFF;
  if (green) return greenLevel > 200 && red < 160 && blue < 160;
  return red + greenLevel + blue > 0;
}

// The root window's pixels, read into memory shared with the server.
class ScreenReader {
 public:
  explicit ScreenReader(Display* display) : display_(display) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, DefaultRootWindow(display), &attributes);
    if (!XShmQueryExtension(display) || attributes.depth < 24) return;
    image_ = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth),
                             ZPixmap, nullptr, &segment_, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height));
    if (image_ == nullptr || image_->bits_per_pixel != 32) return;
    segment_.shmid = shmget(
        IPC_PRIVATE,
        static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(image_->height),
        IPC_CREAT | 0600);
    if (segment_.shmid < 0) return;
    segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    // Gone once both sides have let go of it, however this program ends.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    segment_.readOnly = False;
    ready_ = segment_.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, &segment_);
  }
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;
  ~ScreenReader() {
    if (ready_) XShmDetach(display_, &segment_);
    if (segment_.shmaddr != nullptr && segment_.shmaddr != reinterpret_cast<char*>(-1)) {
      shmdt(segment_.shmaddr);
    }
    if (image_ != nullptr) {
      image_->data = nullptr;
      XDestroyImage(image_);
    }
  }

  bool Ready() const { return ready_; }

  bool Shows(bool green) {
    if (!XShmGetImage(display_, DefaultRootWindow(display_), image_, 0, 0, AllPlanes)) {
      return false;
    }
    for (int y = 0; y < image_->height; y += 2) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(image_->data + y * image_->bytes_per_line);
      for (int x = 0; x < image_->width; ++x) {
        if (Wanted(row[x], green)) return true;
      }
    }
    return false;
  }

 private:
  Display* display_;
  XShmSegmentInfo segment_{};
  XImage* image_ = nullptr;
  bool ready_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
    std::fputs("usage: first_pixels green|any -- PROGRAM [ARGUMENTS...]\n", stderr);
    return 2;
  }
  const bool green = std::string_view(argv[1]) == "green";
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  ScreenReader screen(display);
  if (!screen.Ready()) {
    std::fputs("first_pixels: the X server shares no memory for a 32-bit screen\n", stderr);
    return 1;
  }
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  const auto limit = started + std::chrono::seconds(10);
  bool shown = false;
  while (!shown && std::chrono::steady_clock::now() < limit) shown = screen.Shows(green);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  if (!shown) return 1;
  std::printf("%.1f\n", ms);
  return 0;
}
