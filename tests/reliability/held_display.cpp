// SPDX-License-Identifier: GPL-2.0-or-later
// Holding a connection to an X server open for as long as a test needs it.
#include "tests/reliability/held_display.h"

#include <X11/Xlib.h>

HeldDisplay::HeldDisplay(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}

HeldDisplay::~HeldDisplay() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}
