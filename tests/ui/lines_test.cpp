// Lines, rectangles and polylines: end points, clipping, far-off ends, styles and thick lines.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "screen_fixture.h"
#include "ui/raster.h"

namespace ui::testing {
namespace {

// Draws through the line calls and compares the whole active page with one worked out separately.
// ReferencePage walks each segment from end to end and drops the pixels that are not drawable, so
// it costs time but needs no clipping arithmetic; PageIs then finds the first pixel that differs.
// Both read the shared device state, so the viewport used for drawing must still be set when the
// expected page is built, and the screen must have been blank beforehand. A few tests also check
// pixels by hand, without the reference.
struct Segment {
  int x1, y1, x2, y2;
};

// The page a line should leave on a blank screen, stepped pixel by pixel with ForEachLinePixel
// over its whole length, whatever the clipping, and cut afterwards to the drawable area.
std::vector<std::uint8_t> ReferencePage(const std::vector<Segment>& segments, std::uint16_t pattern,
                                        bool thick, int colour) {
  const GraphicsState& g = Device();
  std::vector<std::uint8_t> page(g.pages[0].size(), 0);
  // Takes viewport coordinates and shifts them to the screen. The index is formed only after
  // Drawable has accepted the point, because a far-off end would otherwise write outside the page.
  auto plot = [&](int x, int y) {
    int sx = x + g.viewPort.x1;
    int sy = y + g.viewPort.y1;
    if (Drawable(g, sx, sy)) {
      page[static_cast<std::size_t>(sy) * g.width + sx] = static_cast<std::uint8_t>(colour);
    }
  };
  for (const Segment& s : segments) {
    // A tie counts as flat, so a 45-degree line such as (500, 50) to (530, 80) gets its thick
    // neighbours above and below, not left and right.
    bool flat = std::abs(s.x2 - s.x1) >= std::abs(s.y2 - s.y1);
    int step = 0;
    ForEachLinePixel(s.x1, s.y1, s.x2, s.y2, [&](int x, int y) {
      // Step 0 reads bit 15, step 15 reads bit 0 and step 16 starts again at bit 15. With 0xF8F8
      // that is five pixels drawn, three left out, and so on.
      if ((pattern >> (15 - step % 16)) & 1) {
        plot(x, y);
        if (thick) {
          plot(flat ? x : x - 1, flat ? y - 1 : y);
          plot(flat ? x : x + 1, flat ? y + 1 : y);
        }
      }
      // Counts pixels that are clipped or left out by the pattern as well, so the pattern's phase
      // depends on the line's true first end and not on where it enters the viewport.
      ++step;
    });
  }
  return page;
}

// Compares the active page with an expected one; reports the first difference.
::testing::AssertionResult PageIs(const std::vector<std::uint8_t>& expected) {
  const GraphicsState& g = Device();
  const auto& page = g.pages[g.activePage];
  for (std::size_t i = 0; i < page.size(); ++i) {
    // The index turns back into x and y by remainder and quotient of the width. The values are
    // printed as int because a uint8_t would go to the stream as a character.
    if (page[i] != expected[i]) {
      return ::testing::AssertionFailure()
             << "pixel (" << i % g.width << ", " << i / g.width << ") is " << int{page[i]}
             << ", expected " << int{expected[i]};
    }
  }
  return ::testing::AssertionSuccess();
}

using LinesTest = ScreenTest;

TEST_F(LinesTest, LineIncludesBothEndsAndLeavesThePosition) {
  SetColor(12);
  MoveTo(5, 6);
  Line(100, 50, 10, 20);
  EXPECT_EQ(Pixel(100, 50), 12);
  EXPECT_EQ(Pixel(10, 20), 12);
  EXPECT_EQ(GetX(), 5);
  EXPECT_EQ(GetY(), 6);
}

TEST_F(LinesTest, LineToAndLineRelDrawFromThePositionAndMoveIt) {
  SetViewPort(50, 40, 400, 300, true);
  SetColor(3);
  MoveTo(10, 10);
  LineTo(30, 12);
  EXPECT_EQ(GetX(), 30);
  EXPECT_EQ(GetY(), 12);
  // Relative to the position LineTo left: 30 - 5 = 25 and 12 + 40 = 52. The position stays in
  // viewport coordinates, without the offset of 50 and 40.
  LineRel(-5, 40);
  EXPECT_EQ(GetX(), 25);
  EXPECT_EQ(GetY(), 52);
  EXPECT_TRUE(PageIs(ReferencePage({{10, 10, 30, 12}, {30, 12, 25, 52}}, 0xFFFF, false, 3)));
}

TEST_F(LinesTest, RectangleIncludesItsCornersWhicheverOrderTheyCome) {
  const std::array<Segment, 4> orders = {
      {{20, 30, 60, 45}, {60, 45, 20, 30}, {60, 30, 20, 45}, {20, 45, 60, 30}}};
  for (const Segment& r : orders) {
    ClearDevice();
    SetColor(14);
    Rectangle(r.x1, r.y1, r.x2, r.y2);
    // Looks two pixels beyond the frame on each side, so a side drawn too long or a corner out of
    // place shows up here.
    for (int y = 28; y <= 47; ++y) {
      for (int x = 18; x <= 62; ++x) {
        bool onFrame = (x == 20 || x == 60) && y >= 30 && y <= 45;
        onFrame = onFrame || ((y == 30 || y == 45) && x >= 20 && x <= 60);
        ASSERT_EQ(Pixel(x, y), onFrame ? 14 : 0)
            << "(" << x << ", " << y << ") for corners " << r.x1 << "," << r.y1 << " " << r.x2
            << "," << r.y2;
      }
    }
    // The top and bottom have 41 pixels each, x = 20 to 60; the sides add the 14 rows between
    // them, y = 31 to 44. The total of 110 also rules out stray pixels outside the area checked
    // above.
    EXPECT_EQ(CountLit(0), 2 * 41 + 2 * 14);
  }
}

TEST_F(LinesTest, DrawPolyJoinsThePointsInOrderWithoutClosing) {
  SetColor(9);
  const std::array<PointType, 4> points = {{{10, 10}, {80, 10}, {80, 60}, {30, 70}}};
  // A closing side from (30, 70) back to (10, 10) would light pixels that the three expected
  // segments lack, and the comparison would fail.
  DrawPoly(points);
  EXPECT_TRUE(PageIs(
      ReferencePage({{10, 10, 80, 10}, {80, 10, 80, 60}, {80, 60, 30, 70}}, 0xFFFF, false, 9)));
}

TEST_F(LinesTest, ClippingOnKeepsLinesInsideTheViewport) {
  SetViewPort(100, 80, 299, 199, true);
  SetColor(15);
  std::vector<Segment> lines = {{-50, 30, 250, 30}, {20, -40, 60, 300}, {-10, -10, 220, 130}};
  for (const Segment& s : lines) {
    Line(s.x1, s.y1, s.x2, s.y2);
  }
  EXPECT_TRUE(PageIs(ReferencePage(lines, 0xFFFF, false, 15)));
  // Checks the first line independently of the reference: viewport row 30 is screen row 110, lit
  // from column 100 to 299 with both edges included.
  for (int x = 0; x < 640; ++x) {
    ASSERT_EQ(Pixel(x, 80 + 30), (x >= 100 && x <= 299) ? 15 : 0) << x;
  }
}

TEST_F(LinesTest, ClippingOffDrawsOutsideTheViewportButNotOffTheScreen) {
  SetViewPort(100, 80, 299, 199, false);
  SetColor(15);
  // On the screen this runs from x = -50 to 800, so it crosses both edges and fills row 110. The
  // count of 640 below shows that nothing wrapped round into another row.
  Line(-150, 30, 700, 30);
  for (int x = 0; x < 640; ++x) {
    ASSERT_EQ(Pixel(x, 110), 15) << x;
  }
  EXPECT_EQ(CountLit(0), 640);
}

// Far-off ends, in every direction, solid and patterned, thin and thick, in a clipping viewport
// and on the whole screen: the pixels drawn are those of the unclipped line.
TEST_F(LinesTest, FarOffEndsDrawTheSamePixelsAsTheWholeLine) {
  // The line at x = -1 lies just left of the viewport, yet when thick its right-hand neighbour
  // falls in column 0 and must appear. Clipping by the centre line alone would lose it.
  const std::vector<Segment> lines = {{-43, 1794, 300, 100},      {300, -1706, 10, 340},
                                      {-43, 120, 2000, 133},      {639, -1706, 0, 1794},
                                      {-30000, 175, 30000, 180},  {320, -30000, 325, 30000},
                                      {-5000, -4000, 5000, 4001}, {700, 10, -100, 300},
                                      {-1, -1, -1, 400},          {5, 349, 5000, 349}};
  struct Case {
    bool clip;
    std::uint16_t pattern;
    int width;
  };
  const std::array<Case, 4> cases = {{{true, 0xFFFF, kNormWidth},
                                      {false, 0xF8F8, kNormWidth},
                                      {true, 0xCCCC, kThickWidth},
                                      {false, 0xE4C1, kThickWidth}}};
  for (const Case& c : cases) {
    for (const Segment& s : lines) {
      ClearDevice();
      if (c.clip) {
        SetViewPort(37, 21, 601, 333, true);
      } else {
        SetViewPort(0, 0, 639, 349, false);
      }
      SetLineStyle(kUserBitLn, c.pattern, c.width);
      SetColor(6);
      Line(s.x1, s.y1, s.x2, s.y2);
      // Built while the case's viewport is still set. Patterned cases also prove that the steps
      // skipped outside the viewport were counted.
      ASSERT_TRUE(PageIs(ReferencePage({s}, c.pattern, c.width == kThickWidth, 6)))
          << "line " << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2 << " pattern "
          << c.pattern << " width " << c.width << " clip " << c.clip;
    }
  }
}

// Many lines with ends scattered far around a small viewport.
TEST_F(LinesTest, ScatteredLinesMatchTheWholeLineAroundASmallViewport) {
  SetViewPort(200, 150, 263, 197, true);
  std::uint32_t seed = 12345;
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same lines on each
  // run. The results range from -600 to 600.
  auto next = [&]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % 1201) - 600;
  };
  SetLineStyle(kDashedLn, 0, kNormWidth);
  for (int i = 0; i < 300; ++i) {
    // Braces evaluate their items left to right, so the order of the calls is fixed. The second
    // end falls within -45 to 105 across and -55 to 95 down, near the 64 by 48 viewport, so that
    // many lines have a chance to cross it.
    Segment s{next(), next(), next() / 8 + 30, next() / 8 + 20};
    ClearViewPort();
    // Runs from 1 to 15 and leaves out 0, which could not be told from the blank background.
    SetColor(1 + i % 15);
    Line(s.x1, s.y1, s.x2, s.y2);
    ASSERT_TRUE(PageIs(ReferencePage({s}, 0xF8F8, false, 1 + i % 15)))
        << "line " << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2;
  }
}

