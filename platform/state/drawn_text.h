// SPDX-License-Identifier: GPL-2.0-or-later
// Which cells of the graphics screen show text: a character that text writing put there and that
// no drawing has covered since, so that a medium that has glyphs of its own (a terminal) can show
// the characters themselves instead of their pixels.
#pragma once

#include <optional>

#include "platform/state/screen.h"

namespace platform {

// The character in text cell (row, column), counted from 1, when the raster still shows exactly
// its glyph in its colour on colour 0; nullopt for any other cell.
std::optional<WrittenGlyph> TextShownAt(const Screen& screen, int row, int column);

}  // namespace platform
