// The headless backend's clock and its one way of running out of input.
#include "platform/devices/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>

#include "platform/run/run.h"

namespace platform {

void HeadlessBackend::Wait(std::int64_t wakeUs, bool) {
  if (wakeUs == kNever) {
    std::fputs("tolimoza: the key script ran out\n", stderr);
    EndProgram(kExitScriptRanOut);
  }
  clockUs_ = std::max(clockUs_, wakeUs);
}

}  // namespace platform
