// SPDX-License-Identifier: GPL-2.0-or-later
// The program in a terminal of its own for a test: a detached tmux pane on a tmux server of its
// own (its own socket, so nothing else is touched), keys sent as a player types them, the pane
// read back, and the server ended with the test.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/terminal/captured_screen.h"

namespace terminal_testing {

struct PaneRun {
  std::vector<std::string> command;           // the program and its arguments
  std::vector<std::string> environment = {};  // NAME=value for the program, more than tmux's
  int columns = 160;
  int rows = 50;
  std::string resultDat = {};       // the table's file
  std::string keyScript = {};       // keys.txt in the folder, when not empty
  bool resultDatIsAFolder = false;  // so that opening it fails
};

class TmuxPane {
 public:
  // Starts the program in a fresh folder, between two readings of the terminal's settings.
  explicit TmuxPane(const PaneRun& run);
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;
  ~TmuxPane();

  // Keys in tmux's names: "0", "Enter", "Escape", "Right", "C-c".
  void SendKeys(const std::vector<std::string>& keys) const;
  // Bytes as the terminal would send them to the program (a mouse report, say), as they are.
  void SendBytes(const std::string& bytes) const;
  // Gives the pane a new size, as a player resizing the terminal does.
  void Resize(int columns, int rows) const;
  // The pane as it shows now, with its colours.
  std::string CaptureText() const;
  CapturedScreen Capture() const { return CapturedScreen(CaptureText()); }
  // Waits until the pane shows what ready accepts; false when it has not after timeout (what
  // the pane showed is then kept in the folder as timed-out.txt).
  bool WaitFor(const std::function<bool(const CapturedScreen&)>& ready,
               std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
  // A tmux format of the pane: "#{alternate_on}", "#{cursor_flag}", "#{cursor_x}".
  std::string Format(const std::string& format) const;

  // The program's pid, once it runs.
  int ProgramPid() const;
  // Waits for the program to end: its exit status, or nullopt after the timeout.
  std::optional<int> WaitForExit(
      std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
  // The terminal's settings (stty -g) before the program started and after it ended.
  std::string SettingsBefore() const;
  std::string SettingsAfter() const;
  const std::string& Folder() const { return folder_; }

 private:
  std::string Tmux(const std::string& arguments) const;

  std::string socket_;
  std::string folder_;
};

std::string ReadFile(const std::string& path);

}  // namespace terminal_testing
