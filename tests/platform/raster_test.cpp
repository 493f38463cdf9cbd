// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics display services checked against the raster they leave: lines, boxes, ellipses,
// flood fills and text in 8 x 14 cells, with clipping at the edges and colours by their low bits.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/graphics.h"
#include "platform/state/font.h"
#include "platform/state/screen.h"
#include "tests/support/headless_test.h"

namespace {

using namespace platform;

using Point = std::pair<int, int>;  // (x, y)
using PointSet = std::set<Point>;

// Draws with the graphics services and judges them by the pixels they leave in the screen's
// raster. The fixture enters graphics mode before each test; a test then draws in a colour of its
// own and gathers that colour's pixels as a set, where shape matters, or as a count, where area is
// enough. Tests that draw several shapes wipe the raster between them or enter graphics mode
// again, which also resets the text settings. Text is compared pixel by pixel with the font, and
// the cursor is read through the value its setter returns.
constexpr int kAllPixels = kScreenWidth * kScreenHeight;

class RasterTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetGraphicsMode();
  }

  // Compares the whole stored colour number, so callers pass the low four bits of what they drew
  // with. A set lets the tests look up mirror points and neighbours, including points off the
  // screen, which are simply absent.
  static PointSet PixelsOf(std::uint8_t colour) {
    PointSet points;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (Pixel(x, y) == colour) points.insert({x, y});
      }
    }
    return points;
  }

  // Gives the area but not the place, so the tests pair it with single pixels where the position
  // matters.
  static int CountOf(std::uint8_t colour) {
    const Raster& raster = TheScreen().raster;
    return static_cast<int>(std::count(raster.begin(), raster.end(), colour));
  }

  // Wipes the pixels only; the text position and the colour settings stay as they were, unlike
  // after SetGraphicsMode.
  static void Clear() { TheScreen().raster.fill(0); }
};

// ---- Lines ----

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
};

// GoogleTest finds this overload by the argument's type and prints the name in place of the raw
// bytes of the case.
void PrintTo(const LineCase& line, std::ostream* out) {
  *out << line.name;
}

class LineTest : public RasterTest, public testing::WithParamInterface<LineCase> {};

// Each step along the longer axis sets exactly one pixel, no further than half a pixel from the
// true line, and the line is the same drawn from either end.
TEST_P(LineTest, JoinsBothEndsClosely) {
  const LineCase& line = GetParam();
  DrawLine(line.x1, line.y1, line.x2, line.y2, 9);
  const PointSet forward = PixelsOf(9);

  EXPECT_TRUE(forward.contains({line.x1, line.y1}));
  EXPECT_TRUE(forward.contains({line.x2, line.y2}));
  const int dx = line.x2 - line.x1;
  const int dy = line.y2 - line.y1;
  // At exactly 45 degrees either axis would do, and x is taken. "Shallow" runs 100 by 37, so it
  // needs 101 pixels, one for each x; "Steep" runs 35 by 180 and needs 181, one for each y.
  const bool shallow = std::abs(dx) >= std::abs(dy);
  EXPECT_EQ(static_cast<int>(forward.size()), std::max(std::abs(dx), std::abs(dy)) + 1);
  std::set<int> alongMajor;
  for (const auto& [x, y] : forward) {
    alongMajor.insert(shallow ? x : y);
    // Twice the distance from the line, measured along the shorter axis, times the longer run.
    const int offLine = std::abs((y - line.y1) * dx - (x - line.x1) * dy);
    // Exactly half a pixel off is still allowed. In "Shallow" the true line at x 50 has y 18.5; a
    // pixel at y 18 gives |18 * 100 - 50 * 37| = 50, and twice that just meets the limit of 100.
    EXPECT_LE(2 * offLine, std::max(std::abs(dx), std::abs(dy))) << x << "," << y;
  }
  // If two pixels shared a step along the longer axis, the set of steps would be smaller than the
  // set of pixels.
  EXPECT_EQ(alongMajor.size(), forward.size());

  // Without this the first line's pixels would still be there and hide any that the reversed line
  // misses.
  Clear();
  DrawLine(line.x2, line.y2, line.x1, line.y1, 9);
  EXPECT_EQ(PixelsOf(9), forward);
}

