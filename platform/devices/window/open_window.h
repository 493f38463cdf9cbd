// SPDX-License-Identifier: GPL-2.0-or-later
// Opening the window device, for the program's entry, without SDL's headers.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/sound_level.h"
#include "platform/run/device.h"

namespace platform::sdl {

struct WindowDeviceOptions {
  bool fullscreen = false;
  int scale = 0;  // 0: the largest that fits the desktop
  bool squarePixels = false;
  bool mute = false;
  int volume = audio::kDefaultVolume;
  // Told what the player has just changed with the window's own keys, to be remembered: the
  // window's fullscreen, and the sound's level.
  std::function<void(bool fullscreen, const audio::SoundLevel& sound)> remember;
};

// The game in a window; nullptr with the reason in error when there is no display to open a
// window on.
std::unique_ptr<Device> OpenWindow(const WindowDeviceOptions& options, std::string& error);

}  // namespace platform::sdl
