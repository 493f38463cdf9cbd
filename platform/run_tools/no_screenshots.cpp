// SPDX-License-Identifier: GPL-2.0-or-later
// Screenshots in the browser build, which has no libpng: a key script's shot says it cannot be
// taken. The page itself can always be captured by the browser.
#include <cstdio>

#include "platform/run_tools/png.h"

namespace platform {

void WriteScreenshot(const std::string& path) {
  std::fprintf(stderr, "tolimoza: no screenshots in the browser build (%s)\n", path.c_str());
}

}  // namespace platform
