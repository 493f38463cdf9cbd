// SPDX-License-Identifier: GPL-2.0-or-later
// The browser device's C++ half: the clock, the frames and the keys. What touches the page
// (canvas, timers, audio, stored files) is in the JavaScript half, web_*.js.
#include "platform/devices/browser/browser_device.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/devices/browser/browser_keys.h"
#include "platform/devices/browser/web_imports.h"
#include "platform/run/device_input.h"
#include "platform/run/run.h"

namespace platform {
namespace {

// The PC's timer runs at this rate; a tone is the nearest whole divisor of it.
constexpr double kTimerHz = 1'193'182.0;
const char* const kKeyTarget = EMSCRIPTEN_EVENT_TARGET_WINDOW;

double PcPitch(std::uint16_t hz) {
  if (hz == 0) return 0.0;
  return kTimerHz / static_cast<double>(static_cast<std::uint32_t>(kTimerHz) / hz);
}

std::uint32_t PackedRgb(const Rgb& rgb) {
  return (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.blue;
}

// Returning true keeps the browser from acting on the key as well (scrolling, going back).
EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
  const std::optional<Key> key =
      KeyFromBrowser({event->key, event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0});
  if (!key) return EM_FALSE;
  tolimoza_web_start_audio(static_cast<double>(NowUs()) / 1000.0);
  LiveKeyTyped(*key);
  tolimoza_web_key_arrived();
  return EM_TRUE;
}

}  // namespace

BrowserDevice::BrowserDevice() : startMs_(emscripten_get_now()) {}

std::int64_t BrowserDevice::NowUs() {
  return static_cast<std::int64_t>((emscripten_get_now() - startMs_) * 1000.0);
}

void BrowserDevice::Sleep(const Nap& nap) {
  const double timeoutMs =
      nap.untilUs == kNever
          ? -1.0
          : static_cast<double>(std::max<std::int64_t>(nap.untilUs - NowUs(), 0)) / 1000.0;
  // The page counts the keys the game waits for once it shows what the game drew for them.
  const bool countKeyWait = nap.forKey && presentedAny_ &&
                            presentedRevision_ == TheScreen().revision &&
                            countedKeyWait_ != KeysTaken();
  if (countKeyWait) countedKeyWait_ = KeysTaken();
  tolimoza_web_wait(timeoutMs, countKeyWait ? 1 : 0);
}

bool BrowserDevice::Present(const Frame& frame) {
  const bool pictureChanged = !presentedAny_ || frame.screen.revision != presentedRevision_;
  if (pictureChanged) {
    RenderScreen(picture_);
    for (std::size_t i = 0; i < picture_.size(); ++i) {
      const Rgb& rgb = frame.palette[picture_[i] & 0x0F];
      rgba_[4 * i] = rgb.red;
      rgba_[4 * i + 1] = rgb.green;
      rgba_[4 * i + 2] = rgb.blue;
      rgba_[4 * i + 3] = 0xFF;
    }
    presentedRevision_ = frame.screen.revision;
    presentedAny_ = true;
  }
  const TextCursor cursor = frame.LitCursor().value_or(TextCursor{0, 0, {}, false});
  tolimoza_web_present(pictureChanged ? rgba_.data() : nullptr, cursor.column, cursor.row,
                       PackedRgb(cursor.colour));
  return true;
}

void BrowserDevice::SpeakerChanged(std::int64_t atUs, std::uint16_t hz) {
  tolimoza_web_speaker(static_cast<double>(atUs) / 1000.0, PcPitch(hz));
}

void BrowserDevice::Shutdown() {
  // The page keeps showing the screen as the game left it.
  Present(Frame{TheScreen(), CurrentPalette(), std::nullopt});
  emscripten_set_keydown_callback(kKeyTarget, nullptr, EM_TRUE, nullptr);
  tolimoza_web_ended();
}

void BrowserDevice::ListenForKeys() {
  tolimoza_web_sound_controls();
  emscripten_set_keydown_callback(kKeyTarget, nullptr, EM_TRUE, OnKeyDown);
}

}  // namespace platform
