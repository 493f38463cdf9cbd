// SPDX-License-Identifier: GPL-2.0-or-later
// The window's own background on X: black, painted by the X server wherever the window is mapped
// or exposed before the game's picture is there.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// Gives the window, not yet shown, a black background; false where the window is not an X one.
bool SetBlackBackground(SDL_Window* window);

}  // namespace platform::sdl
