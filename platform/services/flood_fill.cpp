// SPDX-License-Identifier: GPL-2.0-or-later
// Filling the area around a point up to a border colour: a scanline fill with its own stack of
// seeds and a record of the pixels done, so that it needs bounded memory on any screen and stops
// even where the area already holds the fill colour.
#include <vector>

#include "platform/services/graphics.h"
#include "platform/state/raster_internal.h"
#include "platform/state/screen.h"

namespace platform {
namespace {

struct Seed {
  int x;
  int y;
};

// Pushes a seed for each run of the row y between left and right that the fill may still enter.
void SeedRow(int left, int right, int y, std::uint8_t border, const Raster& raster,
             const std::vector<bool>& done, std::vector<Seed>& seeds) {
  if (y < 0 || y >= kScreenHeight) return;
  bool inRun = false;
  for (int x = left; x <= right; ++x) {
    const int at = RasterIndex(x, y);
    const bool open = raster[at] != border && !done[at];
    if (open && !inRun) seeds.push_back({x, y});
    inRun = open;
  }
}

}  // namespace

void FloodFill(std::uint16_t x, std::uint16_t y, std::uint16_t fillColour,
               std::uint16_t borderColour) {
  const std::uint8_t fill = DrawnColour(fillColour);
  const std::uint8_t border = DrawnColour(borderColour);
  Raster& raster = TheScreen().raster;
  if (!OnScreen(x, y) || raster[RasterIndex(x, y)] == border) return;

  // A pixel is done once its whole run between borders is painted, so no run is painted twice.
  std::vector<bool> done(raster.size(), false);
  std::vector<Seed> seeds{{x, y}};
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    if (done[RasterIndex(seed.x, seed.y)]) continue;

    int left = seed.x;
    while (left > 0 && raster[RasterIndex(left - 1, seed.y)] != border) --left;
    int right = seed.x;
    while (right < kScreenWidth - 1 && raster[RasterIndex(right + 1, seed.y)] != border) ++right;
    for (int at = RasterIndex(left, seed.y); at <= RasterIndex(right, seed.y); ++at) {
      raster[at] = fill;
      done[at] = true;
    }
    SeedRow(left, right, seed.y - 1, border, raster, done, seeds);
    SeedRow(left, right, seed.y + 1, border, raster, done, seeds);
  }
  ScreenChanged();
}

}  // namespace platform
