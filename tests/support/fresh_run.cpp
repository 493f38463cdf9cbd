// SPDX-License-Identifier: GPL-2.0-or-later
// One headless device for the whole process, made new for each run.
#include "tests/support/fresh_run.h"

#include "platform/devices/headless/headless_device.h"
#include "platform/run/run.h"
#include "platform/run_tools/file_faults.h"

namespace testing_support {
namespace {

platform::HeadlessDevice device;

}  // namespace

void FreshRun(platform::DayHundredths startTime) {
  device = platform::HeadlessDevice{};
  platform::BeginRun(device, startTime);
  // Faults are a test's own tool, outside the program's services: a run starts without them.
  platform::ClearFileFaults();
}

}  // namespace testing_support
