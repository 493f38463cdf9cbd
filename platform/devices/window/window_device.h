// SPDX-License-Identifier: GPL-2.0-or-later
// The window device: the game in a desktop window with the PC speaker's sound, on the wall clock.
// It sleeps in SDL's event wait (on X11 without a controller, in one of its own on the X
// connection and the input devices), turns SDL's events into the player's keys, mouse presses
// and game controllers, and shows frames in the window; the run loop decides when. Its own keys
// (fullscreen, the sound's level) never reach the game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/devices/live_device.h"
#include "platform/devices/window/device_watch.h"
#include "platform/devices/window/open_window.h"
#include "platform/devices/window/sdl_pads.h"
#include "platform/devices/window/sdl_window.h"
#include "platform/devices/window/x_event_wait.h"
#include "platform/run/device.h"

namespace platform::sdl {

class WindowDevice final : public LiveDevice {
 public:
  // Opens the display, the window and, unless muted, the sound; nullptr with the reason in
  // error when there is no display to open a window on.
  static std::unique_ptr<WindowDevice> Open(const WindowDeviceOptions& options, std::string& error);
  ~WindowDevice() override { Shutdown(); }

  std::int64_t FramePeriodUs() const override { return frameUs_; }
  void Poll() override;
  void Sleep(const Nap& nap) override;
  bool Present(const Frame& frame) override;
  void Shutdown() override;

 private:
  WindowDevice() = default;
  void HandleEvent(const SDL_Event& event);
  void SleepUntil(std::int64_t untilUs, bool exact);
  void SoundKey(audio::SoundChange change);
  // Takes the sound's level off the picture once its moment is over.
  void EndSoundOverlay();
  // Looks for controllers in the first nap after the first picture that leaves time for it.
  void OpenPadsInNap(const Nap& nap);

  SdlWindow window_;
  SdlPads pads_;
  bool padsTried_ = false;
  XEventWait xWait_;     // open on X11
  DeviceWatch devices_;  // open while controllers may be plugged in
  bool open_ = false;    // SDL's video
  bool opened_ = false;  // the window and the sound
  std::int64_t frameUs_ = 0;
  Raster picture_{};
  std::uint64_t shownRevision_ = 0;
  bool shownAny_ = false;
  bool fullscreen_ = false;
  std::int64_t soundOverlayUntilUs_ = kNever;  // while the level is shown
  std::function<void(bool, const audio::SoundLevel&)> remember_;
};

}  // namespace platform::sdl
