// SPDX-License-Identifier: GPL-2.0-or-later
// Which device a run takes: a window when there is a display, else the terminal when standard
// input and output are one and can show the game, else one line that says how to play headless;
// --window and --terminal choose for themselves. A program built without the window says so.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/terminal/game_in_pane.h"
#include "tests/terminal/pty_terminal.h"
#include "tests/terminal/tmux_pane.h"

namespace {

using namespace terminal_testing;

// What a finished run left: its exit status, or -1 if it did not exit normally, and all it wrote
// to standard error.
struct Ran {
  int status;
  std::string standardError;
};

// The program with no terminal and no display, as a service or CI starts it.
Ran RunWithoutTerminal(const std::string& arguments) {
  std::string errors = ::testing::TempDir() + "tolimoza-choice-XXXXXX";
  // mkstemp writes the unique name into errors itself. The descriptor is closed at once, since the
  // shell opens the file by name.
  close(mkstemp(errors.data()));
  // Both display variables are removed so that a developer's desktop does not change the outcome.
  // Standard input and output go to /dev/null, which is no terminal, and only standard error is
  // caught.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + GameBinary() + "' " +
                              arguments + " </dev/null >/dev/null 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  // The file has to be read before unlink removes it.
  const Ran ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errors)};
  unlink(errors.c_str());
  return ran;
}

TEST(DeviceChoice, WithoutATerminalOneLineSaysHowToPlayHeadless) {
  struct Case {
    std::string arguments;
    std::string reason;
  };
  // The expected reasons depend on whether the window was built in; for --terminal the reason is
  // the same in both builds.
  const Case cases[] = {
#ifdef TOLIMOZA_WINDOW
      {"", "found no display for a window, and standard input and output are no terminal"},
      {"--window", "found no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
#else
      {"", "found no terminal (standard input and output are not one)"},
      {"--window", "was built without the window"},
#endif
      {"--terminal", "found no terminal (standard input and output are not one)"},
  };
  for (const Case& c : cases) {
    const Ran ran = RunWithoutTerminal(c.arguments);
    EXPECT_EQ(ran.status, 2) << c.arguments;
    EXPECT_EQ(ran.standardError, "tolimoza: " + c.reason +
                                     "; play headless with tolimoza --headless --keys=FILE (see "
                                     "tolimoza --help)\n")
        << c.arguments;
  }
}

// These runs have neither display nor terminal, yet the message expected is about the options:
// they are judged before a device is looked for. The hint about playing headless is absent here.
TEST(DeviceChoice, OptionFaults) {
  const Ran graphics = RunWithoutTerminal("--terminal-graphics=ascii");
  EXPECT_EQ(graphics.status, 2);
  EXPECT_EQ(graphics.standardError,
            "tolimoza: --terminal-graphics needs symbols, sixel or kitty, not 'ascii' (see "
            "tolimoza --help)\n");
  const Ran both = RunWithoutTerminal("--window --terminal");
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.standardError,
            "tolimoza: choose one of --headless, --window and --terminal (see tolimoza --help)\n");
}

TEST(DeviceChoice, ATerminalThatCannotShowTheGameGetsOneLineAndNothingElse) {
  struct Case {
    std::string term;
    std::vector<std::string> arguments;
    std::string reason;
  };
  // "dumb" is tried with and without --terminal, so a terminal the program picks for itself is
  // refused in the same words as one asked for.
  const Case cases[] = {
      {"dumb", {"--terminal"}, "this terminal cannot show the game (TERM=dumb)"},
      {"dumb", {}, "this terminal cannot show the game (TERM=dumb)"},
      {"", {"--terminal"}, "this terminal cannot show the game (TERM is not set)"},
  };
  for (const Case& c : cases) {
    PtyRun run;
    run.arguments = c.arguments;
    run.folder = ::testing::TempDir();
    run.term = c.term;
    const PtyResult result = RunInPty(run, std::chrono::seconds(20));
    EXPECT_EQ(result.exitStatus, 2) << c.term;
    // The whole output is compared, so a single escape sequence sent before the refusal would fail
    // the test. The line ends in "\r\n" because the pseudo-terminal turns the program's newline
    // into both.
    EXPECT_EQ(result.output, "tolimoza: " + c.reason +
                                 "; play headless with tolimoza --headless --keys=FILE (see "
                                 "tolimoza --help)\r\n")
        << c.term;
  }
}

TEST(DeviceChoice, InATerminalWithoutADisplayTheTerminal) {
  // No device option is given, so the title screen appearing in the pane shows that the program
  // chose the terminal itself.
  const TmuxPane pane({{GameBinary(), "--mute"}});
  EXPECT_TRUE(pane.WaitFor(TitleShown));
  pane.SendKeys({"C-c"});
  // 130 is 128 + 2, the shell's way of reporting SIGINT.
  EXPECT_EQ(pane.WaitForExit(), 130);
}

TEST(DeviceChoice, WindowAsksForAWindowEvenInATerminal) {
  const TmuxPane pane({{GameBinary(), "--window"}});
  // An explicit --window must fail with status 2 and not fall back to the terminal it runs in.
  EXPECT_EQ(pane.WaitForExit(), 2);
#ifdef TOLIMOZA_WINDOW
  const std::string reason = "tolimoza: found no display";
#else
  const std::string reason = "tolimoza: was built without the window";
#endif
  // Only the start of the message is searched for, as the captured text is the pane's whole
  // screen.
  EXPECT_NE(pane.CaptureText().find(reason), std::string::npos);
}

}  // namespace
