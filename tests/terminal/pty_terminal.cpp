// SPDX-License-Identifier: GPL-2.0-or-later
// forkpty() gives the program its terminal; the test reads the other side in a poll() loop,
// answering the queries as it meets them in the output.
#include "tests/terminal/pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "tests/terminal/game_in_pane.h"

namespace terminal_testing {
namespace {

using Clock = std::chrono::steady_clock;

// Both searches start at answeredUpTo in the whole output kept so far, so a query cut in two by a
// read is found once its rest has arrived. npos is the largest size_t, so min picks the earlier
// query, or the only one found. The position moves past a query even when no answer is due, which
// keeps the loop from meeting it again.
void Answer(int master, const std::string& output, std::size_t& answeredUpTo, const PtyRun& run) {
  for (;;) {
    const std::size_t kitty = output.find("\x1b_Gi=31,", answeredUpTo);
    const std::size_t attributes = output.find("\x1b[c", answeredUpTo);
    const std::size_t next = std::min(kitty, attributes);
    if (next == std::string::npos) return;
    std::string answer;
    if (next == kitty) {
      if (run.answersKitty) answer = "\x1b_Gi=31;OK\x1b\\";
      answeredUpTo = kitty + 7;
    } else {
      answer = run.answersSixel ? "\x1b[?62;4;22c" : "\x1b[?62;22c";
      answeredUpTo = attributes + 3;
    }
    if (!answer.empty() && write(master, answer.data(), answer.size()) < 0) return;
  }
}

}  // namespace

PtyResult RunInPty(const PtyRun& run, std::chrono::milliseconds timeout) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(run.columns);
  size.ws_row = static_cast<unsigned short>(run.rows);
  size.ws_xpixel = static_cast<unsigned short>(run.columns * run.cellWidthPx);
  size.ws_ypixel = static_cast<unsigned short>(run.rows * run.cellHeightPx);
  // Fetched before the fork, so the child only has to use its own copy of the string.
  const std::string binary = GameBinary();
  const Clock::time_point start = Clock::now();
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  // The child leaves through _exit, so the test's exit handlers and buffered output do not run a
  // second time in it. It gets here only when chdir or execv fails, and 127 is the status a shell
  // gives for a command it cannot find.
  if (pid == 0) {
    if (chdir(run.folder.c_str()) != 0) _exit(127);
    if (run.term.empty()) {
      unsetenv("TERM");
    } else {
      setenv("TERM", run.term.c_str(), 1);
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("TMUX");
    unsetenv("COLORTERM");
    // The pointers borrow from binary and run.arguments, which stay in place until execv replaces
    // the process.
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& argument : run.arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  PtyResult result;
  std::size_t answeredUpTo = 0;
  int status = 0;
  bool ended = false;
  // A slow terminal takes a chunk, then pauses as long as its speed asks.
  const std::size_t chunk = run.bytesPerSecond > 0 ? 4096 : 65536;
  std::vector<char> buffer(chunk);
  for (;;) {
    if (Clock::now() - start > timeout) break;
    pollfd ready{master, POLLIN, 0};
    // The wait is at most 20 ms, so a silent program still lets the loop look at the timeout and
    // at whether the child has ended.
    if (poll(&ready, 1, 20) > 0) {
      const ssize_t length = read(master, buffer.data(), buffer.size());
      if (length > 0) {
        result.output.append(buffer.data(), static_cast<std::size_t>(length));
        if (run.answers) Answer(master, result.output, answeredUpTo, run);
        if (run.bytesPerSecond > 0) {
          // A read of 4096 bytes at 40960 bytes per second sleeps 100000 microseconds, a tenth of
          // a second.
          std::this_thread::sleep_for(
              std::chrono::microseconds(length * 1'000'000LL / run.bytesPerSecond));
        }
      } else if (ended) {
        break;  // everything read, and the program has gone
      }
    }
    // Once the child is reaped its pid is no longer ours to wait for, so ended keeps waitpid from
    // being called again.
    if (!ended && waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      result.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }
    // Output can still lie in the terminal after the program has gone, so the loop goes on while
    // poll reports bytes to read.
    if (ended && !(ready.revents & POLLIN)) break;
  }
  // The second waitpid blocks until the killed child is reaped. Its status is dropped, so
  // exitStatus stays -1 and took stays 0.
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else {
    // Death by a signal is told as a shell does: signal 11 gives 139.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  close(master);
  return result;
}

}  // namespace terminal_testing
