// SPDX-License-Identifier: GPL-2.0-or-later
// Game controllers through SDL's mapping of them: the south button (A, cross), Back, the d-pad
// and the left stick as the game's keys; the run loop repeats a direction held.
#include "platform/devices/window/sdl_pads.h"

#include "platform/run/device_input.h"

namespace platform::sdl {
namespace {

// SDL reports an axis as -32768 to 32767, so full right gives exactly 1.0 and full left a hair
// below -1.0.
constexpr float kAxisRange = 32767.0F;

}  // namespace

PadButton PadButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::South;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    default:
      return PadButton::Other;
  }
}

// The result is kept in open_, so that Close() quits the subsystem only if it was started here.
void SdlPads::Open() {
  open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// Controllers are closed while their subsystem still runs. Emptying the map and clearing open_
// lets the destructor call this again after an explicit Close() with nothing left to do.
void SdlPads::Close() {
  for (const auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

bool SdlPads::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index, but on removal it is an instance id: the map is keyed by the
      // latter so that the removal finds its controller.
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] =
            controller;
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (const auto found = controllers_.find(event.cdevice.which); found != controllers_.end()) {
        SDL_GameControllerClose(found->second);
        controllers_.erase(found);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      PadButtonChanged(PadButtonOf(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      // Each event carries one axis, so the other's last value is kept and the pair is passed on
      // whole.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = event.caxis.value / kAxisRange;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = event.caxis.value / kAxisRange;
      PadStickMoved(stickX_, stickY_);
      return true;
    default:
      return false;
  }
}

}  // namespace platform::sdl
