// SPDX-License-Identifier: GPL-2.0-or-later
// inotify on the device folder and a netlink socket in udev's group of announcements, the two
// gathered in one epoll descriptor. udev's messages reach every listener at once, so SDL's own
// monitor holds a message by the time this one is woken by it.
#include "platform/devices/window/device_watch.h"

#include <linux/netlink.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::sdl {
namespace {

// udev's own multicast group of announcements (the kernel's raw ones, in group 1, come before
// udev has set the device up).
constexpr unsigned kUdevGroup = 2;

int UdevListener() {
  const int fd =
      socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
  if (fd < 0) return -1;
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  address.nl_groups = kUdevGroup;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int FolderWatch(const std::string& folder) {
  const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0) return -1;
  if (inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVE | IN_ATTRIB) < 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void Empty(int fd) {
  if (fd < 0) return;
  char buffer[4096];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

bool DeviceWatch::Open(const std::string& folder) {
  Close();
  inotify_ = FolderWatch(folder);
  udev_ = UdevListener();
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  for (const int fd : {inotify_, udev_}) {
    if (fd < 0 || epoll_ < 0) continue;
    epoll_event watched{};
    watched.events = EPOLLIN;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &watched);
  }
  if (epoll_ < 0 || (inotify_ < 0 && udev_ < 0)) {
    Close();
    return false;
  }
  return true;
}

void DeviceWatch::Close() {
  for (int* fd : {&epoll_, &inotify_, &udev_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

void DeviceWatch::Drain() const {
  Empty(inotify_);
  Empty(udev_);
}

}  // namespace platform::sdl