TEST_F(LinesTest, StylesSetOneBitPerPixelMostSignificantFirst) {
  struct Case {
    int style;
    std::uint16_t bits;
  };
  const std::array<Case, 4> cases = {
      {{kSolidLn, 0xFFFF}, {kDottedLn, 0xCCCC}, {kCenterLn, 0xFC78}, {kDashedLn, 0xF8F8}}};
  for (const Case& c : cases) {
    ClearDevice();
    SetLineStyle(c.style, 0, kNormWidth);
    SetColor(13);
    Line(100, 40, 139, 40);  // 40 pixels: the pattern carries on past 16
    for (int i = 0; i < 40; ++i) {
      // For example 0xFC78 gives six pixels lit, three dark, four lit and three dark; pixel 16 is
      // lit again as the first of the next round.
      int expected = ((c.bits >> (15 - i % 16)) & 1) != 0 ? 13 : 0;
      ASSERT_EQ(Pixel(100 + i, 40), expected) << "style " << c.style << " pixel " << i;
    }
  }
}

TEST_F(LinesTest, AClearBitLeavesThePixelAlone) {
  SetFillStyle(kSolidFill, 2);
  Bar(0, 0, 200, 100);
  SetLineStyle(kDottedLn, 0, kNormWidth);
  SetColor(13);
  Line(10, 50, 25, 50);
  for (int i = 0; i < 16; ++i) {
    // Dotted is two on, two off: x = 10 and 11 turn 13, while 12 and 13 keep the bar's 2 instead
    // of going to the background.
    EXPECT_EQ(Pixel(10 + i, 50), (0xCCCC >> (15 - i)) & 1 ? 13 : 2) << i;
  }
}