// "SinglePixel" has both runs 0, so the length formula asks for one pixel and the distance limit
// is 0.
INSTANTIATE_TEST_SUITE_P(
    Directions, LineTest,
    testing::Values(LineCase{"Horizontal", 10, 20, 60, 20}, LineCase{"Vertical", 30, 5, 30, 90},
                    LineCase{"DiagonalDown", 10, 10, 50, 50},
                    LineCase{"DiagonalUp", 10, 50, 50, 10}, LineCase{"Shallow", 0, 0, 100, 37},
                    LineCase{"Steep", 5, 200, 40, 20},
                    LineCase{"ShallowLeftwards", 300, 100, 200, 120},
                    LineCase{"SinglePixel", 7, 7, 7, 7},
                    LineCase{"CornerToCorner", 0, 349, 639, 0}),
    [](const testing::TestParamInfo<LineCase>& testCase) { return testCase.param.name; });

// ---- Boxes ----

TEST_F(RasterTest, BoxIsTheSameWhicheverCornersAreGiven) {
  const std::vector<std::vector<int>> orders = {
      {10, 5, 30, 20}, {30, 20, 10, 5}, {10, 20, 30, 5}, {30, 5, 10, 20}};
  for (const bool filled : {false, true}) {
    std::vector<PointSet> drawn;
    for (const auto& c : orders) {
      Clear();
      DrawBox(c[0], c[1], c[2], c[3], 6, filled);
      drawn.push_back(PixelsOf(6));
    }
    // This only shows that the four orders agree; the next test checks what the box looks like.
    for (const PointSet& box : drawn) EXPECT_EQ(box, drawn.front()) << "filled " << filled;
  }
}

TEST_F(RasterTest, BoxOutlineAndFilledBox) {
  DrawBox(10, 5, 30, 20, 6, false);
  for (const Point& corner : {Point{10, 5}, Point{30, 5}, Point{10, 20}, Point{30, 20}}) {
    EXPECT_EQ(Pixel(corner.first, corner.second), 6);
  }
  // Both corners belong to the box, so it spans x 10 to 30 and y 5 to 20. The corners are counted
  // with the two sides of 21, which leaves 14 pixels for each upright side: 70 in all.
  EXPECT_EQ(CountOf(6), 2 * 21 + 2 * 14);  // the perimeter of 21 x 16 pixels
  EXPECT_EQ(Pixel(11, 6), 0);
  EXPECT_EQ(Pixel(20, 12), 0);

  Clear();
  DrawBox(10, 5, 30, 20, 6, true);
  EXPECT_EQ(CountOf(6), 21 * 16);
  EXPECT_EQ(Pixel(20, 12), 6);
  EXPECT_EQ(Pixel(31, 12), 0);
  EXPECT_EQ(Pixel(20, 21), 0);
}

// When two opposite sides fall on the same pixels, the box shrinks to a point or a line and still
// includes both ends: x 5 to 20 makes 16 pixels.
TEST_F(RasterTest, DegenerateBoxes) {
  DrawBox(5, 5, 5, 5, 6, false);
  EXPECT_EQ(PixelsOf(6), (PointSet{{5, 5}}));
  Clear();
  DrawBox(5, 5, 20, 5, 6, false);
  EXPECT_EQ(CountOf(6), 16);
  Clear();
  DrawBox(5, 5, 5, 9, 6, true);
  EXPECT_EQ(CountOf(6), 5);
}

// ---- Ellipses ----

struct EllipseCase {
  int r;
  int verticalRadius;  // of FillRoundDisc: r * 73 / 100, rounded down
};

void PrintTo(const EllipseCase& ellipse, std::ostream* out) {
  *out << "r " << ellipse.r;
}

class EllipseTest : public RasterTest, public testing::WithParamInterface<EllipseCase> {
 protected:
  // The centre leaves room for the largest radius, 170: rows 5 to 345 lie on the screen, so no
  // shape here is clipped and the symmetry checks hold for whole shapes.
  static constexpr int kX = 320;
  static constexpr int kY = 175;

