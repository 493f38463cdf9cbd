// SPDX-License-Identifier: GPL-2.0-or-later
// The text console: where the cursor goes, how text wraps at the right edge and how the console
// scrolls at the bottom.
#include "platform/services/console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/state/screen.h"
#include "tests/support/headless_test.h"

namespace {

using platform::MoveCursor;
using platform::SetConsoleColour;
using platform::WriteLine;
using platform::WriteString;

// Exercises the text console, 80 columns by 25 rows, by moving the cursor, writing, and reading
// back cells, rows and the cursor. Rows are compared without their trailing blanks, so an empty
// string stands for a blank row. The tests about scrolling and line ends call NumberRows first:
// each row then carries its own number, and a row that reads one more than its place has moved up
// once.
class ConsoleTest : public testing_support::HeadlessTest {
 protected:
  // Writes the row's number at the start of every row, so that scrolling can be followed.
  static void NumberRows() {
    // A number takes at most two cells, so row 25 never reaches column 80 and the numbering itself
    // cannot scroll the console.
    for (int row = 1; row <= 25; ++row) {
      MoveCursor(1, row);
      WriteString(std::to_string(row));
    }
  }
};

TEST_F(ConsoleTest, MoveCursorClampsToTheConsole) {
  struct Case {
    std::uint16_t column, row;
    int wantColumn, wantRow;
  };
  // Each axis is clamped by itself: 0 becomes 1, and (200, 3) loses only its excess columns and
  // stays on row 3.
  const Case cases[] = {
      {10, 22, 10, 22}, {0, 0, 1, 1},     {0, 7, 1, 7},           {7, 0, 7, 1},
      {80, 25, 80, 25}, {81, 26, 80, 25}, {65535, 65535, 80, 25}, {200, 3, 80, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "MoveCursor(" << c.column << ", " << c.row << ")");
    MoveCursor(c.column, c.row);
    ExpectCursorAt(c.wantColumn, c.wantRow);
  }
}

TEST_F(ConsoleTest, WriteStringWritesAtTheCursorInTheColourUpToTheNul) {
  MoveCursor(10, 7);
  SetConsoleColour(20);  // only the low four bits count: 4, red
  // The explicit length carries the NUL and "CD" into WriteString; a view made from the bare
  // literal would end before the NUL.
  WriteString(std::string_view("AB\0CD", 5));
  EXPECT_EQ(Console().colour, 4);
  EXPECT_EQ(Cell(10, 7).code, 'A');
  EXPECT_EQ(Cell(11, 7).code, 'B');
  EXPECT_EQ(Cell(10, 7).colour, 4);
  EXPECT_EQ(Cell(11, 7).colour, 4);
  EXPECT_EQ(Cell(12, 7).code, ' ');
  ExpectCursorAt(12, 7);

  SetConsoleColour(14);
  WriteString("C");
  EXPECT_EQ(Cell(12, 7).colour, 14);
  EXPECT_EQ(Cell(11, 7).colour, 4);
  EXPECT_EQ(ConsoleRow(7), std::string(9, ' ') + "ABC");
}

TEST_F(ConsoleTest, WriteStringWrapsToTheNextRowAfterColumn80) {
  MoveCursor(78, 3);
  WriteString("ABCDE");
  EXPECT_EQ(ConsoleRow(3), std::string(77, ' ') + "ABC");
  EXPECT_EQ(ConsoleRow(4), "DE");
  ExpectCursorAt(3, 4);

  // Filling the last column sends the cursor on at once.
  MoveCursor(79, 10);
  WriteString("YZ");
  ExpectCursorAt(1, 11);
}

TEST_F(ConsoleTest, WriteStringScrollsWhenItRunsPastTheBottom) {
  NumberRows();
  MoveCursor(79, 25);
  SetConsoleColour(10);
  // X and Y fill columns 79 and 80 of row 25, which scrolls at once, so Z lands in column 1 of the
  // new bottom row.
  WriteString("XYZ");
  EXPECT_EQ(ConsoleRow(1), "2");
  EXPECT_EQ(ConsoleRow(23), "24");
  EXPECT_EQ(ConsoleRow(24), "25" + std::string(76, ' ') + "XY");
  EXPECT_EQ(ConsoleRow(25), "Z");
  EXPECT_EQ(Cell(1, 25).colour, 10);
  ExpectCursorAt(2, 25);
}

TEST_F(ConsoleTest, FillingTheBottomRightCellScrollsAtOnce) {
  NumberRows();
  MoveCursor(80, 25);
  WriteString("!");
  EXPECT_EQ(ConsoleRow(24), "25" + std::string(77, ' ') + "!");
  EXPECT_EQ(ConsoleRow(25), "");
  ExpectCursorAt(1, 25);
}

TEST_F(ConsoleTest, WriteLineGoesToColumn1OfTheNextRow) {
  NumberRows();
  MoveCursor(40, 12);
  WriteLine();
  ExpectCursorAt(1, 13);
  // Away from the bottom a line end moves only the cursor: the text right of it and the rows below
  // stay.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(ConsoleRow(row), std::to_string(row));
}

TEST_F(ConsoleTest, WriteLineAtTheBottomScrollsUpOneRow) {
  NumberRows();
  MoveCursor(40, 25);
  WriteLine();
  ExpectCursorAt(1, 25);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(ConsoleRow(row), std::to_string(row + 1));
  EXPECT_EQ(ConsoleRow(25), "");

  // The row blanked by the first scroll now moves up to row 24.
  WriteLine();
  EXPECT_EQ(ConsoleRow(1), "3");
  EXPECT_EQ(ConsoleRow(23), "25");
  EXPECT_EQ(ConsoleRow(24), "");
}

}  // namespace
