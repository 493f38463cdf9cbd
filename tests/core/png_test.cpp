// SPDX-License-Identifier: GPL-2.0-or-later
// Screenshots: the colour numbers and the palette survive a round trip through the PNG file.
#include "platform/run_tools/png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "platform/services/graphics.h"
#include "tests/support/headless_test.h"

namespace {

using namespace platform;

// Pictures go out to a file in the test's temporary folder and come back through ReadPng, first
// from a raster and palette made here, then from the screen as WriteScreenshot saves it.
std::string TempPath(const char* name) {
  return testing::TempDir() + name;
}

TEST(PngTest, IndicesAndPaletteRoundTrip) {
  auto pixels = std::make_unique<Raster>();
  // Since 7 and 16 share no factor, the pattern 0, 7, 14, 5 and so on uses all sixteen colours and
  // neighbours differ.
  for (std::size_t i = 0; i < pixels->size(); ++i)
    (*pixels)[i] = static_cast<std::uint8_t>(i * 7 % 16);
  Palette palette;
  for (int i = 0; i < 16; ++i) {
    // The channels differ, so swapped ones would show: entry 1 is 16, 254, 3.
    palette[i] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i),
                  static_cast<std::uint8_t>(i * 3)};
  }
  const std::string path = TempPath("round_trip.png");
  std::string error;
  ASSERT_TRUE(WritePng(path, *pixels, palette, error)) << error;
  auto back = std::make_unique<Raster>();
  Palette backPalette;
  ASSERT_TRUE(ReadPng(path, *back, backPalette, error)) << error;
  EXPECT_TRUE(*back == *pixels);
  EXPECT_EQ(backPalette, palette);
  std::remove(path.c_str());
}

TEST(PngTest, WritingToAMissingFolderFailsWithAReason) {
  auto pixels = std::make_unique<Raster>();
  std::string error;
  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", *pixels, Palette{}, error));
  EXPECT_FALSE(error.empty());
}

class ScreenshotTest : public testing_support::HeadlessTest {};

TEST_F(ScreenshotTest, ShowsTheBackgroundColourAsTheGameSetIt) {
  SetGraphicsMode();
  SetBackgroundColour(2);
  const std::string path = TempPath("shot.png");
  WriteScreenshot(path);
  auto pixels = std::make_unique<Raster>();
  Palette palette;
  std::string error;
  ASSERT_TRUE(ReadPng(path, *pixels, palette, error)) << error;
  // The palette's 63 steps stretch to 255: 2 * 255 / 63 is about 8.1, stored as 8.
  EXPECT_EQ(palette[0], (Rgb{8, 0, 0}));  // red 2 of 63
  // A colour other than the background keeps its usual value, here yellow.
  EXPECT_EQ(palette[14], (Rgb{0xFF, 0xFF, 0x55}));
  std::remove(path.c_str());
}

}  // namespace
