// SPDX-License-Identifier: GPL-2.0-or-later
// SDL's game controllers in the window: opened when plugged in (at the start or during play) and
// closed when pulled out; their buttons and left stick handed to the run loop, which makes them
// keys. With none plugged in, nothing is opened and nothing is polled.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "platform/run/pad_keys.h"

namespace platform::sdl {

// The game's meaning of a controller button, if it has one (the others: PadButton::Other).
PadButton PadButtonOf(Uint8 button);

class SdlPads {
 public:
  SdlPads() = default;
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;
  ~SdlPads() { Close(); }

  // Starts SDL's game controller subsystem; without it the game plays on without controllers.
  void Open();
  void Close();
  // Takes a controller event; false for any other event.
  bool Handle(const SDL_Event& event);
  // Whether a plugged-in controller could go unnoticed in a long event wait.
  bool WatchingForHotplug() const { return open_ && controllers_.empty(); }
  bool AnyOpen() const { return !controllers_.empty(); }

 private:
  bool open_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  float stickX_ = 0;
  float stickY_ = 0;
};

}  // namespace platform::sdl
