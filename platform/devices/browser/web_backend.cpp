// The browser backend's C++ half: the clock, the frames and the keys. What touches the page
// (canvas, timers, audio, stored files) is in the JavaScript half, web_*.js.
#include "platform/devices/browser/web_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/devices/browser/browser_keys.h"
#include "platform/devices/browser/web_imports.h"
#include "platform/run/run.h"
#include "platform/services/keyboard.h"

namespace platform {
namespace {

// The PC's timer runs at this rate; a tone is the nearest whole divisor of it.
constexpr double kTimerHz = 1'193'182.0;
const char* const kKeyTarget = EMSCRIPTEN_EVENT_TARGET_WINDOW;

double PcPitch(std::uint16_t hz) {
  if (hz == 0) return 0.0;
  return kTimerHz / static_cast<double>(static_cast<std::uint32_t>(kTimerHz) / hz);
}

// Returning true keeps the browser from acting on the key as well (scrolling, going back).
EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
  const std::optional<Key> key =
      KeyFromBrowser({event->key, event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0});
  if (!key) return EM_FALSE;
  tolimoza_web_start_audio(static_cast<double>(NowUs()) / 1000.0);
  // A full queue drops the key, as the PC's did.
  TheKeyQueue().Push(*key);
  tolimoza_web_key_arrived();
  return EM_TRUE;
}

}  // namespace

WebBackend::WebBackend()
    : startMs_(emscripten_get_now()), presentedRevision_(TheScreen().revision - 1) {}

std::int64_t WebBackend::NowUs() {
  return static_cast<std::int64_t>((emscripten_get_now() - startMs_) * 1000.0);
}

void WebBackend::Wait(std::int64_t wakeUs, bool untilKey) {
  PresentIfChanged();
  const double timeoutMs =
      wakeUs == kNever ? -1.0
                       : static_cast<double>(std::max<std::int64_t>(wakeUs - NowUs(), 0)) / 1000.0;
  tolimoza_web_wait(timeoutMs, untilKey ? 1 : 0);
}

void WebBackend::SpeakerChanged(std::int64_t atUs, std::uint16_t hz) {
  tolimoza_web_speaker(static_cast<double>(atUs) / 1000.0, PcPitch(hz));
}

void WebBackend::Shutdown() {
  PresentIfChanged();
  emscripten_set_keydown_callback(kKeyTarget, nullptr, EM_TRUE, nullptr);
  tolimoza_web_ended();
}

void WebBackend::ListenForKeys() {
  emscripten_set_keydown_callback(kKeyTarget, nullptr, EM_TRUE, OnKeyDown);
}

void WebBackend::PresentIfChanged() {
  const Screen& screen = TheScreen();
  if (screen.revision == presentedRevision_) return;
  presentedRevision_ = screen.revision;
  RenderScreen(picture_);
  const Palette palette = CurrentPalette();
  for (std::size_t i = 0; i < picture_.size(); ++i) {
    const Rgb& rgb = palette[picture_[i] & 0x0F];
    rgba_[4 * i] = rgb.red;
    rgba_[4 * i + 1] = rgb.green;
    rgba_[4 * i + 2] = rgb.blue;
    rgba_[4 * i + 3] = 0xFF;
  }
  // Line input shows where the typing goes, in the colour of the cell under the cursor.
  const Console& console = screen.console;
  int cursorColumn = 0;
  int cursorRow = 0;
  std::uint32_t cursorRgb = 0;
  if (screen.mode == DisplayMode::Text && console.reading) {
    cursorColumn = console.column;
    cursorRow = console.row;
    const ConsoleCell& cell = console.cells[(console.row - 1) * kTextColumns + console.column - 1];
    const Rgb& rgb = palette[cell.colour & 0x0F];
    cursorRgb = (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.blue;
  }
  tolimoza_web_present(rgba_.data(), cursorColumn, cursorRow, cursorRgb);
}

}  // namespace platform
