// SPDX-License-Identifier: GPL-2.0-or-later
// The watch on input devices: its descriptor waits while nothing comes or goes in the folder,
// becomes readable when a device node appears, changes or goes, and waits again once drained.
#include "platform/devices/window/device_watch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kChangeTimeoutMs = 2000;
constexpr int kQuietMs = 100;

bool Readable(int fd, int timeoutMs) {
  pollfd watched{fd, POLLIN, 0};
  return poll(&watched, 1, timeoutMs) == 1 && (watched.revents & POLLIN) != 0;
}

TEST(DeviceWatch, WakesForANodeThatComesChangesOrGoesAndWaitsAgainOnceDrained) {
  std::string folder = ::testing::TempDir() + "tolimoza-devices-XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  platform::sdl::DeviceWatch watch;
  ASSERT_TRUE(watch.Open(folder));
  ASSERT_GE(watch.Fd(), 0);
  EXPECT_FALSE(Readable(watch.Fd(), kQuietMs)) << "nothing came";

  const std::string node = folder + "/event7";
  const struct {
    const char* what;
    void (*change)(const std::string&);
  } changes[] = {
      {"a node comes", [](const std::string& path) { std::ofstream{path}; }},
      {"its permissions change", [](const std::string& path) { chmod(path.c_str(), 0660); }},
      {"it goes", [](const std::string& path) { std::filesystem::remove(path); }},
  };
  for (const auto& change : changes) {
    change.change(node);
    EXPECT_TRUE(Readable(watch.Fd(), kChangeTimeoutMs)) << change.what;
    watch.Drain();
    EXPECT_FALSE(Readable(watch.Fd(), kQuietMs)) << change.what << ", then drained";
  }
  watch.Close();
  EXPECT_EQ(watch.Fd(), -1);
  std::filesystem::remove_all(folder);
}

}  // namespace
