// Where the picture goes in the window: its 4 : 3 frame (or square pixels) letterboxed in any
// window, the whole multiple it is scaled to sharp first, and the first window's size.
#include "platform/devices/window/frame_layout.h"

#include <gtest/gtest.h>

namespace {

using platform::sdl::Aspect;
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

TEST(FrameLayout, TheFirstWindowFitsTheDesktopOrHasTheScaleAskedFor) {
  EXPECT_EQ(FirstWindowSize(Aspect::Monitor, 0, {1920, 1050}), (Size{1280, 960}));
  EXPECT_EQ(FirstWindowSize(Aspect::SquarePixels, 0, {1920, 1050}), (Size{1920, 1050}));
  EXPECT_EQ(FirstWindowSize(Aspect::Monitor, 0, {800, 600}), (Size{640, 480}));
  EXPECT_EQ(FirstWindowSize(Aspect::Monitor, 0, {600, 400}), (Size{640, 480}));  // never below 1
  EXPECT_EQ(FirstWindowSize(Aspect::Monitor, 3, {800, 600}), (Size{1920, 1440}));
  EXPECT_EQ(FirstWindowSize(Aspect::SquarePixels, 1, {1920, 1050}), (Size{640, 350}));
}

}  // namespace