  // The filled shape of radii rx, ry about (kX, kY): exactly its extreme points at the ends of
  // both axes, symmetric on both axes, one span per row, and lying between the ellipse of
  // these radii and the one a pixel larger.
  static void ExpectFilledEllipse(const PointSet& shape, int rx, int ry) {
    // An ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_FALSE(shape.empty());
    int left = kX, right = kX, top = kY, bottom = kY;
    std::vector<int> rowCount(kScreenHeight, 0);
    for (const auto& [x, y] : shape) {
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      ++rowCount[y];
      EXPECT_TRUE(shape.contains({2 * kX - x, y})) << x << "," << y;
      EXPECT_TRUE(shape.contains({x, 2 * kY - y})) << x << "," << y;
      // The ellipse equation is multiplied out to stay in whole numbers. The radii are one larger
      // than asked for, so they are never 0, even for a single pixel. This bound alone would let a
      // pixel at rx + 1 on the axis pass; the extents checked below rule that out.
      const long long dx = x - kX, dy = y - kY, ax = rx + 1, ay = ry + 1;
      EXPECT_LE(dx * dx * ay * ay + dy * dy * ax * ax, ax * ax * ay * ay) << x << "," << y;
    }
    EXPECT_EQ(left, kX - rx);
    EXPECT_EQ(right, kX + rx);
    EXPECT_EQ(top, kY - ry);
    EXPECT_EQ(bottom, kY + ry);
    // The extents could also be reached away from the axes, so the four end points are checked by
    // themselves.
    for (const Point& extreme :
         {Point{kX - rx, kY}, Point{kX + rx, kY}, Point{kX, kY - ry}, Point{kX, kY + ry}}) {
      EXPECT_TRUE(shape.contains(extreme)) << extreme.first << "," << extreme.second;
    }
    for (int y = top; y <= bottom; ++y) {
      // An unbroken row centred on kX has 2w + 1 pixels and ends w to each side: 5 pixels reach 2
      // left and 2 right. For a row without pixels w is 0 and the centre is missing, so a gap
      // between top and bottom fails too.
      const int w = rowCount[y] / 2;
      EXPECT_TRUE(shape.contains({kX - w, y}) && shape.contains({kX + w, y})) << "row " << y;
    }
    // With a radius of 0 both sides of the comparison below would be 0 and tell nothing. The end
    // points already cover such shapes here: radii 1 and 0 make just three pixels in a row.
    if (rx > 0 && ry > 0) {
      const long long ax = rx, ay = ry;
      for (int dy = -ry; dy <= ry; ++dy) {
        for (int dx = -rx; dx <= rx; ++dx) {
          if (dx * dx * ay * ay + dy * dy * ax * ax <= ax * ax * ay * ay) {
            EXPECT_TRUE(shape.contains({kX + dx, kY + dy})) << dx << "," << dy;
          }
        }
      }
    }
  }

  // The pixels of a set with a neighbour left, right, above or below outside it.
  static PointSet Boundary(const PointSet& shape) {
    PointSet edge;
    for (const auto& [x, y] : shape) {
      // Diagonal neighbours do not count. In a circle of radius 2 the pixel one right and one down
      // of the centre has its four neighbours inside, so it is no edge, although the next pixel on
      // the diagonal is outside.
      if (!shape.contains({x - 1, y}) || !shape.contains({x + 1, y}) ||
          !shape.contains({x, y - 1}) || !shape.contains({x, y + 1})) {
        edge.insert({x, y});
      }
    }
    return edge;
  }
};

TEST_P(EllipseTest, FilledCircle) {
  FillCircle(kX, kY, GetParam().r, 13);
  ExpectFilledEllipse(PixelsOf(13), GetParam().r, GetParam().r);
}

TEST_P(EllipseTest, RoundDiscIsFlattened) {
  FillRoundDisc(kX, kY, GetParam().r, 13);
  ExpectFilledEllipse(PixelsOf(13), GetParam().r, GetParam().verticalRadius);
}

TEST_P(EllipseTest, OutlineIsTheEdgeOfTheFilledCircle) {
  FillCircle(kX, kY, GetParam().r, 13);
  const PointSet filled = PixelsOf(13);
  Clear();
  DrawCircle(kX, kY, GetParam().r, 11);
  // This ties the two services together: an outline drawn over a filled circle of the same radius
  // covers its rim exactly. At radius 0 both are one pixel.
  EXPECT_EQ(PixelsOf(11), Boundary(filled));
}

// The second number is worked out by hand so that the rounding is pinned down: 5 * 73 / 100 is
// 3.65 and gives 3, and radius 1 gives 0, a disc one row high.
INSTANTIATE_TEST_SUITE_P(Radii, EllipseTest,
                         testing::Values(EllipseCase{0, 0}, EllipseCase{1, 0}, EllipseCase{2, 1},
                                         EllipseCase{3, 2}, EllipseCase{5, 3}, EllipseCase{9, 6},
                                         EllipseCase{14, 10}, EllipseCase{40, 29},
                                         EllipseCase{100, 73}, EllipseCase{170, 124}),
                         [](const testing::TestParamInfo<EllipseCase>& testCase) {
                           return "R" + std::to_string(testCase.param.r);
                         });