TEST_F(LinesTest, PatternRestartsAtEachLineAndEachRectangleSide) {
  const std::uint16_t pattern = 0xE4C1;  // no symmetry, so a shift or reversal shows
  auto bit = [&](int step) { return ((pattern >> (15 - step % 16)) & 1) != 0; };
  SetLineStyle(kUserBitLn, pattern, kNormWidth);
  SetColor(11);
  MoveTo(10, 10);
  LineTo(30, 10);  // 21 pixels: the next line would continue at bit 5 if it did not restart
  LineTo(30, 40);
  // Starts at 1 because step 0 is the corner (30, 10), which the first line also covers.
  for (int k = 1; k <= 30; ++k) {
    EXPECT_EQ(Pixel(30, 10 + k), bit(k) ? 11 : 0) << "second line, step " << k;
  }
  ClearDevice();
  const int left = 100, top = 50, right = 140, bottom = 75;
  // The sides run clockwise, so the bottom goes from right to left and the left side upwards. Step
  // 3 of the bottom is therefore the dark pixel (137, 75); counted from the left it would be step
  // 37, which is lit.
  Rectangle(left, top, right, bottom);
  // Each side from its own first corner; corners are shared, so only the steps between.
  for (int k = 1; k < right - left; ++k) {
    EXPECT_EQ(Pixel(left + k, top), bit(k) ? 11 : 0) << "top, step " << k;
    EXPECT_EQ(Pixel(right - k, bottom), bit(k) ? 11 : 0) << "bottom, step " << k;
  }
  for (int k = 1; k < bottom - top; ++k) {
    EXPECT_EQ(Pixel(right, top + k), bit(k) ? 11 : 0) << "right, step " << k;
    EXPECT_EQ(Pixel(left, bottom - k), bit(k) ? 11 : 0) << "left, step " << k;
  }
}

