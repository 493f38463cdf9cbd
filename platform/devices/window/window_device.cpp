// SPDX-License-Identifier: GPL-2.0-or-later
// The window device's medium: SDL's display, events and window surface.
#include "platform/devices/window/window_device.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/devices/window/sdl_keys.h"
#include "platform/devices/window/sound_overlay.h"
#include "platform/devices/window/x_errors.h"
#include "platform/run/device_input.h"

namespace platform::sdl {
namespace {

// SDL's event wait counts whole milliseconds: the last stretch of an exact wait is a plain sleep.
constexpr std::int64_t kEventWaitMarginUs = 1000;
constexpr std::int64_t kShortestEventWaitUs = 2000;
// A far wake time is slept towards in steps that SDL's int of milliseconds holds.
constexpr std::int64_t kLongestEventWaitMs = 1 << 30;
// SDL notices a controller plugged in when it looks for events: while none is open, a long
// wait that cannot watch the devices looks twice a second.
constexpr int kHotplugWaitMs = 500;
// SDL's first look for controllers takes milliseconds, which the first picture does not wait
// for: it is taken in a nap with at least this much time left.
constexpr std::int64_t kPadSearchUs = 20'000;
constexpr std::int64_t kUsPerMs = 1000;
// SDL keeps the X server's screensaver away while the game is shown, telling the server so at
// most every 30 s when it looks for events: a wait of the device's own looks that often.
constexpr std::int64_t kScreensaverWaitUs = 30'000'000;

}  // namespace

std::unique_ptr<Device> OpenWindow(const WindowDeviceOptions& options, std::string& error) {
  return WindowDevice::Open(options, error);
}

std::unique_ptr<WindowDevice> WindowDevice::Open(const WindowDeviceOptions& options,
                                                 std::string& error) {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    error = "found no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  TakeXErrors();
  // Without a session bus SDL's D-Bus would try to start one (a process and tens of
  // milliseconds before the window opens) for what it only asks of a bus already running.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("found no display (") + SDL_GetError() + ")";
    return nullptr;
  }
  std::unique_ptr<WindowDevice> device(new WindowDevice());
  device->open_ = true;
  std::string windowError;
  const WindowOptions window{options.squarePixels ? Aspect::SquarePixels : Aspect::Monitor,
                             options.scale, options.fullscreen};
  if (!device->window_.Open(window, windowError)) {
    error = "found no display to open a window on (" + windowError + ")";
    return nullptr;
  }
  device->frameUs_ = device->window_.FrameUs();
  device->xWait_.Open(device->window_.Handle());
  device->opened_ = true;
  device->fullscreen_ = options.fullscreen;
  device->remember_ = options.remember;
  device->Start();
  // Nothing here writes to standard error from now on until the first picture is out.
  device->OpenSoundMeanwhile({options.volume, options.mute});
  return device;
}

void WindowDevice::Shutdown() {
  if (!open_) return;
  open_ = false;
  if (opened_) CloseSound();
  devices_.Close();
  xWait_.Close();
  pads_.Close();
  window_.Close();
  SDL_Quit();
}

void WindowDevice::Poll() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  EndSoundOverlay();
  TraceSound();
}

void WindowDevice::SoundKey(audio::SoundChange change) {
  window_.ShowSoundLevel(ChangeSound(change));
  soundOverlayUntilUs_ = NowUs() + kSoundOverlayUs;
  PictureLost();
  if (remember_) remember_(fullscreen_, Level());
}

void WindowDevice::EndSoundOverlay() {
  if (NowUs() < soundOverlayUntilUs_) return;
  soundOverlayUntilUs_ = kNever;
  window_.ShowSoundLevel(std::nullopt);
  PictureLost();
}

void WindowDevice::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) {
    window_.OnWindowEvent(event.window);
    // On another display the frames follow that display's rate.
    if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) frameUs_ = window_.FrameUs();
    if (window_.NeedsRedraw()) PictureLost();
    return;
  }
  if (pads_.Handle(event)) return;
  if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
    if (const auto pixel = window_.ScreenPixelAt(event.button.x, event.button.y)) {
      PointerPressed(pixel->first, pixel->second);
    }
    return;
  }
  const TranslatedEvent translated = TranslateEvent(event);
  switch (translated.action) {
    case EventAction::Keys:
      for (const Key key : translated.keys) LiveKeyTyped(key);
      break;
    case EventAction::ToggleFullscreen:
      fullscreen_ = window_.ToggleFullscreen();
      if (remember_) remember_(fullscreen_, Level());
      break;
    case EventAction::Sound:
      SoundKey(translated.sound);
      break;
    case EventAction::Interrupt:
      PlayerInterrupted();
    case EventAction::None:
      break;
  }
}

void WindowDevice::OpenPadsInNap(const Nap& nap) {
  // SDL's subsystems start one at a time: the sound is open once the first picture is out.
  if (padsTried_ || !shownAny_ || nap.untilUs - NowUs() < kPadSearchUs) return;
  padsTried_ = true;
  pads_.Open();
  if (xWait_.IsOpen() && pads_.WatchingForHotplug()) devices_.Open();
}

void WindowDevice::Sleep(const Nap& asked) {
  OpenPadsInNap(asked);
  const Nap nap = WithSoundUpkeep(asked);
  // The sound's level leaves the picture on time, even while the game waits for a key.
  const bool overlayFirst = soundOverlayUntilUs_ < nap.untilUs;
  const std::int64_t untilUs = overlayFirst ? soundOverlayUntilUs_ : nap.untilUs;
  SleepUntil(untilUs, nap.exact && !overlayFirst);
  EndSoundOverlay();
}

void WindowDevice::SleepUntil(std::int64_t untilUs, bool exact) {
  // SDL's own wait looks at an open controller every millisecond. Without one, on X11, one
  // wait on the X connection and the devices, to the microsecond, that wakes for nothing else;
  // the next look for events takes what came.
  if (xWait_.IsOpen() && !pads_.AnyOpen()) {
    std::int64_t timeoutUs = kScreensaverWaitUs;
    if (untilUs != kNever) {
      timeoutUs = std::min(untilUs - NowUs(), kScreensaverWaitUs);
      if (timeoutUs <= 0) return;
    } else if (pads_.WatchingForHotplug() && devices_.Fd() < 0) {
      timeoutUs = kHotplugWaitMs * kUsPerMs;
    }
    if (xWait_.Wait(timeoutUs, devices_.Fd())) devices_.Drain();
    return;
  }
  SDL_Event event;
  if (untilUs == kNever) {
    const bool handled = pads_.WatchingForHotplug() ? SDL_WaitEventTimeout(&event, kHotplugWaitMs)
                                                    : SDL_WaitEvent(&event);
    if (handled) HandleEvent(event);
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

bool WindowDevice::Present(const Frame& frame) {
  if (!shownAny_ || frame.screen.revision != shownRevision_) {
    RenderScreen(picture_);
    window_.SetPicture(picture_, frame.palette);
    shownRevision_ = frame.screen.revision;
    shownAny_ = true;
  }
  window_.SetCursor(frame.LitCursor());
  const bool presented = window_.Present();
  // The game sounds only once it has shown its first picture: the wait for the sound is the
  // picture's cost, which the game's sound and timing count from before it.
  AwaitSound();
  return presented;
}

}  // namespace platform::sdl
