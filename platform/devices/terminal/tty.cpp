// SPDX-License-Identifier: GPL-2.0-or-later
// Raw mode and the alternate screen, and their undoing. Everything a signal handler needs is
// set up front in plain variables, so that the handler restores the terminal with write and
// tcsetattr alone.
#include "platform/devices/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace platform::terminal {
namespace {

// Takes the screen for the game: the alternate screen, no cursor, no wrapping, a blinking
// underline for the cursor when it shows, as the PC's was, and the mouse's presses reported (in
// SGR's form, where the terminal has it).
constexpr std::string_view kTakeScreen =
    "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[3 q\x1b[0m\x1b[2J\x1b[?1000h\x1b[?1006h";
// Cancels a sequence that a signal may have cut short, ends a synchronised update, stops the
// mouse's reports, then resets the attributes, the cursor's shape, wrapping and the cursor, and
// leaves the alternate screen.
constexpr std::string_view kGiveScreenBack =
    "\x18\x1b[?2026l\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[0 q\x1b[?7h\x1b[?25h\x1b[?1049l";

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array kFaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

bool entered = false;
int outputFd = -1;  // the terminal, while standard output writes to the kept file
termios savedModes{};
int resizePipe[2] = {-1, -1};
struct Kept {
  int fd;          // STDOUT_FILENO or STDERR_FILENO
  int saved = -1;  // where it wrote before
  int file = -1;   // what was written meanwhile
};
std::array<Kept, 2> kept = {Kept{STDOUT_FILENO}, Kept{STDERR_FILENO}};
struct sigaction previousActions[NSIG];

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written > 0) {
      text.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd ready{fd, POLLOUT, 0};
      poll(&ready, 1, -1);
    } else if (!(written < 0 && errno == EINTR)) {
      return;  // the terminal has gone
    }
  }
}

// Only async-signal-safe calls from here to the end of the handlers.
void RestoreModes(int action) {
  WriteAll(outputFd, kGiveScreenBack);
  tcsetattr(STDIN_FILENO, action, &savedModes);
}

// Puts standard output and error back and shows what they were given meanwhile.
void ShowKept() {
  for (Kept& stream : kept) {
    if (stream.saved < 0) continue;
    dup2(stream.saved, stream.fd);
    close(stream.saved);
    stream.saved = -1;
    char buffer[4096];
    for (off_t at = 0;;) {
      const ssize_t length = pread(stream.file, buffer, sizeof buffer, at);
      if (length <= 0) break;
      WriteAll(stream.fd, std::string_view(buffer, static_cast<std::size_t>(length)));
      at += length;
    }
    close(stream.file);
    stream.file = -1;
  }
}

void OnEndingSignal(int signal) {
  RestoreModes(TCSANOW);
  ShowKept();
  _exit(128 + signal);
}

// The fault happens again once the handler returns, now with the default action.
void OnFaultSignal(int) {
  RestoreModes(TCSANOW);
  ShowKept();
}

void OnResize(int) {
  const int savedErrno = errno;
  const char byte = 'r';
  [[maybe_unused]] const ssize_t ignored = write(resizePipe[1], &byte, 1);
  errno = savedErrno;
}

void Handle(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, &previousActions[signal]);
}

void Keep(Kept& stream) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return;
  stream.file = dup(fileno(file));
  std::fclose(file);
  stream.saved = dup(stream.fd);
  dup2(stream.file, stream.fd);
}

// The terminal on a file description of its own that never blocks, so that a slow terminal holds
// up only the picture; standard output's own (shared with the shell) keeps its flags.
int OpenOutput() {
  const char* name = ttyname(STDOUT_FILENO);
  const int fd = name != nullptr ? open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK) : -1;
  return fd >= 0 ? fd : fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
}

}  // namespace

bool EnterTerminal(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output are not a terminal";
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &savedModes) != 0 || pipe2(resizePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = "cannot set up the terminal";
    return false;
  }
  outputFd = OpenOutput();
  termios raw = savedModes;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;

  std::fflush(stdout);
  std::fflush(stderr);
  Keep(kept[0]);
  if (isatty(STDERR_FILENO)) Keep(kept[1]);
  for (const int signal : kEndingSignals) Handle(signal, OnEndingSignal, 0);
  for (const int signal : kFaultSignals) Handle(signal, OnFaultSignal, SA_RESETHAND);
  Handle(SIGWINCH, OnResize, SA_RESTART);
  entered = true;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  WriteAll(outputFd, kTakeScreen);
  return true;
}

void LeaveTerminal() {
  if (!entered) return;
  entered = false;
  std::fflush(stdout);
  std::fflush(stderr);
  // Keys typed and not read were meant for the game, not for the shell that comes back.
  RestoreModes(TCSAFLUSH);
  for (const int signal : kEndingSignals) sigaction(signal, &previousActions[signal], nullptr);
  for (const int signal : kFaultSignals) sigaction(signal, &previousActions[signal], nullptr);
  sigaction(SIGWINCH, &previousActions[SIGWINCH], nullptr);
  ShowKept();
  close(outputFd);
  close(resizePipe[0]);
  close(resizePipe[1]);
  outputFd = resizePipe[0] = resizePipe[1] = -1;
}

void WriteTerminal(std::string_view text) {
  WriteAll(outputFd, text);
}

std::optional<std::size_t> WriteWhatTheTerminalTakes(std::string_view text) {
  const ssize_t written = write(outputFd, text.data(), text.size());
  if (written >= 0) return static_cast<std::size_t>(written);
  if (errno == EAGAIN || errno == EINTR) return 0;
  return std::nullopt;
}

int OutputFd() {
  return outputFd;
}

TerminalSize CurrentTerminalSize() {
  winsize size{};
  if (ioctl(outputFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
  return {size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

int ResizeFd() {
  return resizePipe[0];
}

void ResizeSeen() {
  char bytes[64];
  while (read(resizePipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace platform::terminal
