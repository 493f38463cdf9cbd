// SPDX-License-Identifier: GPL-2.0-or-later
// Ctrl-C (key code 3) in a headless game, at each kind of wait: the game ends at once with status
// 130, and "result.dat" is the old table byte for byte, or, once the name has been entered and
// the new table written, the new one; never a temporary file left beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/game_run.h"
#include "tests/support/winning_keys.h"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::RunSetup;
using testing_support::WinningKeys;

constexpr std::string_view kOldTable = "30 ANA\r\n20 LUIS\r\n10 PEPE\r\n\x1A";
// A won game's 18 points take the third entry's place.
constexpr std::string_view kNewTable = "30 ANA\r\n20 LUIS\r\n18 EVA\r\n\x1A";

TEST(CtrlC, EndsTheGameAtOnceAndTheTableIsNeverHalfWritten) {
  struct Case {
    const char* when;
    std::string keys;
    std::string_view table;
  };
  const Case cases[] = {
      {"at the title screen", "\"0\" key:3", kOldTable},
      {"in play", "\"0\" enter enter down key:3", kOldTable},
      {"before the first letter of the name", WinningKeys() + "key:3", kOldTable},
      {"while the name is typed", WinningKeys() + "\"EV\" key:3", kOldTable},
      {"after a letter is erased", WinningKeys() + "\"EVX\" backspace key:3", kOldTable},
      {"at the key that ends the first table", WinningKeys() + "\"EVA\" enter key:3", kNewTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    const GameRun run = RunGame(RunSetup{c.keys, std::string(kOldTable), {}});
    EXPECT_EQ(run.exitStatus, 130) << run.standardError;
    EXPECT_EQ(run.resultDat, std::string(c.table));
    for (const auto& entry : std::filesystem::directory_iterator(run.folder)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(!name.starts_with("result.dat") || name == "result.dat" ||
                  name == "result.dat.lock")
          << "a temporary file left behind: " << name;
    }
  }
}

}  // namespace