// A small circle drawn and filled, as it shows on a card.
TEST_F(RasterTest, SmallCircleShape) {
  // Shows 7 x 7 pixels around the centre, one more on each side than radius 2 needs, so a circle
  // drawn too large would mark the margin. Any colour but 0 counts as drawn.
  const auto picture = [](int cx, int cy) {
    std::vector<std::string> rows;
    for (int y = cy - 3; y <= cy + 3; ++y) {
      std::string row;
      for (int x = cx - 3; x <= cx + 3; ++x) row += Pixel(x, y) == 0 ? '.' : '#';
      rows.push_back(row);
    }
    return rows;
  };
  DrawCircle(50, 50, 2, 14);
  EXPECT_EQ(picture(50, 50), (std::vector<std::string>{".......", "..###..", ".#...#.", ".#...#.",
                                                       ".#...#.", "..###..", "......."}));
  FillCircle(90, 50, 2, 14);
  EXPECT_EQ(picture(90, 50), (std::vector<std::string>{".......", "..###..", ".#####.", ".#####.",
                                                       ".#####.", "..###..", "......."}));
}

// ---- Clipping ----

TEST_F(RasterTest, ShapesAreClippedAtTheEdges) {
  // The intro's largest ring lies wholly outside; its filled disc covers everything.
  DrawCircle(250, 150, 500, 4);
  // The farthest corner, (639, 349), is about 437 pixels from the centre, inside the radius of
  // 500.
  EXPECT_EQ(CountOf(4), 0);
  FillCircle(250, 150, 500, 4);
  EXPECT_EQ(CountOf(4), kAllPixels);

  Clear();
  DrawCircle(250, 150, 300, 4);
  const PointSet ring = PixelsOf(4);
  EXPECT_TRUE(ring.contains({550, 150}));
  for (const auto& [x, y] : ring) {
    // The ring is centred on x 250, so x mirrors to 500 - x. Its left end would be at x -50;
    // pixels right of x 500 have their mirror off the screen and are passed over.
    const int mirrorX = 500 - x;
    if (mirrorX >= 0 && mirrorX < kScreenWidth) {
      EXPECT_TRUE(ring.contains({mirrorX, y})) << x << "," << y;
    }
  }

  Clear();
  FillCircle(0, 0, 10, 4);
  EXPECT_EQ(Pixel(10, 0), 4);
  EXPECT_EQ(Pixel(0, 10), 4);
  EXPECT_EQ(Pixel(11, 0), 0);
  // No wipe is needed before this one: it has another colour and lies in the opposite corner. Its
  // vertical radius is 10 * 73 / 100 = 7, so it reaches up to y 342.
  FillRoundDisc(639, 349, 10, 5);
  EXPECT_EQ(Pixel(629, 349), 5);
  EXPECT_EQ(Pixel(639, 342), 5);
  EXPECT_EQ(Pixel(639, 341), 0);
}

TEST_F(RasterTest, LargestCoordinatesAreClipped) {
  DrawCircle(0, 0, 65535, 4);
  EXPECT_EQ(CountOf(4), 0);
  FillRoundDisc(320, 175, 65535, 4);
  EXPECT_EQ(CountOf(4), kAllPixels);

  Clear();
  DrawLine(0, 0, 65535, 65535, 7);
  // The line falls one row for each column and leaves the screen at the bottom, after (349, 349).
  EXPECT_EQ(CountOf(7), kScreenHeight);
  EXPECT_EQ(Pixel(349, 349), 7);

  Clear();
  DrawBox(600, 300, 65535, 65535, 7, true);
  EXPECT_EQ(CountOf(7), 40 * 50);
  Clear();
  DrawBox(600, 300, 65535, 65535, 7, false);
  // The top side shows 40 pixels, x 600 to 639, and the left side 49 more below the corner they
  // share.
  EXPECT_EQ(CountOf(7), 40 + 49);  // only the top and left sides are on the screen
}

// ---- Colours ----

struct ColourCase {
  const char* name;
  // Takes just the colour, so that one test body can drive services with different parameters.
  std::function<void(std::uint16_t)> draw;
  // A pixel the service must set, checked after drawing on a blank screen.
  Point probe;
};

