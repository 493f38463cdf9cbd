// SPDX-License-Identifier: GPL-2.0-or-later
// The sound's level shown for a moment over the window's picture when the player changes it: a
// loudspeaker and ten bars, drawn by the window on its own surface, never into the game's
// raster, so that screenshots and the game's pixels stay as the game drew them.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/audio/sound_level.h"
#include "platform/devices/window/frame_layout.h"

namespace platform::sdl {

// How long the level stays on screen after the last change.
inline constexpr std::int64_t kSoundOverlayUs = 1'500'000;

// Where it goes: in the frame's top right corner, its size following the frame's.
SDL_Rect SoundOverlayBox(const Rect& frame);
// Draws the level in box on the surface: the lit bars the volume's tenths, none and a cross by
// the loudspeaker when muted.
void DrawSoundOverlay(SDL_Surface* surface, const SDL_Rect& box, const audio::SoundLevel& level);

}  // namespace platform::sdl
