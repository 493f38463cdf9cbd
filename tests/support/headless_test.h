// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh run on the headless device for each in-process test (FreshRun): blank console, text
// mode, empty key queue, no file fault pending, the clock at 0 and the time of day at midnight.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/state/screen.h"

namespace testing_support {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Keys for the game to read, in key-script notation ("\"12\" enter up wait:100 esc").
  // When the game asks for a key after the last one, the test process ends with status 3.
  static void TypeKeys(std::string_view script);
  // The speaker's changes so far as (milliseconds, hz), 0 Hz for silence.
  static std::vector<std::pair<std::int64_t, std::uint16_t>> SoundLog();
  static std::int64_t NowMs();
  // Colour number of a raster pixel.
  static std::uint8_t Pixel(int x, int y);
  // A console row (1..25) as the text dump shows it: UTF-8, trailing blanks removed.
  static std::string ConsoleRow(int row);
  static const platform::Console& Console() { return platform::TheScreen().console; }
  // A console cell, column 1..80 and row 1..25.
  static const platform::ConsoleCell& Cell(int column, int row) {
    return Console().cells[(row - 1) * platform::kTextColumns + (column - 1)];
  }
  static void ExpectCursorAt(int column, int row) {
    EXPECT_EQ(Console().column, column);
    EXPECT_EQ(Console().row, row);
  }
};

}  // namespace testing_support
