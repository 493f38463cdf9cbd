// SPDX-License-Identifier: GPL-2.0-or-later
// The window's first frame: of a picture mostly black, only the rest is sent to the X server,
// which paints the window's own black background under it; the screen shows the whole picture
// at once, black where it is black, never what lay under the window (here a white desktop).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/run/device.h"
#include "platform/run/run.h"
#include "platform/services/console.h"
#include "platform/state/screen.h"
#include "window_here.h"
#include "window_run.h"

namespace {

using FirstFrame = window_run::WindowRunTest;

TEST_F(FirstFrame, ShowsThePictureBlackAroundItsTextBeforeAnyRedraw) {
  X({"xsetroot", "-solid", "white"});
  const auto device = window_run::OpenWindowHere(xvfb_.DisplayVariable());
  ASSERT_TRUE(device);
  platform::MoveCursor(30, 12);
  platform::SetConsoleColour(10);
  platform::WriteString("hola");
  // Presented at once, with no events taken: the window's exposure has not had it redrawn.
  ASSERT_TRUE(device->Present(
      platform::Frame{platform::TheScreen(), platform::CurrentPalette(), std::nullopt}));
  const desktop::RgbImage shown = Capture(FindWindow());
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 350);
  int green = 0;
  int other = 0;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const std::uint8_t* rgb = shown.At(x, y);
      if (rgb[0] == 85 && rgb[1] == 255 && rgb[2] == 85) {
        ++green;
      } else if (rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0) {
        ++other;
      }
    }
  }
  EXPECT_GT(green, 20) << "the text, light green";
  EXPECT_EQ(other, 0) << "pixels neither the text's nor black";
  device->Shutdown();
}

}  // namespace
