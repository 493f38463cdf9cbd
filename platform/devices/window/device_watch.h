// SPDX-License-Identifier: GPL-2.0-or-later
// Input devices coming and going, as one file descriptor to wait on: SDL notices a controller
// plugged in only when it looks for events, and this tells when to look. It hears what SDL
// hears: udev's announcements of devices it has set up, and changes to the device folder that
// SDL watches where there is no udev.
#pragma once

#include <string>

namespace platform::sdl {

class DeviceWatch {
 public:
  DeviceWatch() = default;
  DeviceWatch(const DeviceWatch&) = delete;
  DeviceWatch& operator=(const DeviceWatch&) = delete;
  ~DeviceWatch() { Close(); }

  // Watches the folder (and udev); false if neither could be watched.
  bool Open(const std::string& folder = "/dev/input");
  void Close();
  // Readable once something changed since the last Drain; -1 when not open.
  int Fd() const { return epoll_; }
  // Takes in what changed, so that the descriptor waits again.
  void Drain() const;

 private:
  int epoll_ = -1;
  int inotify_ = -1;
  int udev_ = -1;
};

}  // namespace platform::sdl
