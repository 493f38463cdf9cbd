// SPDX-License-Identifier: GPL-2.0-or-later
// The overlay in the PC's own colours: dark grey ground, light grey bars, bright white when lit,
// and a light red cross for silence.
#include "platform/devices/window/sound_overlay.h"

#include <algorithm>

namespace platform::sdl {
namespace {

constexpr int kBars = 10;

struct Colour {
  Uint8 red, green, blue;
};
constexpr Colour kGround{0x20, 0x20, 0x20};
constexpr Colour kEdge{0xAA, 0xAA, 0xAA};
constexpr Colour kUnlit{0x55, 0x55, 0x55};
constexpr Colour kLit{0xFF, 0xFF, 0xFF};
constexpr Colour kCross{0xFF, 0x55, 0x55};

void Fill(SDL_Surface* surface, int x, int y, int width, int height, Colour colour) {
  SDL_Rect rect{x, y, width, height};
  SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, colour.red, colour.green, colour.blue));
}

}  // namespace

SDL_Rect SoundOverlayBox(const Rect& frame) {
  const int height = std::max(16, frame.height / 16);
  const int width = height * 4;
  const int margin = height / 2;
  return {frame.x + frame.width - width - margin, frame.y + margin, width, height};
}

void DrawSoundOverlay(SDL_Surface* surface, const SDL_Rect& box, const audio::SoundLevel& level) {
  Fill(surface, box.x, box.y, box.w, box.h, kEdge);
  const int unit = std::max(1, box.h / 16);
  const int x = box.x + unit;
  const int y = box.y + unit;
  const int width = box.w - 2 * unit;
  const int height = box.h - 2 * unit;
  Fill(surface, x, y, width, height, kGround);

  // The loudspeaker: a small box, and the cone widening from it to the box's full height.
  const int pad = height / 5;
  const int inner = height - 2 * pad;
  const int speakerLeft = x + pad;
  const int middle = y + pad + inner / 2;
  const int boxHalf = std::max(1, inner / 6);
  Fill(surface, speakerLeft, middle - boxHalf, inner / 4, 2 * boxHalf, kLit);
  const int cone = std::max(1, inner / 2);
  for (int column = 0; column < cone; ++column) {
    const int half = boxHalf + (inner / 2 - boxHalf) * column / cone;
    Fill(surface, speakerLeft + inner / 4 + column, middle - half, 1, 2 * half, kLit);
  }
  const int barsLeft = speakerLeft + inner / 4 + cone + pad;
  if (level.muted) {
    // A cross over where the bars would be.
    const int side = inner;
    for (int i = 0; i < side; ++i) {
      Fill(surface, barsLeft + i, y + pad + i, unit + 1, unit + 1, kCross);
      Fill(surface, barsLeft + side - 1 - i, y + pad + i, unit + 1, unit + 1, kCross);
    }
    return;
  }
  // Ten bars, each a little taller than the one before it.
  const int barsWidth = x + width - pad - barsLeft;
  const int pitch = std::max(2, barsWidth / kBars);
  const int lit = (level.volume + audio::kVolumeStep / 2) / audio::kVolumeStep;
  for (int bar = 0; bar < kBars; ++bar) {
    const int barHeight = std::max(1, inner * (bar + 1) / kBars);
    Fill(surface, barsLeft + bar * pitch, y + pad + inner - barHeight,
         std::max(1, pitch - unit - 1), barHeight, bar < lit ? kLit : kUnlit);
  }
}

}  // namespace platform::sdl
