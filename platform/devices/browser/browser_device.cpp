// SPDX-License-Identifier: GPL-2.0-or-later
// The browser device's C++ half: the clock, the frames, the keys, and what the page's pointer,
// buttons, text input and gamepads hand on. What touches the page
// (canvas, timers, audio, stored files) is in the JavaScript half, web_*.js.
#include "platform/devices/browser/browser_device.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/devices/browser/browser_keys.h"
#include "platform/devices/browser/web_imports.h"
#include "platform/run/device_input.h"
#include "platform/run/run.h"
#include "platform/state/cp437.h"
#include "platform/state/pointer_meaning.h"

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

// Whether the game reads a line (on the console, or on the graphics screen where it shows as it
// is typed) that the player cannot tap out on the screen: a device without keys then needs the
// page's text input.
bool TextWanted() {
  const Screen& screen = TheScreen();
  const bool reading = screen.console.reading || screen.text.reading;
  return reading && ThePointerMeaning().kind != PointerMeaning::Kind::Targets;
}

// Something from the page has been handed to the run loop: a wait in progress ends.
void HandedOn() {
  tolimoza_web_key_arrived();
}

// The gamepad buttons of the browser's standard mapping that the game has a use for.
PadButton StandardPadButton(int index) {
  switch (index) {
    case 0:
      return PadButton::South;
    case 8:
      return PadButton::Back;
    case 12:
      return PadButton::Up;
    case 13:
      return PadButton::Down;
    case 14:
      return PadButton::Left;
    case 15:
      return PadButton::Right;
    default:
      return PadButton::Other;
  }
}

}  // namespace

// What the page's JavaScript hands the game (web_input.js): taps and clicks on the screen, its
// buttons, the characters of its text input, gamepads.
extern "C" {

EMSCRIPTEN_KEEPALIVE void tolimoza_web_point(int x, int y) {
  PointerPressed(x, y);
  HandedOn();
}

EMSCRIPTEN_KEEPALIVE void tolimoza_web_key(int code, int scan) {
  LiveKeyTyped({static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(scan)});
  HandedOn();
}

EMSCRIPTEN_KEEPALIVE void tolimoza_web_character(int codePoint) {
  const std::optional<std::uint8_t> code = UnicodeToCp437(static_cast<char32_t>(codePoint));
  // Printable characters only, as from the keyboard.
  if (!code || *code < 0x20 || *code == 0x7F) return;
  LiveKeyTyped({*code, 0});
  HandedOn();
}

EMSCRIPTEN_KEEPALIVE void tolimoza_web_pad_button(int index, int pressed) {
  PadButtonChanged(StandardPadButton(index), pressed != 0);
  HandedOn();
}

EMSCRIPTEN_KEEPALIVE void tolimoza_web_pad_stick(double x, double y) {
  PadStickMoved(static_cast<float>(x), static_cast<float>(y));
  HandedOn();
}

// The player touched or clicked the page: browsers let sound start then.
EMSCRIPTEN_KEEPALIVE void tolimoza_web_gesture() {
  tolimoza_web_start_audio(static_cast<double>(NowUs()) / 1000.0);
}
}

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
  if (TextWanted() != textWanted_) {
    textWanted_ = !textWanted_;
    tolimoza_web_text_wanted(textWanted_ ? 1 : 0);
  }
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
  if (textWanted_) tolimoza_web_text_wanted(0);
  tolimoza_web_ended();
}

void BrowserDevice::ListenForKeys() {
  tolimoza_web_sound_controls();
  emscripten_set_keydown_callback(kKeyTarget, nullptr, EM_TRUE, OnKeyDown);
  tolimoza_web_listen();
}

}  // namespace platform
