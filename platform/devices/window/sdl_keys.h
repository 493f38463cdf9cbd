// SPDX-License-Identifier: GPL-2.0-or-later
// SDL's keyboard, text and window events as the game receives them: the PC's key codes, or an
// action of the window itself. A pure function, so that it is tested without a window.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/audio/sound_level.h"
#include "platform/services/keyboard.h"

namespace platform::sdl {

enum class EventAction {
  None,              // nothing for the game
  Keys,              // keys for the type-ahead queue
  ToggleFullscreen,  // Alt+Enter or F11: the window's own, never the game's
  Sound,             // F8 mute, F9 softer, F10 louder: the window's own too
  Interrupt,         // Ctrl-C, Ctrl-Break or closing the window
};

struct TranslatedEvent {
  EventAction action = EventAction::None;
  std::vector<Key> keys;
  audio::SoundChange sound = audio::SoundChange::ToggleMute;  // for EventAction::Sound
};

TranslatedEvent TranslateEvent(const SDL_Event& event);

}  // namespace platform::sdl
