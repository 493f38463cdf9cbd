// SPDX-License-Identifier: GPL-2.0-or-later
// The one X error of a window run that is no fault of the run's, let pass so that the program
// ends with its own status.
#pragma once

namespace platform::sdl {

// Takes X errors before SDL's video starts, which keeps the handler it finds for the errors it
// does not take itself. Does nothing where no X display is used.
void TakeXErrors();

}  // namespace platform::sdl
