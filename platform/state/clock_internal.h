// The clock's state outside the services: a fresh run.
#pragma once

namespace platform {

// Midnight at the start, no running deadline, the generator at its initial state.
void ResetClock();

}  // namespace platform