void PrintTo(const ColourCase& service, std::ostream* out) {
  *out << service.name;
}

class ColourTest : public RasterTest, public testing::WithParamInterface<ColourCase> {};

// Every service draws in the colour of the number's low four bits and has the screen shown again.
TEST_P(ColourTest, LowFourBitsCount) {
  // The low bits give 4, 3, 15 and 5. None is 0, the blank screen's colour, so an undrawn probe
  // cannot pass, and none is 2, the border used by the flood fill case.
  for (const std::uint16_t colour : {100, 19, 31, 0xFFF5}) {
    SetGraphicsMode();
    // Read after SetGraphicsMode, so that only the drawing itself can account for a higher number.
    const std::uint64_t before = TheScreen().revision;
    GetParam().draw(colour);
    EXPECT_EQ(Pixel(GetParam().probe.first, GetParam().probe.second), colour & 0x0F) << colour;
    EXPECT_GT(TheScreen().revision, before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Services, ColourTest,
    testing::Values(
        ColourCase{"Line", [](std::uint16_t c) { DrawLine(1, 1, 9, 5, c); }, {9, 5}},
        ColourCase{"Box", [](std::uint16_t c) { DrawBox(1, 1, 9, 5, c, false); }, {9, 3}},
        ColourCase{"FilledBox", [](std::uint16_t c) { DrawBox(1, 1, 9, 5, c, true); }, {5, 3}},
        ColourCase{"Circle", [](std::uint16_t c) { DrawCircle(20, 20, 5, c); }, {25, 20}},
        ColourCase{"FilledCircle", [](std::uint16_t c) { FillCircle(20, 20, 5, c); }, {20, 20}},
        ColourCase{"RoundDisc", [](std::uint16_t c) { FillRoundDisc(20, 20, 5, c); }, {20, 23}},
        ColourCase{"FloodFill",
                   [](std::uint16_t c) {
                     DrawBox(0, 0, 10, 10, 2, false);
                     // The border goes by its low four bits as well: 0x12 means 2, the colour of
                     // the box just drawn.
                     FloodFill(5, 5, c, 0x12);
                   },
                   {5, 5}},
        ColourCase{"Text",
                   [](std::uint16_t c) {
                     SetTextColour(c);
                     WriteText("\xDB");  // the full block
                   },
                   {3, 7}}),
    [](const testing::TestParamInfo<ColourCase>& testCase) { return testCase.param.name; });

// ---- Flood fill ----

TEST_F(RasterTest, FillStopsAtTheBorder) {
  DrawBox(10, 10, 50, 40, 2, false);
  DrawLine(0, 0, 5, 5, 9);  // outside, left alone
  FloodFill(20, 20, 5, 2);
  // The area inside the outline runs from x 11 to 49 and y 11 to 39; the outline itself must keep
  // its 140 pixels.
  EXPECT_EQ(CountOf(5), 39 * 29);
  for (int y = 11; y <= 39; ++y) {
    for (int x = 11; x <= 49; ++x) ASSERT_EQ(Pixel(x, y), 5) << x << "," << y;
  }
  EXPECT_EQ(CountOf(2), 2 * 41 + 2 * 29);
  EXPECT_EQ(CountOf(9), 6);
}

// Lines of the fill colour inside the area, even closed ones, are filled over like any other,
// whichever side of them the fill starts.
TEST_F(RasterTest, FillRunsThroughPixelsOfTheFillColour) {
  // The starts lie left of the dividing line, right of it but outside the inner box, and inside
  // the inner box.
  for (const Point& start : {Point{15, 20}, Point{45, 35}, Point{40, 20}}) {
    SetGraphicsMode();
    DrawBox(10, 10, 50, 40, 2, false);
    DrawLine(30, 11, 30, 39, 5);
    DrawBox(35, 15, 45, 25, 5, false);
    FloodFill(start.first, start.second, 5, 2);
    // The line and inner box were in colour 5 before the fill, so the full count means that the
    // parts around them were reached too.
    EXPECT_EQ(CountOf(5), 39 * 29) << start.first << "," << start.second;
  }
}

TEST_F(RasterTest, FillOverItsOwnColourEnds) {
  // Pixels keep their colour here, so a fill cannot tell from the colour alone where it has been;
  // it must still come to an end.
  FloodFill(100, 100, 0, 15);
  EXPECT_EQ(CountOf(0), kAllPixels);
}

// Left, right, up and down only: a diagonal line closes the area.
TEST_F(RasterTest, FillDoesNotLeakThroughDiagonals) {
  DrawLine(0, 0, 349, 349, 4);
  FloodFill(300, 10, 6, 4);
  int aboveDiagonal = 0;
  // Row y has its diagonal pixel at x = y, which leaves 639 - y pixels to the right of it: 639 in
  // row 0 and 290 in row 349.
  for (int y = 0; y < kScreenHeight; ++y) aboveDiagonal += kScreenWidth - 1 - y;
  EXPECT_EQ(CountOf(6), aboveDiagonal);
  EXPECT_EQ(Pixel(10, 300), 0);
}

TEST_F(RasterTest, FillFromABorderPixelOrOffTheScreenDoesNothing) {
  DrawBox(10, 10, 50, 40, 2, false);
  const Raster before = TheScreen().raster;
  // One start is on the outline, one just past the right edge, one just below the bottom and one
  // far off both ways.
  for (const Point& start : {Point{10, 20}, Point{640, 20}, Point{20, 350}, Point{65535, 65535}}) {
    FloodFill(start.first, start.second, 5, 2);
    EXPECT_EQ(TheScreen().raster, before) << start.first << "," << start.second;
  }
  FloodFill(100, 100, 5, 0x10);  // border colour 0 by its low bits: (100, 100) is a border pixel
  EXPECT_EQ(TheScreen().raster, before);
}

TEST_F(RasterTest, FillCoversTheWholeBlankScreenFromAnywhere) {
  for (const Point& start : {Point{0, 0}, Point{639, 349}, Point{320, 175}, Point{639, 0}}) {
    SetGraphicsMode();
    FloodFill(start.first, start.second, 7, 15);
    EXPECT_EQ(CountOf(7), kAllPixels) << start.first << "," << start.second;
  }
}

// Walls open alternately at the bottom and the top: one winding path through the whole screen.
TEST_F(RasterTest, FillWindsThroughAMaze) {
  // The walls stand at x 2, 6, 10 and so on to 638, 160 of them. Even ones leave only row 349 open
  // and odd ones only row 0, so the fill must run the screen's height between one wall and the
  // next to reach column 639.
  for (int x = 2, wall = 0; x < kScreenWidth; x += 4, ++wall) {
    if (wall % 2 == 0) {
      DrawLine(x, 0, x, 348, 1);
    } else {
      DrawLine(x, 1, x, 349, 1);
    }
  }
  FloodFill(0, 0, 3, 1);
  EXPECT_EQ(CountOf(3), kAllPixels - CountOf(1));
}

// ---- Text ----

class TextTest : public RasterTest {
 protected:
  // The cell (row, column) holds the glyph of code: its pixels in colour, the rest colour 0.
  static testing::AssertionResult CellShows(int row, int column, std::uint8_t code,
                                            std::uint8_t colour) {
    // Rows and columns count from 1 and pixels from 0.
    const int left = 8 * (column - 1);
    const int top = 14 * (row - 1);
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        // A font row is one byte with its leftmost pixel in the highest bit, so x 0 tests 0x80 and
        // x 7 tests 0x01.
        const bool set = (kFont[code][y] & (0x80 >> x)) != 0;
        const std::uint8_t expected = set ? colour : 0;
        if (Pixel(left + x, top + y) != expected) {
          return testing::AssertionFailure()
                 << "cell " << row << "," << column << " pixel " << x << "," << y << " is "
                 << int{Pixel(left + x, top + y)} << ", not " << int{expected};
        }
      }
    }
    return testing::AssertionSuccess();
  }

  static testing::AssertionResult CellBlank(int row, int column) {
    // With colour 0 both the strokes and the background are expected to be 0, so the choice of
    // glyph makes no difference.
    return CellShows(row, column, 0, 0);
  }

  // Where the cursor stands, as (row, column) from 1, leaving it there.
  static Point Cursor() {
    // The setter returns the old position as (row - 1) * 256 + (column - 1), so the cursor is read
    // by moving it away and then putting it back. Row 25, column 80 comes back as 24 * 256 + 79 =
    // 6231 - 8 = 6223, which splits into 24 and 79 again.
    const std::uint16_t position = SetTextPosition(1, 1);
    SetTextPosition(position / 256 + 1, position % 256 + 1);
    return {position / 256 + 1, position % 256 + 1};
  }

  static void FillRows(int firstRow, int lastRow, std::uint16_t colour) {
    DrawBox(0, 14 * (firstRow - 1), 639, 14 * lastRow - 1, colour, true);
  }
};

