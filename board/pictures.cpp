// SPDX-License-Identifier: GPL-2.0-or-later
// The 18 card pictures: one to four discs or a ring each, drawn about the board's pen and
// shifted in colour and size by the board's shifts, so that every level has its own look.
#include "board/panel.h"
#include "platform/services/checks.h"
#include "platform/services/graphics.h"

namespace panel {
namespace {

using platform::Add16;
using platform::Deref;
using platform::Sub16;

// From where TurnUp sets the pen, 3 pixels left of and above the cell origin, to the centre of
// the picture.
constexpr std::uint16_t kPenStepX = 18;
constexpr std::uint16_t kPenStepY = 15;

enum class Operation : std::uint8_t { FillRoundDisc, FillCircle, DrawCircle };
// Whether the board's shift is added to a shape's radius or colour, taken from it, or ignored.
enum class Shift : std::uint8_t { None, Plus, Minus };
using enum Operation;
using enum Shift;

struct Shape {
  PictureId picture;
  Operation operation;
  std::int8_t dx;  // centre relative to the pen, x to the right
  std::int8_t dy;  // and y down
  std::uint16_t radius;
  Shift radiusShift;  // by sizeShift
  std::uint16_t colour;
  Shift colourShift;  // by colourShift
};

// Every shape of every picture, in drawing order: a later shape covers an earlier one. The
// colours may pass 15 (only the low four bits show) and reach 14, the line colour.
// clang-format off
constexpr Shape kShapes[] = {
    // picture  operation       dx  dy   radius        colour
    { 0,        FillRoundDisc,   0, -4,   5, Plus,     10, Plus  },
    { 0,        FillRoundDisc,  -5, +4,   5, Plus,      8, Plus  },
    { 0,        FillRoundDisc,  +5, +4,   5, Plus,     11, Minus },

    { 1,        FillCircle,      0,  0,   8, None,     12, Minus },

    { 2,        FillCircle,      0,  0,   9, Minus,    11, Plus  },

    { 3,        FillRoundDisc,   0,  0,   9, Minus,    13, Minus },
    { 3,        FillRoundDisc,   0,  0,   5, None,      3, Plus  },

    { 4,        FillCircle,      0,  0,   6, Minus,     8, Plus  },
    { 4,        FillCircle,      0,  0,   4, None,     11, Minus },

    { 5,        DrawCircle,      0,  0,  10, Minus,     3, Plus  },
    { 5,        FillRoundDisc,   0,  0,   4, None,      2, Plus  },

    { 6,        FillRoundDisc,  -3,  0,   7, Minus,    13, Minus },
    { 6,        FillRoundDisc,  +3,  0,   5, None,      7, Plus  },

    { 7,        FillRoundDisc,   0, -3,   6, Minus,     6, Plus  },
    { 7,        FillRoundDisc,   0, +3,   6, None,      8, Plus  },

    { 8,        FillRoundDisc,   0, -4,   5, None,      7, Plus  },
    { 8,        FillRoundDisc,   0, +4,   4, None,      6, Plus  },

    { 9,        FillRoundDisc,   0, -4,   6, Minus,     9, Plus  },
    { 9,        FillRoundDisc,   0, +4,   4, None,      2, Plus  },

    {10,        FillRoundDisc,  -4, -4,   5, None,      7, Plus  },
    {10,        FillRoundDisc,  +4, +4,   5, None,      2, Plus  },

    {11,        FillRoundDisc,  -4, -4,   5, Minus,     8, Plus  },
    {11,        FillRoundDisc,  +4, +4,   5, None,      3, Plus  },

    {12,        FillRoundDisc,  +4, -4,   5, None,      8, Plus  },
    {12,        FillRoundDisc,  -4, +4,   6, Minus,     9, Plus  },

    {13,        FillRoundDisc,  +4, -4,   5, None,     10, Plus  },
    {13,        FillRoundDisc,  -4, +4,   6, Minus,    19, Minus },

    {14,        FillRoundDisc,  +4, -4,   5, None,     10, Minus },
    {14,        FillRoundDisc,  -4, -4,   3, None,      5, Plus  },
    {14,        FillRoundDisc,  -4, +4,   6, Minus,    15, Minus },
    {14,        FillRoundDisc,  +4, +4,   3, None,      6, Plus  },

    {15,        FillRoundDisc,  +4, -4,   5, None,     10, Minus },
    {15,        FillRoundDisc,  -4, -4,   5, None,     11, Plus  },
    {15,        FillRoundDisc,  -4, +4,   5, None,     12, Minus },
    {15,        FillRoundDisc,  +4, +4,   5, None,     13, Minus },

    {16,        FillRoundDisc,  +4, -4,   5, None,     10, None  },
    {16,        FillRoundDisc,  -4, -4,   6, Minus,    11, None  },
    {16,        FillRoundDisc,  -4, +4,   6, Minus,    10, Plus  },
    {16,        FillRoundDisc,  +4, +4,   5, None,     11, Plus  },

    {17,        FillRoundDisc,   0, -4,   5, None,     10, Plus  },
    {17,        FillRoundDisc,  -5, +4,   5, None,      9, Plus  },
    {17,        FillRoundDisc,  +5, +4,   5, None,     13, Minus },
};
// clang-format on

// base with amount added, taken away or not, in 16-bit arithmetic without clamping: a colour may
// come out 16 and show black, or 14 and stop the cell fills like a grid line.
std::uint16_t Shifted(std::uint16_t base, Shift shift, std::uint16_t amount) {
  switch (shift) {
    case Plus:
      return Add16(base, amount);
    case Minus:
      return Sub16(base, amount);
    case None:
      break;
  }
  return base;
}

std::uint16_t Offset(std::uint16_t centre, std::int8_t delta) {
  if (delta < 0) return Sub16(centre, static_cast<std::uint16_t>(-delta));
  return Add16(centre, static_cast<std::uint16_t>(delta));
}

}  // namespace

void DrawPicture(PictureId picture, Board*& board) {
  if (picture >= kPictureCount) platform::RunTimeError("array index out of range");
  Board& b = Deref(board);
  b.penX = Add16(b.penX, kPenStepX);
  b.penY = Add16(b.penY, kPenStepY);
  for (const Shape& shape : kShapes) {
    if (shape.picture != picture) continue;
    const std::uint16_t x = Offset(b.penX, shape.dx);
    const std::uint16_t y = Offset(b.penY, shape.dy);
    const std::uint16_t r = Shifted(shape.radius, shape.radiusShift, b.sizeShift);
    const std::uint16_t colour = Shifted(shape.colour, shape.colourShift, b.colourShift);
    switch (shape.operation) {
      case FillRoundDisc:
        platform::FillRoundDisc(x, y, r, colour);
        break;
      case FillCircle:
        platform::FillCircle(x, y, r, colour);
        break;
      case DrawCircle:
        platform::DrawCircle(x, y, r, colour);
        break;
    }
  }
}

}  // namespace panel
