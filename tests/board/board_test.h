// SPDX-License-Identifier: GPL-2.0-or-later
// What the board's tests share: a headless platform in graphics mode, one board handle that the
// test fills with NewBoard, and the geometry of the board on the screen.
#pragma once

#include "board/panel.h"
#include "platform/services/graphics.h"
#include "tests/support/headless_test.h"

namespace board_testing {

class BoardTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    platform::SetGraphicsMode();
  }
  void TearDown() override {
    delete board;
    HeadlessTest::TearDown();
  }

  // The cell origin: the top-left crossing of the cell's yellow lines.
  static int X0(int column) { return 200 + 32 * column; }
  static int Y0(int row) { return 60 + 25 * row; }

  panel::Board* board = nullptr;
};

}  // namespace board_testing