TEST_F(LinesTest, ThickLinesAddTheNeighboursAcrossTheLongerAxis) {
  // One line for each choice of neighbours: level, upright, steep, shallow and exactly diagonal,
  // the tie between the axes. They lie far enough apart not to overlap.
  const std::vector<Segment> lines = {{50, 40, 90, 40},
                                      {200, 30, 200, 80},
                                      {300, 20, 310, 80},
                                      {400, 100, 440, 80},
                                      {500, 50, 530, 80}};
  SetLineStyle(kSolidLn, 0, kThickWidth);
  SetColor(10);
  for (const Segment& s : lines) {
    Line(s.x1, s.y1, s.x2, s.y2);
  }
  EXPECT_TRUE(PageIs(ReferencePage(lines, 0xFFFF, true, 10)));
  // The horizontal one by hand: three rows from x = 50 to 90, nothing beyond its ends.
  for (int x = 49; x <= 91; ++x) {
    for (int y = 38; y <= 42; ++y) {
      bool inside = x >= 50 && x <= 90 && y >= 39 && y <= 41;
      ASSERT_EQ(Pixel(x, y), inside ? 10 : 0) << x << "," << y;
    }
  }
  // The vertical one: three columns.
  for (int x = 198; x <= 202; ++x) {
    EXPECT_EQ(Pixel(x, 55), (x >= 199 && x <= 201) ? 10 : 0) << x;
  }
}

TEST_F(LinesTest, WidthsBelowThreeDrawOnePixel) {
  for (int width : {0, 1, 2}) {
    ClearDevice();
    SetLineStyle(kSolidLn, 0, width);
    SetColor(5);
    Line(10, 10, 50, 30);
    EXPECT_TRUE(PageIs(ReferencePage({{10, 10, 50, 30}}, 0xFFFF, false, 5))) << width;
  }
}

TEST_F(LinesTest, BadStyleOrWidthIsRefusedAndTheSettingKept) {
  SetLineStyle(kDashedLn, 0, kThickWidth);
  ASSERT_EQ(GraphResult(), kGrOk);
  struct Case {
    int style;
    int width;
  };
  // Each case has one bad value beside a good one, so style and width are each shown to be refused
  // alone. The pattern 0x1234 must not be stored either, which the check for 0xF8F8 proves.
  for (Case c : {Case{5, 1}, Case{-1, 1}, Case{kSolidLn, 4}, Case{kSolidLn, -1}}) {
    SetLineStyle(c.style, 0x1234, c.width);
    EXPECT_EQ(GraphResult(), kGrError) << c.style << " " << c.width;
    EXPECT_EQ(Device().lineStyle, kDashedLn);
    EXPECT_EQ(Device().linePattern, 0xF8F8);
    EXPECT_EQ(Device().lineWidth, kThickWidth);
  }
}

TEST_F(LinesTest, HerculesLinesStoreOne) {
  Open(Adapter::kHercules);
  SetColor(12);
  Line(0, 0, 719, 347);
  EXPECT_EQ(Pixel(0, 0), 1);
  EXPECT_EQ(Pixel(719, 347), 1);
  // The longer axis spans columns 0 to 719 and gets one pixel per column, hence 720. Colour 12 is
  // stored as 1.
  EXPECT_EQ(CountLit(0), 720);
}

}  // namespace
}  // namespace ui::testing