TEST_F(TextTest, CharacterFillsItsCell) {
  // A coloured screen shows that writing also sets the glyph's blank pixels to 0; on a blank one
  // that would go unseen.
  DrawBox(0, 0, 639, 349, 3, true);
  SetTextColour(14);
  // The characters go into the same cell one after another, so each must wipe out the last, and
  // the final blank must leave nothing. The list's type is spelled out because its items are
  // partly char and partly int.
  for (const std::uint8_t code : std::initializer_list<std::uint8_t>{'A', 'g', 0xB2, 0x01, ' '}) {
    SetTextPosition(3, 5);
    WriteText(std::string(1, static_cast<char>(code)));
    EXPECT_TRUE(CellShows(3, 5, code, 14)) << int{code};
    EXPECT_EQ(Cursor(), (Point{3, 6}));
  }
  // Cell (3, 5) spans x 32..39, y 28..41; its neighbours keep their colour.
  EXPECT_EQ(Pixel(31, 28), 3);
  EXPECT_EQ(Pixel(40, 28), 3);
  EXPECT_EQ(Pixel(32, 27), 3);
  EXPECT_EQ(Pixel(32, 42), 3);
}

struct Placed {
  int row, column;
  char code;
};

struct TextCase {
  const char* name;
  int row, column;
  std::string_view text;
  std::vector<Placed> placed;  // code 0: the cell stays blank
  Point cursor;                // (row, column) afterwards
};

