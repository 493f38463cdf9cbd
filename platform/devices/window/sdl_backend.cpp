// The window backend's waits: events are handled, typed keys delivered and frames shown until the
// wake time, sleeping in SDL's event wait in between. A frame is shown when the screen has
// changed, at most once a display frame, and only when it ends before the wake time or the
// picture would otherwise go stale, so that showing the screen never holds up Delay.
#include "platform/devices/window/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>

#include "platform/devices/window/sdl_keys.h"
#include "platform/devices/window/x_errors.h"
#include "platform/run/run.h"
#include "platform/run_tools/key_recorder.h"
#include "platform/run_tools/trace.h"
#include "platform/services/clock.h"
#include "platform/services/keyboard.h"
#include "platform/state/screen.h"

namespace platform::sdl {
namespace {

// The cursor blinks as the PC's display adapter blinked it: every 8 frames of its 60 Hz.
constexpr std::int64_t kBlinkUs = 133'333;
// SDL's event wait counts whole milliseconds: the last stretch of a wait is a plain sleep.
constexpr std::int64_t kEventWaitMarginUs = 1000;
constexpr std::int64_t kShortestEventWaitUs = 2000;
// A far wake time is slept towards in steps that SDL's int of milliseconds holds.
constexpr std::int64_t kLongestEventWaitMs = 1 << 30;

}  // namespace

std::unique_ptr<Backend> OpenWindowBackend(const WindowRunOptions& options,
                                           std::uint32_t& startTimeOfDay, std::string& error) {
  std::unique_ptr<SdlBackend> backend = SdlBackend::Open(options, error);
  if (backend) startTimeOfDay = backend->StartTimeOfDay();
  return backend;
}

std::unique_ptr<SdlBackend> SdlBackend::Open(const WindowRunOptions& options, std::string& error) {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    error = "found no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  TakeXErrors();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("found no display (") + SDL_GetError() + ")";
    return nullptr;
  }
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  backend->open_ = true;
  std::string windowError;
  const WindowOptions window{options.squarePixels ? Aspect::SquarePixels : Aspect::Monitor,
                             options.scale, options.fullscreen};
  if (!backend->window_.Open(window, windowError)) {
    error = "found no display to open a window on (" + windowError + ")";
    return nullptr;
  }
  backend->frameUs_ = backend->window_.FrameUs();
  if (!options.mute) backend->audio_.Open();
  backend->clock_.Start();
  backend->startTimeOfDay_ = LocalTimeOfDayNow();
  backend->audio_.Resume();
  return backend;
}

void SdlBackend::Shutdown() {
  if (!open_) return;
  open_ = false;
  audio_.Close();
  audio_.TraceRendered();
  trace::Flush();
  window_.Close();
  SDL_Quit();
}

void SdlBackend::Wait(std::int64_t wakeUs, bool untilKey) {
  for (;;) {
    HandlePendingEvents();
    audio_.TraceRendered();
    const std::int64_t nowUs = NowUs();
    const std::int64_t arrivalUs = DeliverTypedKeys(nowUs);
    if (untilKey && !TheKeyQueue().Empty()) {
      wokeLateUs_ = arrivalUs >= 0 ? nowUs - arrivalUs : 0;
      return;
    }
    if (nowUs >= wakeUs) {
      wokeLateUs_ = nowUs - wakeUs;
      return;
    }
    std::int64_t frameUs = NextFrameUs(nowUs);
    if (frameUs <= nowUs) {
      // A picture left stale for two display frames is shown even if the wait ends a little
      // late: Delay's running deadline takes that back.
      const bool fits = nowUs + lastFrameCostUs_ < wakeUs;
      const bool stale = nowUs - lastFrameUs_ >= 2 * frameUs_;
      if (fits || stale) {
        ShowFrame(nowUs);
        continue;
      }
      frameUs = kNever;
    }
    std::int64_t untilUs = std::min(wakeUs, frameUs);
    if (!typed_.empty()) untilUs = std::min(untilUs, typed_.front().arrivalUs);
    // Only a frame may come a little late: the cursor's blink then costs one wake-up.
    Sleep(untilUs, untilUs != frameUs || untilUs == wakeUs);
  }
}

