// The terminal backend's waits: typed bytes are decoded and delivered and frames shown until the
// wake time, sleeping in ppoll() in between. A frame is shown when the screen has changed, at
// most once every kFrameUs, and never when it would make the wait end late, so that showing the
// screen never holds up Delay.
#include "platform/devices/terminal/terminal_run.h"

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/devices/terminal/console_text.h"
#include "platform/devices/terminal/tty.h"
#include "platform/run/run.h"
#include "platform/run_tools/key_recorder.h"
#include "platform/services/clock.h"

namespace platform::terminal {
namespace {

// A terminal, often over a network, takes 30 frames a second well.
constexpr std::int64_t kFrameUs = 33'333;
constexpr std::int64_t kEscapeTimeoutUs = kEscapeTimeoutMs * 1000;
constexpr std::uint8_t kCtrlC = 3;
// Frames are drawn whole before the terminal shows them, where it knows how.
constexpr std::string_view kBeginUpdate = "\x1b[?2026h\x1b[?25l";
constexpr std::string_view kEndUpdate = "\x1b[?2026l";
constexpr std::string_view kClear = "\x1b[0m\x1b[2J";

}  // namespace

bool TerminalAvailable() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

std::unique_ptr<Backend> OpenTerminalBackend(const TerminalRunOptions& options,
                                             std::uint32_t& startTimeOfDay, std::string& error) {
  std::unique_ptr<TerminalRun> backend = TerminalRun::Open(options, error);
  if (backend) startTimeOfDay = backend->StartTimeOfDay();
  return backend;
}

std::unique_ptr<TerminalRun> TerminalRun::Open(const TerminalRunOptions& options,
                                               std::string& error) {
  if (!TerminalAvailable()) {
    error = "found no terminal (standard input and output are not one)";
    return nullptr;
  }
  std::unique_ptr<TerminalRun> backend(new TerminalRun());
  // The sound comes first, so that a notice that there is none stays on the player's screen.
  if (!options.mute) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    backend->audio_.Open();
  }
  ChafaTermInfo* info = TermInfoFor(environ);
  backend->picture_ = std::make_unique<Picture>(DetectLook(environ, options.graphics), info);
  chafa_term_info_unref(info);
  if (!EnterTerminal(error)) return nullptr;
  backend->open_ = true;
  backend->clock_.Start();
  backend->startTimeOfDay_ = LocalTimeOfDayNow();
  backend->audio_.Resume();
  return backend;
}

void TerminalRun::Shutdown() {
  if (!open_) return;
  open_ = false;
  LeaveTerminal();
  audio_.Close();
}

void TerminalRun::Wait(std::int64_t wakeUs, bool untilKey) {
  for (;;) {
    const std::int64_t nowUs = NowUs();
    if (decoder_.Pending() && nowUs >= lastByteUs_ + kEscapeTimeoutUs) {
      std::vector<Key> keys;
      decoder_.TimedOut(keys);
      TakeKeys(keys);
    }
    DeliverTypedKeys(nowUs);
    if (untilKey && !TheKeyQueue().Empty()) return;
    if (nowUs >= wakeUs) return;
    std::int64_t frameUs = PictureChanged() ? std::max(nowUs, lastFrameUs_ + kFrameUs) : kNever;
    if (frameUs <= nowUs) {
      // A picture left stale for two frames is shown even if the wait ends a little late:
      // Delay's running deadline takes that back.
      const bool fits = nowUs + lastFrameCostUs_ < wakeUs;
      const bool stale = nowUs - lastFrameUs_ >= 2 * kFrameUs;
      if (fits || stale) {
        ShowFrame(nowUs);
        continue;
      }
      frameUs = kNever;
    }
    std::int64_t untilUs = std::min(wakeUs, frameUs);
    if (!typed_.empty()) untilUs = std::min(untilUs, typed_.front().arrivalUs);
    if (decoder_.Pending()) untilUs = std::min(untilUs, lastByteUs_ + kEscapeTimeoutUs);
    Sleep(untilUs);
  }
}

void TerminalRun::TakeKeys(const std::vector<Key>& keys) {
  const std::int64_t arrivalUs = (NowUs() + 999) / 1000 * 1000;
  for (const Key key : keys) {
    // Raw mode hands Ctrl-C over as a byte: it ends the game at once, as in a window.
    if (key.code == kCtrlC && key.scan == 0) EndProgram(kExitInterrupted);
    typed_.push_back({key, arrivalUs});
  }
}

void TerminalRun::DeliverTypedKeys(std::int64_t nowUs) {
  while (!typed_.empty() && typed_.front().arrivalUs <= nowUs) {
    const TypedKey typed = typed_.front();
    typed_.pop_front();
    // A key typed while the queue is full is dropped, as on the PC.
    if (TheKeyQueue().Push(typed.key)) RecordArrival(typed.key, typed.arrivalUs);
  }
}

void TerminalRun::Sleep(std::int64_t untilUs) {
  pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {ResizeFd(), POLLIN, 0}};
  timespec timeout{};
  const timespec* limit = nullptr;
  if (untilUs != kNever) {
    const std::int64_t remainingUs = std::max<std::int64_t>(0, untilUs - NowUs());
    timeout.tv_sec = static_cast<time_t>(remainingUs / 1'000'000);
    timeout.tv_nsec = static_cast<long>(remainingUs % 1'000'000 * 1000);
    limit = &timeout;
  }
  if (ppoll(ready, 2, limit, nullptr) <= 0) return;
  if (ready[1].revents & POLLIN) {
    ResizeSeen();
    resized_ = true;
  }
  if (ready[0].revents & POLLIN) ReadInput();
  // The terminal has gone: nobody is left to play.
  if (ready[0].revents & (POLLHUP | POLLERR | POLLNVAL)) EndProgram(kExitInterrupted);
}

void TerminalRun::ReadInput() {
  char bytes[256];
  const ssize_t length = read(STDIN_FILENO, bytes, sizeof bytes);
  if (length < 0 && errno != EINTR && errno != EAGAIN) EndProgram(kExitInterrupted);
  if (length <= 0) return;
  lastByteUs_ = NowUs();
  std::vector<Key> keys;
  decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(length)), keys);
  TakeKeys(keys);
}

bool TerminalRun::PictureChanged() const {
  const Screen& screen = TheScreen();
  return resized_ || screen.revision != shownRevision_ || screen.mode != shownMode_ ||
         screen.console.reading != shownReading_ || screen.console.row != shownCursorRow_ ||
         screen.console.column != shownCursorColumn_;
}

void TerminalRun::ShowFrame(std::int64_t nowUs) {
  const Screen& screen = TheScreen();
  std::string frame(kBeginUpdate);
  if (resized_ || screen.mode != shownMode_) {
    size_ = CurrentTerminalSize();
    picture_->Fit(size_);
    frame += kClear;
  }
  if (screen.mode == DisplayMode::Text) {
    frame += ConsoleText(screen.console, size_.columns, size_.rows);
    frame += ConsoleCursor(screen.console, size_.columns, size_.rows);
  } else {
    frame += picture_->Render(screen.raster, CurrentPalette());
  }
  frame += kEndUpdate;
  WriteTerminal(frame);
  resized_ = false;
  shownMode_ = screen.mode;
  shownRevision_ = screen.revision;
  shownReading_ = screen.console.reading;
  shownCursorRow_ = screen.console.row;
  shownCursorColumn_ = screen.console.column;
  lastFrameUs_ = nowUs;
  lastFrameCostUs_ = NowUs() - nowUs;
}

}  // namespace platform::terminal