void PrintTo(const TextCase& text, std::ostream* out) {
  *out << text.name;
}

class WriteTextTest : public TextTest, public testing::WithParamInterface<TextCase> {};

TEST_P(WriteTextTest, PlacesCharactersAndMovesTheCursor) {
  const TextCase& c = GetParam();
  SetTextPosition(c.row, c.column);
  WriteText(c.text);
  for (const Placed& cell : c.placed) {
    if (cell.code == '\0') {
      EXPECT_TRUE(CellBlank(cell.row, cell.column));
    } else {
      // Colour 15 is the text colour that graphics mode starts with; this test sets none.
      EXPECT_TRUE(CellShows(cell.row, cell.column, cell.code, 15));
    }
  }
  EXPECT_EQ(Cursor(), c.cursor);
}

using namespace std::string_view_literals;

// A carriage return goes back to column 1 of the same row, while a line feed alone goes to column
// 1 of the next, so "\r\n" moves down only once. Filling column 80 moves the cursor to the next
// row and drops the rest of the text: of "ABCD" written at column 79 only A and B appear. The NUL
// case needs the sv suffix, since a plain literal would already end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, WriteTextTest,
    testing::Values(
        TextCase{
            "Plain", 1, 1, "Hola", {{1, 1, 'H'}, {1, 2, 'o'}, {1, 3, 'l'}, {1, 4, 'a'}}, {1, 5}},
        TextCase{
            "CarriageReturn", 4, 10, "AB\rC", {{4, 10, 'A'}, {4, 11, 'B'}, {4, 1, 'C'}}, {4, 2}},
        TextCase{"LineFeed", 4, 10, "A\nB", {{4, 10, 'A'}, {5, 1, 'B'}, {4, 11, 0}}, {5, 2}},
        TextCase{"BothLineEnds", 4, 10, "A\r\nB", {{4, 10, 'A'}, {5, 1, 'B'}}, {5, 2}},
        TextCase{"StopsAtNul", 2, 2, "AB\0C"sv, {{2, 2, 'A'}, {2, 3, 'B'}, {2, 4, 0}}, {2, 4}},
        TextCase{"LastColumnEndsTheText",
                 1,
                 79,
                 "ABCD",
                 {{1, 79, 'A'}, {1, 80, 'B'}, {2, 1, 0}, {2, 2, 0}},
                 {2, 1}},
        TextCase{"Empty", 7, 7, "", {{7, 7, 0}}, {7, 7}}),
    [](const testing::TestParamInfo<TextCase>& testCase) { return testCase.param.name; });

