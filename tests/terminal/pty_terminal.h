// SPDX-License-Identifier: GPL-2.0-or-later
// The program in a pseudo-terminal that a test plays the terminal of: a size in cells and in
// pixels, answers to the questions a terminal is asked at start as a sixel or kitty terminal
// gives them, and everything the program writes kept, read as fast as it comes or at a slow
// terminal's pace.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace terminal_testing {

struct PtyRun {
  std::vector<std::string> arguments;   // after the program's name
  std::string folder;                   // where it runs
  std::string term = "xterm-256color";  // TERM; empty: none
  int columns = 160;
  int rows = 50;
  int cellWidthPx = 10;
  int cellHeightPx = 20;
  bool answers = true;        // false: it answers none of the questions
  bool answersSixel = false;  // its device attributes name sixel graphics
  bool answersKitty = false;  // it takes kitty's images
  int bytesPerSecond = 0;     // how fast it reads; 0: as fast as it can
};

struct PtyResult {
  int exitStatus = -1;  // -1 when it had not ended after the time allowed
  std::chrono::milliseconds took{0};
  std::string output;
};

// Runs the program ($TOLIMOZA_BINARY) to its end, at most timeout.
PtyResult RunInPty(const PtyRun& run, std::chrono::milliseconds timeout);

}  // namespace terminal_testing
