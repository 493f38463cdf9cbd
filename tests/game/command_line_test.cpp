// SPDX-License-Identifier: GPL-2.0-or-later
// The command line: faults are one clear line on stderr and status 2; --help and --version.
#include <gtest/gtest.h>

#include "tests/support/game_run.h"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;

TEST(CommandLine, FaultsAreOneLineAndStatus2) {
  struct Case {
    std::string keys;
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {"enter", {"--bogus"}, "tolimoza: unknown option '--bogus' (see tolimoza --help)\n"},
      {"enter",
       {"--keys"},
       "tolimoza: option --keys needs a value (--keys=...) (see tolimoza --help)\n"},
      {"enter",
       {"--headless=yes"},
       "tolimoza: option --headless takes no value (see tolimoza --help)\n"},
      {"enter",
       {"--time-of-day=25:00"},
       "tolimoza: --time-of-day needs HH:MM:SS.hh, not '25:00' (see tolimoza --help)\n"},
      {"enter",
       {"--keys=missing.txt"},
       "tolimoza: cannot read the key script missing.txt (see tolimoza --help)\n"},
      {"enter\n up\n  sideways",
       {},
       "tolimoza: key script keys.txt, line 3: unknown token 'sideways' (see tolimoza --help)\n"},
  };
  for (const Case& c : cases) {
    const GameRun run = RunGame({c.keys, std::nullopt, c.arguments});
    EXPECT_EQ(run.exitStatus, 2) << c.message;
    EXPECT_EQ(run.standardError, c.message);
    EXPECT_EQ(run.textDump.size(), 0u) << "nothing ran";
  }
}

TEST(CommandLine, HelpAndVersion) {
  const GameRun help = RunGame({"", std::nullopt, {"--help"}});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.standardOutput.find("--headless"), std::string::npos);
  EXPECT_NE(help.standardOutput.find("--keys=FILE"), std::string::npos);
  const GameRun version = RunGame({"", std::nullopt, {"--version"}});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.standardOutput.rfind("tolimoza ", 0), 0u);
}

TEST(CommandLine, TheTimeOfDayChoosesTheDeal) {
  // Level 2 deals from one sequence seeded by the time of day: another time, another deal.
  const std::string keys = "\"2\" enter";
  const GameRun a = RunGame({keys, std::nullopt, {"--time-of-day=10:00:00.00"}});
  const GameRun b = RunGame({keys, std::nullopt, {"--time-of-day=10:00:00.00"}});
  ASSERT_TRUE(a.screenshot && b.screenshot);
  EXPECT_TRUE(*a.screenshot == *b.screenshot);
  EXPECT_EQ(a.soundLog, b.soundLog);
  // The deal itself is hidden under the backs; what differs is the shifts, seen by turning a card.
  const std::string turn = keys + " enter";
  const GameRun d = RunGame({turn, std::nullopt, {"--time-of-day=10:00:00.00"}});
  const GameRun e = RunGame("time-of-day:17:45:12.30 " + turn);
  ASSERT_TRUE(d.screenshot && e.screenshot);
  EXPECT_FALSE(*d.screenshot == *e.screenshot);
}

}  // namespace
