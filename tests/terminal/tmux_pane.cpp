// SPDX-License-Identifier: GPL-2.0-or-later
// tmux driven through its command line. The pane runs a small shell script that reads the
// terminal's settings, runs the program and reads them again, then keeps the pane open.
#include "tests/terminal/tmux_pane.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace terminal_testing {
namespace {

// The pause between two looks at the pane or at the script's files, shared by the three waiting
// methods.
constexpr auto kPollStep = std::chrono::milliseconds(50);

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// is closed, escaped and opened again: it's becomes 'it'\''s'. Empty text becomes '', which still
// counts as an argument.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Gives what the command printed, read to its end. The exit status is dropped, and a pipe that
// does not open gives an empty string.
std::string Output(const std::string& command) {
  std::string output;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t length; (length = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      output.append(buffer, length);
    }
    pclose(pipe);
  }
  return output;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The pane's script: $1 the folder, then the program and its arguments.
constexpr char kScript[] = R"(cd "$1" && shift
stty -g > settings.before
sh -c 'echo $$ > program.pid; exec "$@"' program "$@"
echo $? > exit.status
stty -g > settings.after
exec sleep 600
)";

}  // namespace

// A file that cannot be opened reads as empty. The waiting methods rely on this: they treat a file
// not yet there like one not yet filled.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The folder and its files must be complete before tmux starts, because the script runs at once.
// Each ofstream here is a temporary, closed at the end of its statement.
TmuxPane::TmuxPane(const PaneRun& run) {
  static int panes = 0;
  // The pid keeps test processes running side by side apart, and the counter keeps apart the panes
  // of one process.
  socket_ = "tolimoza-test-" + std::to_string(getpid()) + "-" + std::to_string(++panes);
  // mkdtemp overwrites the six X in place, so folder_ holds the real name afterwards.
  folder_ = ::testing::TempDir() + "tolimoza-pane-XXXXXX";
  if (mkdtemp(folder_.data()) == nullptr) ADD_FAILURE() << "no folder for the pane";
  std::ofstream(folder_ + "/pane.sh") << kScript;
  if (!run.keyScript.empty()) std::ofstream(folder_ + "/keys.txt") << run.keyScript;
  if (run.resultDatIsAFolder) {
    std::filesystem::create_directory(folder_ + "/result.dat");
  } else {
    std::ofstream(folder_ + "/result.dat", std::ios::binary) << run.resultDat;
  }

  // No display, so that nothing opens a window; the rest as the test says.
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u COLORTERM";
  for (const std::string& variable : run.environment) command += " " + Quoted(variable);
  // Words are quoted here for the shell in the pane, and the whole command is quoted once more
  // below for the shell that popen starts. With one level less, a space in an argument would split
  // it.
  command += " sh " + Quoted(folder_ + "/pane.sh") + " " + Quoted(folder_);
  for (const std::string& word : run.command) command += " " + Quoted(word);
  // The empty configuration keeps the user's tmux settings out, and -d lets the session start
  // without a terminal to attach to.
  Tmux("-f /dev/null new-session -d -s pane -x " + std::to_string(run.columns) + " -y " +
       std::to_string(run.rows) + " " + Quoted(command));
}

// The server ends first, and with it the script that would otherwise sleep on in the folder.
TmuxPane::~TmuxPane() {
  Tmux("kill-server");
  // A failed test's folder stays, with what the pane last showed.
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder_);
}

// The arguments go into the command line as they are, so callers quote whatever may hold special
// characters. Errors are discarded and show only as empty output.
std::string TmuxPane::Tmux(const std::string& arguments) const {
  // A test run inside tmux must not reach the server it runs in.
  return Output("env -u TMUX tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
}

void TmuxPane::SendKeys(const std::vector<std::string>& keys) const {
  std::string arguments = "send-keys -t pane";
  for (const std::string& key : keys) arguments += " " + Quoted(key);
  Tmux(arguments);
}

// With -l tmux looks up no key names: "Enter" arrives as five letters.
void TmuxPane::SendBytes(const std::string& bytes) const {
  Tmux("send-keys -t pane -l " + Quoted(bytes));
}

void TmuxPane::Resize(int columns, int rows) const {
  Tmux("resize-window -t pane -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

// -e keeps the escape sequences that carry the colours, and -p prints the capture instead of
// storing it in a tmux buffer.
std::string TmuxPane::CaptureText() const {
  return Tmux("capture-pane -e -p -t pane");
}

// ready is called on each new capture, so it may keep state between calls, for example to see
// whether the screen has stopped changing. Time spent inside it counts towards the timeout.
bool TmuxPane::WaitFor(const std::function<bool(const CapturedScreen&)>& ready,
                       std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  std::string text;
  while (std::chrono::steady_clock::now() < end) {
    text = CaptureText();
    if (ready(CapturedScreen(text))) return true;
    std::this_thread::sleep_for(kPollStep);
  }
  std::ofstream(folder_ + "/timed-out.txt", std::ios::binary) << text;
  return false;
}

std::string TmuxPane::Format(const std::string& format) const {
  return Trimmed(Tmux("display-message -p -t pane " + Quoted(format)));
}

// The script's inner shell writes its own pid and then becomes the program through exec, so the
// number is the program's. 200 tries with 50 ms between them give it about 10 seconds before -1.
int TmuxPane::ProgramPid() const {
  for (int tries = 0; tries < 200; ++tries) {
    const std::string pid = Trimmed(ReadFile(folder_ + "/program.pid"));
    if (!pid.empty()) return std::stoi(pid);
    std::this_thread::sleep_for(kPollStep);
  }
  return -1;
}

std::optional<int> TmuxPane::WaitForExit(std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    // The shell creates the file before echo fills it, so an empty status means not yet, not zero.
    const std::string status = Trimmed(ReadFile(folder_ + "/exit.status"));
    // The settings are read right after the status is written.
    if (!status.empty() && !Trimmed(ReadFile(folder_ + "/settings.after")).empty()) {
      return std::stoi(status);
    }
    std::this_thread::sleep_for(kPollStep);
  }
  return std::nullopt;
}

std::string TmuxPane::SettingsBefore() const {
  return Trimmed(ReadFile(folder_ + "/settings.before"));
}
// Empty until the script has read the settings again, so call it after WaitForExit has given a
// status.
std::string TmuxPane::SettingsAfter() const {
  return Trimmed(ReadFile(folder_ + "/settings.after"));
}

}  // namespace terminal_testing
