// SPDX-License-Identifier: GPL-2.0-or-later
// What the game last said a press on the screen means (services/pointer.h), as the run loop
// and the devices read it.
#pragma once

#include <vector>

#include "platform/services/pointer.h"

namespace platform {

struct PointerMeaning {
  enum class Kind { Nothing, Grid, Targets, AnyKey };
  Kind kind = Kind::Nothing;
  PointerGrid grid;
  int column = 0;  // of the grid's cursor
  int row = 0;
  std::vector<PointerTarget> targets;
};

const PointerMeaning& ThePointerMeaning();
// An arrow key moves a grid's cursor as it moves the game's: one cell, never past an edge.
void FollowKey(PointerMeaning& meaning, Key key);
// The game took key: an arrow moves the grid's cursor as it moves the game's.
void FollowTakenKey(Key key);

}  // namespace platform
