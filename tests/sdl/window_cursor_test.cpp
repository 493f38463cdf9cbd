// SPDX-License-Identifier: GPL-2.0-or-later
// The text cursor's blink in a real window: each time it is lit the window shows the headless
// picture with the underline on the two lower rows of one cell, and each time it goes out the
// window shows the headless picture again, pixel for pixel; only the cursor's cell is shown anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/state/font.h"
#include "window_run.h"

namespace {

using desktop::Difference;
using desktop::RgbImage;

constexpr int kPhaseTimeoutMs = 10'000;
constexpr int kBlinks = 3;
// The underline's rows within its cell.
constexpr int kUnderlineTop = 11;
constexpr int kUnderlineRows = 2;

struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The smallest box holding every pixel in which the images differ.
Box DifferingBox(const RgbImage& a, const RgbImage& b) {
  int left = a.width, top = a.height, right = -1, bottom = -1;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (std::equal(a.At(x, y), a.At(x, y) + 3, b.At(x, y))) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

// The picture with a box of it painted in one colour.
RgbImage Painted(RgbImage image, const Box& box, const std::uint8_t* rgb) {
  for (int y = box.top; y < box.top + box.height; ++y) {
    for (int x = box.left; x < box.left + box.width; ++x) {
      std::copy(rgb, rgb + 3, &image.rgb[(y * image.width + x) * 3]);
    }
  }
  return image;
}

using WindowCursor = window_run::WindowRunTest;

TEST_F(WindowCursor, EachBlinkShowsTheUnderlineInItsCellAndPutsThePictureBackWhenItGoesOut) {
  const std::string dir = GameFolder("prompt");
  WriteFile(dir + "/none.keys", "");
  ASSERT_EQ(Headless(dir, {"--keys=none.keys", "--screenshot=prompt.png"}), 3);
  const RgbImage prompt = desktop::ReadScreenshot(dir + "/prompt.png");

  const auto game = StartWindow(dir, {"--square-pixels", "--scale=1", "--mute"});
  const std::string id = FindWindow();
  ASSERT_FALSE(id.empty()) << "the window never appeared";
  const auto same = [&](const RgbImage& shown) { return shown == prompt; };
  const auto lit = [&](const RgbImage& shown) {
    return shown.width == prompt.width && shown.height == prompt.height && shown != prompt;
  };
  for (int blink = 0; blink < kBlinks; ++blink) {
    EXPECT_EQ(Difference(CaptureUntil(id, same, kPhaseTimeoutMs), prompt), "")
        << "the cursor out, blink " << blink;
    const RgbImage shown = CaptureUntil(id, lit, kPhaseTimeoutMs);
    ASSERT_TRUE(lit(shown)) << "the cursor never lit, blink " << blink;
    const Box box = DifferingBox(shown, prompt);
    EXPECT_EQ(box.width, platform::kGlyphWidth) << "blink " << blink;
    EXPECT_EQ(box.height, kUnderlineRows) << "blink " << blink;
    EXPECT_EQ(box.left % platform::kGlyphWidth, 0) << "blink " << blink;
    EXPECT_EQ(box.top % platform::kGlyphHeight, kUnderlineTop) << "blink " << blink;
    EXPECT_EQ(Difference(shown, Painted(prompt, box, shown.At(box.left, box.top))), "")
        << "the underline in one colour over the picture, blink " << blink;
  }
}

}  // namespace
