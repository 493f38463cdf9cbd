// SPDX-License-Identifier: GPL-2.0-or-later
// Every way a run ends gives the terminal back as it was: the alternate screen left, the cursor
// shown, the modes reset and the settings (stty -g) unchanged; and a line that the program wrote
// on its way out stands on the player's screen afterwards.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tests/terminal/game_in_pane.h"
#include "tests/terminal/tmux_pane.h"

namespace {

using namespace terminal_testing;

enum class Ending { Keys, Signal, Probe };

struct ExitCase {
  const char* name;
  Ending ending;
  std::vector<std::string> keys;  // typed at the title screen (Keys), or to end the probe
  int signal = 0;                 // sent at the title screen (Signal)
  std::string probe;              // how the probe ends (Probe)
  bool tableOpens = true;         // result.dat is a file, not a folder
  int status;
  std::string shownAfter;  // a line on the screen once the program has ended
};

const ExitCase kCases[] = {
    {"CtrlC", Ending::Keys, {"C-c"}, 0, "", true, 130, ""},
    {"CtrlCWhileTyping", Ending::Keys, {"1", "2", "C-c"}, 0, "", true, 130, ""},
    // A folder named result.dat cannot be opened as the table when the game ends.
    {"FileFailure",
     Ending::Keys,
     {"0", "Enter", "Escape"},
     0,
     "",
     false,
     1,
     "Open : result.dat. Dos Error Code 21"},
    {"Interrupt", Ending::Signal, {}, SIGINT, "", true, 128 + SIGINT, ""},
    {"Terminate", Ending::Signal, {}, SIGTERM, "", true, 128 + SIGTERM, ""},
    {"HangUp", Ending::Signal, {}, SIGHUP, "", true, 128 + SIGHUP, ""},
    {"RunTimeError",
     Ending::Probe,
     {"Enter"},
     0,
     "run-time-error",
     true,
     4,
     "tolimoza: run-time error: a check failed on purpose"},
    // The shell reports a program killed by SIGABRT as 128 + 6.
    {"Abort", Ending::Probe, {"Enter"}, 0, "abort", true, 128 + SIGABRT, ""},
};

class ExitPaths : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitPaths, GiveTheTerminalBack) {
  const ExitCase& c = GetParam();
  PaneRun run;
  run.command = c.ending == Ending::Probe
                    ? std::vector<std::string>{TERMINAL_EXIT_PROBE, c.probe}
                    : std::vector<std::string>{GameBinary(), "--terminal", "--mute"};
  run.resultDatIsAFolder = !c.tableOpens;
  const TmuxPane pane(run);
  if (c.ending == Ending::Probe) {
    ASSERT_TRUE(pane.WaitFor([](const CapturedScreen& s) { return s.Text(1, 1, 5) == "PROBE"; }));
  } else {
    ASSERT_TRUE(pane.WaitFor(TitleShown)) << pane.Folder();
  }
  EXPECT_EQ(pane.Format("#{alternate_on}"), "1");
  if (c.ending == Ending::Signal) {
    ASSERT_EQ(kill(pane.ProgramPid(), c.signal), 0);
  } else {
    for (const std::string& key : c.keys) pane.SendKeys({key});
  }

  EXPECT_EQ(pane.WaitForExit(), c.status);
  EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
  EXPECT_FALSE(pane.SettingsBefore().empty());
  EXPECT_EQ(pane.Format("#{alternate_on} #{cursor_flag} #{wrap_flag} #{insert_flag}"), "0 1 1 0");
  const std::string screen = pane.CaptureText();
  EXPECT_EQ(screen.find("INTRODUZCA"), std::string::npos) << "the game's screen is gone";
  if (!c.shownAfter.empty()) {
    EXPECT_NE(screen.find(c.shownAfter), std::string::npos) << screen;
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, ExitPaths, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