void SdlBackend::HandlePendingEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) {
    window_.OnWindowEvent(event.window);
    return;
  }
  const TranslatedEvent translated = TranslateEvent(event);
  switch (translated.action) {
    case EventAction::Keys: {
      const std::int64_t arrivalUs = (NowUs() + 999) / 1000 * 1000;
      for (const Key key : translated.keys) {
        trace::KeyArrived(key);
        typed_.push_back({key, arrivalUs});
      }
      break;
    }
    case EventAction::ToggleFullscreen:
      window_.ToggleFullscreen();
      break;
    case EventAction::Interrupt:
      EndProgram(kExitInterrupted);
    case EventAction::None:
      break;
  }
}

std::int64_t SdlBackend::DeliverTypedKeys(std::int64_t nowUs) {
  std::int64_t lastArrivalUs = -1;
  while (!typed_.empty() && typed_.front().arrivalUs <= nowUs) {
    const TypedKey typed = typed_.front();
    typed_.pop_front();
    // A key typed while the queue is full is dropped, as on the PC.
    if (!TheKeyQueue().Push(typed.key)) continue;
    RecordArrival(typed.key, typed.arrivalUs);
    lastArrivalUs = typed.arrivalUs;
  }
  return lastArrivalUs;
}

void SdlBackend::Sleep(std::int64_t untilUs, bool exact) {
  SDL_Event event;
  if (untilUs == kNever) {
    if (SDL_WaitEvent(&event)) HandleEvent(event);
    return;
  }
  const std::int64_t remainingUs = untilUs - NowUs();
  if (remainingUs <= 0) return;
  if (!exact) {
    const auto timeoutMs =
        static_cast<int>(std::min<std::int64_t>((remainingUs + 999) / 1000, kLongestEventWaitMs));
    if (SDL_WaitEventTimeout(&event, timeoutMs)) HandleEvent(event);
    return;
  }
  if (remainingUs >= kShortestEventWaitUs) {
    const auto timeoutMs = static_cast<int>(
        std::min<std::int64_t>((remainingUs - kEventWaitMarginUs) / 1000, kLongestEventWaitMs));
    if (SDL_WaitEventTimeout(&event, timeoutMs)) HandleEvent(event);
    return;
  }
  std::this_thread::sleep_for(std::chrono::microseconds(remainingUs));
}

bool SdlBackend::CursorShown(std::int64_t nowUs) const {
  const Screen& screen = TheScreen();
  return screen.mode == DisplayMode::Text && screen.console.reading && nowUs / kBlinkUs % 2 == 0;
}

bool SdlBackend::PictureChanged(std::int64_t nowUs) const {
  return !shownAny_ || window_.NeedsRedraw() || TheScreen().revision != shownRevision_ ||
         CursorShown(nowUs) != shownCursor_;
}

std::int64_t SdlBackend::NextFrameUs(std::int64_t nowUs) const {
  if (PictureChanged(nowUs)) return std::max(nowUs, lastFrameUs_ + frameUs_);
  const Screen& screen = TheScreen();
  if (screen.mode == DisplayMode::Text && screen.console.reading) {
    return (nowUs / kBlinkUs + 1) * kBlinkUs;
  }
  return kNever;
}

void SdlBackend::ShowFrame(std::int64_t nowUs) {
  const Screen& screen = TheScreen();
  if (!shownAny_ || screen.revision != shownRevision_) {
    RenderScreen(picture_);
    window_.SetPicture(picture_, CurrentPalette());
    shownRevision_ = screen.revision;
    shownAny_ = true;
  }
  shownCursor_ = CursorShown(nowUs);
  std::optional<TextCursor> cursor;
  if (shownCursor_) {
    const Console& console = screen.console;
    cursor = TextCursor{console.column, console.row, CurrentPalette()[console.colour & 0x0F]};
  }
  window_.SetCursor(cursor);
  if (window_.Present()) trace::FramePresented(screen.revision);
  lastFrameUs_ = nowUs;
  lastFrameCostUs_ = NowUs() - nowUs;
}

}  // namespace platform::sdl
