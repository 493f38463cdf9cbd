// SPDX-License-Identifier: GPL-2.0-or-later
// Which cells of the graphics screen show text: what text writing put there, in its colour, as
// long as nothing drawn since has touched the cell; the record scrolls with the screen and starts
// afresh with graphics mode.
#include "platform/state/drawn_text.h"

#include <gtest/gtest.h>

#include "platform/services/graphics.h"
#include "tests/support/headless_test.h"

namespace {

using platform::TextShownAt;
using platform::TheScreen;

class DrawnTextTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    platform::SetGraphicsMode();
  }
};

TEST_F(DrawnTextTest, WrittenCellsAreTextInTheirColour) {
  platform::SetTextColour(14);
  platform::SetTextPosition(5, 4);
  platform::WriteText(" PUNTOS: 0");
  platform::SetTextColour(109);  // 13: only the low four bits count
  platform::WriteText("!");
  for (int column = 4; column <= 13; ++column) {
    const auto glyph = TextShownAt(TheScreen(), 5, column);
    ASSERT_TRUE(glyph) << column;
    EXPECT_EQ(glyph->code, static_cast<std::uint8_t>(" PUNTOS: 0"[column - 4])) << column;
    EXPECT_EQ(glyph->colour, 14) << column;
  }
  EXPECT_EQ(TextShownAt(TheScreen(), 5, 14)->colour, 13);
  EXPECT_FALSE(TextShownAt(TheScreen(), 5, 3));
  EXPECT_FALSE(TextShownAt(TheScreen(), 4, 5));
}

TEST_F(DrawnTextTest, DrawingOverACellMakesItAPictureAgain) {
  platform::SetTextPosition(1, 1);
  platform::WriteText("ABCDE");
  struct Case {
    const char* what;
    void (*draw)();
    int column;  // the cell drawn over
  };
  const Case cases[] = {
      {"a line through it", [] { platform::DrawLine(0, 7, 7, 7, 4); }, 1},
      {"a box over it", [] { platform::DrawBox(8, 0, 15, 13, 2, true); }, 2},
      // The glyph's blank pixels in another colour; the same colour as the glyph's strokes
      // over its strokes would change nothing.
      {"a pixel in its background", [] { platform::DrawLine(16, 0, 16, 0, 9); }, 3},
  };
  for (const Case& c : cases) {
    c.draw();
    EXPECT_FALSE(TextShownAt(TheScreen(), 1, c.column)) << c.what;
  }
  EXPECT_TRUE(TextShownAt(TheScreen(), 1, 4));
  EXPECT_TRUE(TextShownAt(TheScreen(), 1, 5));
  // Text written again over the cell is text again.
  platform::SetTextPosition(1, 2);
  platform::WriteText("b");
  EXPECT_EQ(TextShownAt(TheScreen(), 1, 2)->code, 'b');
}

TEST_F(DrawnTextTest, TheRecordScrollsWithTheScreenAndStartsAfresh) {
  platform::SetTextPosition(25, 1);
  platform::WriteText("FIN\n");
  EXPECT_EQ(TextShownAt(TheScreen(), 24, 1)->code, 'F');
  EXPECT_FALSE(TextShownAt(TheScreen(), 25, 1));
  platform::SetGraphicsMode();
  EXPECT_FALSE(TextShownAt(TheScreen(), 24, 1));
}

}  // namespace
