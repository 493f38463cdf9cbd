// SPDX-License-Identifier: GPL-2.0-or-later
// What a game module may include and what it may not, for the include check's own test.
// clang-format off
#include "game/rules.h"
#include "rules.h"

#include <chrono>
#include <vector>
#  include  <SDL.h>
#include <fstream>  // the table's file
#include <cstdio>

#include "board/no_such_module_header.h"
#include "platform/devices/window/open_window.h"
#include "platform/services/clock.h"
#include "platform/state/screen.h"
