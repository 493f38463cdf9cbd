// SPDX-License-Identifier: GPL-2.0-or-later
// A won game as keys of a script.
#include "tests/support/winning_keys.h"

namespace testing_support {

std::string WinningKeys() {
  std::string keys = "\"0\" enter ";
  for (int column = 0; column < 6; ++column) {
    if (column > 0) keys += "right ";
    for (int step = 0; step < 6; ++step) {
      if (step > 0) keys += column % 2 == 0 ? "down " : "up ";
      keys += "enter ";
    }
  }
  return keys;
}

}  // namespace testing_support
