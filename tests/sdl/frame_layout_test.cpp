// SPDX-License-Identifier: GPL-2.0-or-later
// Where the picture goes in the window: its 4 : 3 frame (or square pixels) letterboxed in any
// window, the whole multiple it is scaled to sharp first, and the first window's size.
#include "platform/devices/window/frame_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::sdl::Aspect;
using platform::sdl::FirstWindow;
using platform::sdl::FirstWindowSize;
using platform::sdl::FrameIn;
using platform::sdl::Rect;
using platform::sdl::SharpStep;
using platform::sdl::Size;

TEST(FrameLayout, TheFrameIsLetterboxedInAnyWindow) {
  const struct {
    Size output;
    Aspect aspect;
    Rect frame;
  } cases[] = {
      {{640, 480}, Aspect::Monitor, {0, 0, 640, 480}},
      {{900, 400}, Aspect::Monitor, {183, 0, 533, 400}},  // bars left and right
      {{500, 700}, Aspect::Monitor, {0, 162, 500, 375}},  // bars above and below
      {{3840, 2160}, Aspect::Monitor, {480, 0, 2880, 2160}},
      {{640, 350}, Aspect::SquarePixels, {0, 0, 640, 350}},
      {{640, 480}, Aspect::SquarePixels, {0, 65, 640, 350}},
      {{1000, 350}, Aspect::SquarePixels, {180, 0, 640, 350}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FrameIn(c.output, c.aspect), c.frame) << c.output.width << " x " << c.output.height;
  }
}

TEST(FrameLayout, SharpScalingStartsFromTheWholeMultipleAtLeastAsLargeAsTheFrame) {
  const struct {
    Size frame;
    Size step;
  } cases[] = {
      {{640, 350}, {640, 350}},  // 1 : 1, nothing to smooth
      {{640, 480}, {640, 700}},  // rows doubled, then smoothed down
      {{1280, 700}, {1280, 700}}, {{1440, 1080}, {1920, 1400}},
      {{320, 240}, {640, 350}},  // smaller than the raster: smoothed down from 1 : 1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SharpStep(c.frame), c.step) << c.frame.width << " x " << c.frame.height;
  }
}

TEST(FrameLayout, TheFirstWindowIsTheLargestThatFitsOrTheScaleAskedForCutToIt) {
  const struct {
    Aspect aspect;
    int scale;
    std::optional<Size> usable;
    FirstWindow first;
  } cases[] = {
      // The largest 4 : 3 frame in the usable area less the title bar and borders.
      {Aspect::Monitor, 0, Size{1366, 768}, {{936, 702}}},
      {Aspect::Monitor, 0, Size{1920, 1050}, {{1312, 984}}},
      {Aspect::Monitor, 0, Size{800, 600}, {{712, 534}}},
      {Aspect::Monitor, 0, Size{600, 400}, {{448, 336}}},  // smaller than the raster, if need be
      {Aspect::SquarePixels, 0, Size{1920, 1050}, {{1792, 980}}},
      // A scale that fits is kept; one that does not is cut down to the largest that does.
      {Aspect::Monitor, 2, Size{1920, 1080}, {{1280, 960}}},
      {Aspect::Monitor, 3, Size{1920, 1080}, {{1352, 1014}, true}},
      {Aspect::Monitor, 9, Size{1920, 1080}, {{1352, 1014}, true}},
      {Aspect::Monitor, 1, Size{600, 400}, {{448, 336}, true}},
      {Aspect::SquarePixels, 1, Size{1920, 1050}, {{640, 350}}},
      // With the desktop unknown, what was asked for.
      {Aspect::Monitor, 0, std::nullopt, {{640, 480}}},
      {Aspect::Monitor, 3, std::nullopt, {{1920, 1440}}},
  };
  for (const auto& c : cases) {
    const FirstWindow first = FirstWindowSize(c.aspect, c.scale, c.usable);
    EXPECT_EQ(first, c.first) << "scale " << c.scale << " in "
                              << (c.usable ? std::to_string(c.usable->width) + " x " +
                                                 std::to_string(c.usable->height)
                                           : "an unknown desktop")
                              << ": " << first.size.width << " x " << first.size.height;
  }
}

}  // namespace
