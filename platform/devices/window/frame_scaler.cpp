// SPDX-License-Identifier: GPL-2.0-or-later
// Each frame pixel blends at most four raster pixels: the sharp copy's two neighbouring columns
// and rows around the pixel's centre, each of them some raster pixel repeated. Most of the screen
// is flat colour, where the four are one and the blend is skipped.
#include "platform/devices/window/frame_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::sdl {
namespace {

constexpr int kWhole = 256;

std::uint32_t Pixel(const Rgb& rgb) {
  return std::uint32_t{rgb.red} << 16 | std::uint32_t{rgb.green} << 8 | rgb.blue;
}

// The two pixels weighed, channel by channel.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int first = static_cast<int>(a >> shift & 0xFF);
    const int second = static_cast<int>(b >> shift & 0xFF);
    const int mixed = (first * (kWhole - weight) + second * weight + kWhole / 2) / kWhole;
    out |= static_cast<std::uint32_t>(mixed) << shift;
  }
  return out;
}

}  // namespace

std::vector<FrameScaler::Tap> FrameScaler::Taps(int frame, int sharp, int raster) {
  const int repeat = sharp / raster;
  std::vector<Tap> taps(static_cast<std::size_t>(frame));
  for (int i = 0; i < frame; ++i) {
    // The pixel's centre on the sharp copy, and the two sharp pixels either side of it.
    const double at = std::max(0.0, (i + 0.5) * sharp / frame - 0.5);
    const int left = std::min(static_cast<int>(at), sharp - 1);
    const int right = std::min(left + 1, sharp - 1);
    const int weight = static_cast<int>(std::lround((at - left) * kWhole));
    taps[static_cast<std::size_t>(i)] = {left / repeat, right / repeat, weight};
  }
  return taps;
}

void FrameScaler::Resize(Size frame) {
  if (frame == frame_) return;
  frame_ = frame;
  const Size sharp = SharpStep(frame);
  columns_ = Taps(frame.width, sharp.width, kScreenWidth);
  rows_ = Taps(frame.height, sharp.height, kScreenHeight);
}

Rect FrameScaler::Affected(const RasterBox& box) const {
  // Both raster indexes grow along the frame: the taps that touch the box are one run.
  auto run = [](const std::vector<Tap>& taps, int from, int to) {
    int first = static_cast<int>(taps.size());
    int last = -1;
    for (int i = 0; i < static_cast<int>(taps.size()); ++i) {
      const Tap& tap = taps[static_cast<std::size_t>(i)];
      if (tap.second >= from && tap.first < to) {
        first = std::min(first, i);
        last = i;
      }
    }
    return std::pair{first, last + 1};
  };
  const auto [left, right] = run(columns_, box.x0, box.x1);
  const auto [top, bottom] = run(rows_, box.y0, box.y1);
  if (left >= right || top >= bottom) return {};
  return {left, top, right - left, bottom - top};
}

void FrameScaler::Scale(const Raster& raster, const Palette& palette, const Rect& part,
                        std::uint32_t* out, int pitch) const {
  std::uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = Pixel(palette[i]);
  // A line whose two raster rows are alike is that row scaled across: the same as the line
  // before it when that one came from a row alike too (the screen's flat stretches, its text's
  // repeated rows), and then copied.
  const std::uint32_t* copyable = nullptr;
  const std::uint8_t* copyableRow = nullptr;
  for (int y = part.y; y < part.y + part.height; ++y) {
    const Tap& row = rows_[static_cast<std::size_t>(y)];
    const std::uint8_t* upper = &raster[row.first * kScreenWidth];
    const std::uint8_t* lower = &raster[row.second * kScreenWidth];
    auto* line = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) + y * pitch);
    const bool alike = upper == lower || std::memcmp(upper, lower, kScreenWidth) == 0;
    if (alike && copyable != nullptr && std::memcmp(copyableRow, upper, kScreenWidth) == 0) {
      std::memcpy(line + part.x, copyable + part.x, sizeof(std::uint32_t) * part.width);
      continue;
    }
    copyable = alike ? line : nullptr;
    copyableRow = upper;
    for (int x = part.x; x < part.x + part.width; ++x) {
      const Tap& column = columns_[static_cast<std::size_t>(x)];
      const int a = upper[column.first] & 0x0F;
      const int b = upper[column.second] & 0x0F;
      const int c = lower[column.first] & 0x0F;
      const int d = lower[column.second] & 0x0F;
      if (a == b && a == c && a == d) {
        line[x] = colours[a];
        continue;
      }
      const std::uint32_t top = Blend(colours[a], colours[b], column.weight);
      const std::uint32_t bottom = Blend(colours[c], colours[d], column.weight);
      line[x] = Blend(top, bottom, row.weight);
    }
  }
}

}  // namespace platform::sdl
