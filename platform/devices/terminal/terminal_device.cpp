// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal device's medium: raw bytes read and decoded into keys, ppoll() to sleep, and frames
// written as one update of text and pictures, as fast as the terminal takes them.
#include "platform/devices/terminal/terminal_device.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "platform/devices/terminal/console_text.h"
#include "platform/devices/terminal/terminal_queries.h"
#include "platform/devices/terminal/tty.h"
#include "platform/run/device_input.h"

namespace platform::terminal {
namespace {

constexpr std::int64_t kEscapeTimeoutUs = kEscapeTimeoutMs * 1000;
// Frames are drawn whole before the terminal shows them, where it knows how.
constexpr std::string_view kBeginUpdate = "\x1b[?2026h\x1b[?25l";
constexpr std::string_view kEndUpdate = "\x1b[?2026l";
constexpr std::string_view kClear = "\x1b[0m\x1b[2J";

// A terminal that draws no characters where it is told to (a printer's, an editor's buffer)
// says so in TERM, or sets none.
bool CannotShowTheGame(std::string& error) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "this terminal cannot show the game (TERM is not set)";
    return true;
  }
  if (std::string_view(term) == "dumb") {
    error = "this terminal cannot show the game (TERM=dumb)";
    return true;
  }
  return false;
}

timespec Timespec(std::int64_t us) {
  return {static_cast<time_t>(us / 1'000'000), static_cast<long>(us % 1'000'000 * 1000)};
}

}  // namespace

std::unique_ptr<Device> OpenTerminal(const TerminalDeviceOptions& options, std::string& error) {
  return TerminalDevice::Open(options, error);
}

std::unique_ptr<TerminalDevice> TerminalDevice::Open(const TerminalDeviceOptions& options,
                                                     std::string& error) {
  if (!TerminalAvailable()) {
    error = "found no terminal (standard input and output are not one)";
    return nullptr;
  }
  if (CannotShowTheGame(error)) return nullptr;
  std::unique_ptr<TerminalDevice> device(new TerminalDevice());
  // The sound comes first, so that a notice that there is none stays on the player's screen.
  device->OpenSound({options.volume, options.mute});
  if (!EnterTerminal(error)) return nullptr;
  device->open_ = true;
  device->replies_ = AskTerminal(device->typedAtStart_);
  std::string notice;
  const TerminalLook look =
      DetectLook(environ, device->replies_, options.graphics, options.sextants, notice);
  // Kept with the rest of standard error, and shown when the terminal is given back.
  if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());
  device->picture_ = std::make_unique<Picture>(look);
  device->Start();
  return device;
}

void TerminalDevice::Shutdown() {
  if (!open_) return;
  open_ = false;
  // A frame cut short is cancelled as the terminal is given back.
  output_.clear();
  written_ = 0;
  LeaveTerminal();
  CloseSound();
}

void TerminalDevice::Poll() {
  if (!typedAtStart_.empty()) {
    std::vector<Key> keys;
    decoder_.Feed(std::exchange(typedAtStart_, {}), keys);
    lastByteUs_ = NowUs();
    TakeKeys(keys);
  }
  if (Writing()) WriteOn();
  if (decoder_.Pending() && NowUs() >= lastByteUs_ + kEscapeTimeoutUs) EndTimedOutSequence();
  TraceSound();
}

void TerminalDevice::EndTimedOutSequence() {
  std::vector<Key> keys;
  decoder_.TimedOut(keys);
  TakeKeys(keys);
}

void TerminalDevice::TakeKeys(const std::vector<Key>& keys) {
  // Raw mode hands Ctrl-C over as a key like any other.
  for (const Key key : keys) LiveKeyTyped(key);
}

void TerminalDevice::WriteOn() {
  const std::optional<std::size_t> taken =
      WriteWhatTheTerminalTakes(std::string_view(output_).substr(written_));
  // The terminal has gone: nobody is left to play.
  if (!taken) PlayerInterrupted();
  written_ += *taken;
  if (Writing()) return;
  output_.clear();
  written_ = 0;
  if (skipped_) {
    skipped_ = false;
    PictureLost();
  }
}

