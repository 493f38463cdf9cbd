// SPDX-License-Identifier: GPL-2.0-or-later
// The headless device's clock, and SIGINT as its player's Ctrl-C.
#include "platform/devices/headless/headless_device.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "platform/run/run.h"

namespace platform {
namespace {

// At once, even from inside a file operation: the table of scores is only ever replaced whole.
void OnInterrupt(int) {
  _exit(kExitInterrupted);
}

}  // namespace

void HeadlessDevice::Sleep(const Nap& nap) {
  clockUs_ = std::max(clockUs_, nap.untilUs);
}

void HeadlessDevice::HearInterrupts() {
  std::signal(SIGINT, OnInterrupt);
}

}  // namespace platform