TEST_F(TextTest, LineFeedOnTheLastRowScrollsTheScreen) {
  FillRows(2, 2, 9);
  FillRows(25, 25, 12);
  SetTextPosition(25, 40);
  WriteText("\n");
  // Both bands keep their full area, so they moved by exactly one text row, 14 pixels: row 2 now
  // starts at y 0, and row 25 went from y 336 to 322. The new bottom row is colour 0.
  EXPECT_EQ(CountOf(9), 14 * 640);
  EXPECT_EQ(CountOf(12), 14 * 640);
  EXPECT_EQ(Pixel(0, 0), 9);
  EXPECT_EQ(Pixel(639, 13), 9);
  EXPECT_EQ(Pixel(0, 14), 0);
  EXPECT_EQ(Pixel(0, 322), 12);
  EXPECT_EQ(Pixel(639, 335), 12);
  for (int x = 0; x < kScreenWidth; x += 7) EXPECT_EQ(Pixel(x, 336), 0) << x;
  EXPECT_EQ(Pixel(639, 349), 0);
  EXPECT_EQ(Cursor(), (Point{25, 1}));
}

TEST_F(TextTest, LineFeedAboveTheLastRowDoesNotScroll) {
  FillRows(2, 2, 9);
  SetTextPosition(24, 1);
  WriteText("\n");
  EXPECT_EQ(Pixel(0, 14), 9);
  EXPECT_EQ(Pixel(0, 0), 0);
  EXPECT_EQ(Cursor(), (Point{25, 1}));
}

TEST_F(TextTest, LastCellOfTheScreenScrolls) {
  SetTextPosition(25, 80);
  WriteText("XY");
  // X fills the last cell, the screen scrolls at once and X ends up in row 24. Y is dropped, as
  // after any full row, so row 25 stays blank.
  EXPECT_TRUE(CellShows(24, 80, 'X', 15));
  EXPECT_TRUE(CellBlank(25, 80));
  EXPECT_TRUE(CellBlank(25, 1));
  EXPECT_EQ(Cursor(), (Point{25, 1}));
}

// ---- Settings ----

struct PositionCase {
  std::uint16_t row, column;
  Point clamped;
};

TEST_F(TextTest, PositionIsClampedToTheScreen) {
  // Row and column are limited separately: (12, 0) keeps its row and (65535, 40) its column.
  const std::vector<PositionCase> cases = {{1, 1, {1, 1}},     {0, 0, {1, 1}},
                                           {25, 80, {25, 80}}, {26, 81, {25, 80}},
                                           {12, 0, {12, 1}},   {65535, 40, {25, 40}}};
  for (const PositionCase& c : cases) {
    SetTextPosition(c.row, c.column);
    EXPECT_EQ(Cursor(), c.clamped) << c.row << "," << c.column;
  }
}

TEST_F(TextTest, SettersReturnThePreviousSetting) {
  // Each call reveals what the one before it set, so the order matters. The first 0 is the
  // starting position, row 1 and column 1; row 3, column 7 then comes back as 518.
  EXPECT_EQ(SetTextPosition(3, 7), 0);
  EXPECT_EQ(SetTextPosition(25, 80), 2 * 256 + 6);
  EXPECT_EQ(SetTextPosition(1, 1), 24 * 256 + 79);

  EXPECT_EQ(SetTextColour(4), 15);
  EXPECT_EQ(SetTextColour(100), 4);

  EXPECT_EQ(SetBackgroundColour(2), 0u);
  EXPECT_EQ(TheScreen().backgroundRgb, 2u);
  // The background is kept as a whole number, not cut to four bits like the drawing colours.
  EXPECT_EQ(SetBackgroundColour(0x3F3F3F), 2u);
  EXPECT_EQ(SetBackgroundColour(0), 0x3F3F3Fu);
}

TEST_F(TextTest, GraphicsModeStartsAfresh) {
  DrawBox(0, 0, 639, 349, 5, true);
  SetTextPosition(9, 9);
  SetTextColour(3);
  SetBackgroundColour(2);
  // Written straight into the screen's state, so that the check below sees SetGraphicsMode set the
  // mode itself. The lines before it move the pixels and the other settings away from their
  // starting values for the same reason.
  TheScreen().mode = DisplayMode::Text;

  SetGraphicsMode();
  EXPECT_EQ(TheScreen().mode, DisplayMode::Graphics);
  EXPECT_EQ(CountOf(0), kAllPixels);
  // The setters are used here for what they return, the values that SetGraphicsMode left: position
  // 0, text colour 15 and background 0.
  EXPECT_EQ(SetTextPosition(1, 1), 0);
  EXPECT_EQ(SetTextColour(15), 15);
  EXPECT_EQ(SetBackgroundColour(0), 0u);
}

}  // namespace