void TerminalDevice::Sleep(const Nap& nap) {
  std::int64_t untilUs = WithSoundUpkeep(nap).untilUs;
  if (decoder_.Pending()) untilUs = std::min(untilUs, lastByteUs_ + kEscapeTimeoutUs);
  for (;;) {
    const bool writing = Writing();
    pollfd ready[3] = {{STDIN_FILENO, POLLIN, 0},
                       {ResizeFd(), POLLIN, 0},
                       {OutputFd(), static_cast<short>(writing ? POLLOUT : 0), 0}};
    timespec timeout{};
    const timespec* limit = nullptr;
    if (untilUs != kNever) {
      timeout = Timespec(std::max<std::int64_t>(0, untilUs - NowUs()));
      limit = &timeout;
    }
    if (ppoll(ready, writing ? 3 : 2, limit, nullptr) <= 0) {
      Poll();
      return;
    }
    if (ready[1].revents & POLLIN) {
      ResizeSeen();
      resized_ = true;
      PictureLost();
    }
    if (ready[0].revents & POLLIN) ReadInput();
    // The terminal has gone: nobody is left to play.
    if (ready[0].revents & (POLLHUP | POLLERR | POLLNVAL)) PlayerInterrupted();
    const bool elseHappened = ready[0].revents != 0 || ready[1].revents != 0;
    if (writing && (ready[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const bool skipped = skipped_;
      WriteOn();
      // The nap goes on while the frame is written, unless a frame skipped meanwhile may now
      // be shown.
      if (!elseHappened && (Writing() || !skipped)) continue;
    }
    return;
  }
}

void TerminalDevice::ReadInput() {
  char bytes[256];
  const ssize_t length = read(STDIN_FILENO, bytes, sizeof bytes);
  if (length < 0 && errno != EINTR && errno != EAGAIN) PlayerInterrupted();
  if (length <= 0) return;
  lastByteUs_ = NowUs();
  std::vector<Key> keys;
  std::vector<CellClick> clicks;
  decoder_.Feed(WithoutLateReplies(std::string_view(bytes, static_cast<std::size_t>(length))), keys,
                &clicks);
  // In the order they came: the keys before each click, the click, and the rest.
  std::size_t typed = 0;
  for (const CellClick& click : clicks) {
    TakeKeys({keys.begin() + static_cast<long>(typed),
              keys.begin() + static_cast<long>(click.keysBefore)});
    typed = click.keysBefore;
    TakeClick(click);
  }
  TakeKeys({keys.begin() + static_cast<long>(typed), keys.end()});
}

void TerminalDevice::TakeClick(const CellClick& click) {
  // The console's cells from the top left in text mode; the picture's frame, from the same
  // corner, in graphics mode. A press on the middle of the cell.
  const bool text = shownMode_ == DisplayMode::Text;
  const int columns = text ? kTextColumns : picture_->Columns();
  const int rows = text ? kTextRows : picture_->Rows();
  if (click.column < 1 || click.row < 1 || click.column > columns || click.row > rows) return;
  PointerPressed((2 * click.column - 1) * kScreenWidth / (2 * columns),
                 (2 * click.row - 1) * kScreenHeight / (2 * rows));
}

bool TerminalDevice::Present(const Frame& frame) {
  // Only the latest picture is ever sent: this one waits until the terminal has taken the last.
  if (Writing()) {
    skipped_ = true;
    return false;
  }
  const Screen& screen = frame.screen;
  const bool whole = resized_ || screen.mode != shownMode_ || screen.revision != shownRevision_;
  // The terminal blinks its own cursor: only where it stands and its colour matter here.
  std::optional<TextCursor> cursor = frame.cursor;
  if (cursor) cursor->lit = true;
  // The terminal's cells are the console's only in text mode; over a picture it shows none.
  if (screen.mode != DisplayMode::Text) cursor.reset();
  if (!whole && cursor == shownCursor_) return false;
  std::string out(kBeginUpdate);
  if (resized_ || screen.mode != shownMode_) {
    size_ = CurrentTerminalSize();
    if (size_.widthPx == 0 && replies_.cellWidthPx > 0 && replies_.cellHeightPx > 0) {
      size_.widthPx = size_.columns * replies_.cellWidthPx;
      size_.heightPx = size_.rows * replies_.cellHeightPx;
    }
    picture_->Fit(size_);
    out += kClear;
  }
  if (whole) {
    if (screen.mode == DisplayMode::Text) {
      out += ConsoleText(screen.console, size_.columns, size_.rows);
    } else {
      out += picture_->Render(screen, frame.palette);
    }
  }
  out += ConsoleCursor(cursor, size_.columns, size_.rows);
  out += kEndUpdate;
  output_ = std::move(out);
  written_ = 0;
  WriteOn();
  resized_ = false;
  shownMode_ = screen.mode;
  shownRevision_ = screen.revision;
  shownCursor_ = cursor;
  return true;
}

}  // namespace platform::terminal
