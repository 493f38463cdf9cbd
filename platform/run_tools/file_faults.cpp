// SPDX-License-Identifier: GPL-2.0-or-later
// The faults that tests inject into the file services: at most one pending for each step.
#include "platform/run_tools/file_faults.h"

#include <array>
#include <cerrno>
#include <cstddef>

namespace platform {
namespace {

struct PendingFault {
  bool armed = false;
  int errnoValue = 0;
  int callsToPass = 0;
};

constexpr std::size_t kStepCount = static_cast<std::size_t>(FileStep::Rename) + 1;

std::array<PendingFault, kStepCount> pending{};

}  // namespace

void InjectFileFault(FileStep step, int errnoValue, int afterCalls) {
  pending[static_cast<std::size_t>(step)] = {true, errnoValue, afterCalls};
}

void ClearFileFaults() {
  pending.fill({});
}

bool FileFaultDue(FileStep step) {
  PendingFault& fault = pending[static_cast<std::size_t>(step)];
  if (!fault.armed) return false;
  if (fault.callsToPass > 0) {
    --fault.callsToPass;
    return false;
  }
  fault.armed = false;
  errno = fault.errnoValue;
  return true;
}

}  // namespace platform
