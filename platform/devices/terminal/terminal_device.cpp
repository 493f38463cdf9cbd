// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal device's medium: raw bytes read and decoded into keys, ppoll() to sleep, and frames
// written as one update of text and pictures.
#include "platform/devices/terminal/terminal_device.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/devices/terminal/console_text.h"
#include "platform/devices/terminal/tty.h"
#include "platform/run/device_input.h"

namespace platform::terminal {
namespace {

constexpr std::int64_t kEscapeTimeoutUs = kEscapeTimeoutMs * 1000;
// Frames are drawn whole before the terminal shows them, where it knows how.
constexpr std::string_view kBeginUpdate = "\x1b[?2026h\x1b[?25l";
constexpr std::string_view kEndUpdate = "\x1b[?2026l";
constexpr std::string_view kClear = "\x1b[0m\x1b[2J";

}  // namespace

bool TerminalAvailable() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

std::unique_ptr<Device> OpenTerminal(const TerminalDeviceOptions& options, std::string& error) {
  return TerminalDevice::Open(options, error);
}

std::unique_ptr<TerminalDevice> TerminalDevice::Open(const TerminalDeviceOptions& options,
                                                     std::string& error) {
  if (!TerminalAvailable()) {
    error = "found no terminal (standard input and output are not one)";
    return nullptr;
  }
  std::unique_ptr<TerminalDevice> device(new TerminalDevice());
  // The sound comes first, so that a notice that there is none stays on the player's screen.
  device->OpenSound({options.volume, options.mute});
  ChafaTermInfo* info = TermInfoFor(environ);
  device->picture_ = std::make_unique<Picture>(DetectLook(environ, options.graphics), info);
  chafa_term_info_unref(info);
  if (!EnterTerminal(error)) return nullptr;
  device->open_ = true;
  device->Start();
  return device;
}

void TerminalDevice::Shutdown() {
  if (!open_) return;
  open_ = false;
  LeaveTerminal();
  Sound().Close();
}

void TerminalDevice::Poll() {
  if (decoder_.Pending() && NowUs() >= lastByteUs_ + kEscapeTimeoutUs) EndTimedOutSequence();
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

void TerminalDevice::Sleep(const Nap& nap) {
  std::int64_t untilUs = nap.untilUs;
  if (decoder_.Pending()) untilUs = std::min(untilUs, lastByteUs_ + kEscapeTimeoutUs);
  pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {ResizeFd(), POLLIN, 0}};
  timespec timeout{};
  const timespec* limit = nullptr;
  if (untilUs != kNever) {
    const std::int64_t remainingUs = std::max<std::int64_t>(0, untilUs - NowUs());
    timeout.tv_sec = static_cast<time_t>(remainingUs / 1'000'000);
    timeout.tv_nsec = static_cast<long>(remainingUs % 1'000'000 * 1000);
    limit = &timeout;
  }
  if (ppoll(ready, 2, limit, nullptr) <= 0) {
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
}

void TerminalDevice::ReadInput() {
  char bytes[256];
  const ssize_t length = read(STDIN_FILENO, bytes, sizeof bytes);
  if (length < 0 && errno != EINTR && errno != EAGAIN) PlayerInterrupted();
  if (length <= 0) return;
  lastByteUs_ = NowUs();
  std::vector<Key> keys;
  decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(length)), keys);
  TakeKeys(keys);
}

bool TerminalDevice::Present(const Frame& frame) {
  const Screen& screen = frame.screen;
  const bool whole = resized_ || screen.mode != shownMode_ || screen.revision != shownRevision_;
  // The terminal blinks its own cursor: only where it stands and its colour matter here.
  std::optional<TextCursor> cursor = frame.cursor;
  if (cursor) cursor->lit = true;
  if (!whole && cursor == shownCursor_) return false;
  std::string out(kBeginUpdate);
  if (resized_ || screen.mode != shownMode_) {
    size_ = CurrentTerminalSize();
    picture_->Fit(size_);
    out += kClear;
  }
  if (whole) {
    if (screen.mode == DisplayMode::Text) {
      out += ConsoleText(screen.console, size_.columns, size_.rows);
    } else {
      out += picture_->Render(screen.raster, frame.palette);
    }
  }
  out += ConsoleCursor(cursor, size_.columns, size_.rows);
  out += kEndUpdate;
  WriteTerminal(out);
  resized_ = false;
  shownMode_ = screen.mode;
  shownRevision_ = screen.revision;
  shownCursor_ = cursor;
  return true;
}

}  // namespace platform::terminal
