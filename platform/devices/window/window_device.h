// The window device: the game in a desktop window with the PC speaker's sound, on the wall clock.
// It sleeps in SDL's event wait, turns SDL's events into the player's keys and shows frames in
// the window; the run loop decides when.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/real_time_clock.h"
#include "platform/audio/sound_output.h"
#include "platform/devices/window/open_window.h"
#include "platform/devices/window/sdl_window.h"
#include "platform/run/device.h"

namespace platform::sdl {

class WindowDevice final : public Device {
 public:
  // Opens the display, the window and, unless muted, the sound; nullptr with the reason in
  // error when there is no display to open a window on.
  static std::unique_ptr<WindowDevice> Open(const WindowDeviceOptions& options, std::string& error);
  ~WindowDevice() override { Shutdown(); }

  std::int64_t NowUs() override { return clock_.NowUs(); }
  std::int64_t FramePeriodUs() const override { return frameUs_; }
  void Poll() override;
  void Sleep(const Nap& nap) override;
  bool Present(const Frame& frame) override;
  void SpeakerChanged(std::int64_t atUs, std::uint16_t hz) override { sound_->Change(atUs, hz); }
  void Shutdown() override;

 private:
  WindowDevice() = default;
  void HandleEvent(const SDL_Event& event);

  audio::RealTimeClock clock_;
  SdlWindow window_;
  std::unique_ptr<audio::SoundOutput> sound_;
  bool open_ = false;
  std::int64_t frameUs_ = 0;
  Raster picture_{};
  std::uint64_t shownRevision_ = 0;
  bool shownAny_ = false;
};

}  // namespace platform::sdl
