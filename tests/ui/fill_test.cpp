// Bars, filled polygons and filled ellipses: corners, clipping, patterns tied to the screen,
// inside and outline, round symmetric discs; and pictures of them to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "ui/raster.h"

namespace ui::testing {
namespace {

// The fill patterns as bitmaps: rows top to bottom, most significant bit leftmost.
constexpr std::array<std::array<std::uint8_t, 8>, 12> kPatterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
}};

// The index pattern p in fill colour `ink` gives screen pixel (sx, sy).
int PatternPixel(int p, int ink, int sx, int sy) {
  std::uint8_t row = kPatterns[static_cast<std::size_t>(p)][static_cast<std::size_t>(sy % 8)];
  return ((row >> (7 - sx % 8)) & 1) != 0 ? ink : 0;
}

using FillTest = ScreenTest;

TEST_F(FillTest, BarIncludesBothCornersInEitherOrder) {
  struct Corners {
    int x1, y1, x2, y2;
  };
  for (Corners c : {Corners{10, 5, 20, 9}, Corners{20, 9, 10, 5}, Corners{20, 5, 10, 9},
                    Corners{10, 9, 20, 5}}) {
    ClearDevice();
    SetFillStyle(kSolidFill, 3);
    SetColor(15);
    Bar(c.x1, c.y1, c.x2, c.y2);
    for (int y = 3; y <= 11; ++y) {
      for (int x = 8; x <= 22; ++x) {
        bool inside = x >= 10 && x <= 20 && y >= 5 && y <= 9;
        ASSERT_EQ(Pixel(x, y), inside ? 3 : 0)
            << x << "," << y << " corners " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
      }
    }
    EXPECT_EQ(CountLit(0), 11 * 5);
  }
}

TEST_F(FillTest, BarOfOnePixelAndOfOneLine) {
  SetFillStyle(kSolidFill, 7);
  Bar(30, 30, 30, 30);
  Bar(40, 50, 45, 50);
  EXPECT_EQ(Pixel(30, 30), 7);
  EXPECT_EQ(Pixel(45, 50), 7);
  EXPECT_EQ(CountLit(0), 1 + 6);
}

TEST_F(FillTest, BarIsClippedToTheViewportWhenClippingIsOn) {
  SetViewPort(100, 50, 199, 149, true);
  SetFillStyle(kSolidFill, 9);
  Bar(-20, 90, 300, 120);
  EXPECT_EQ(Pixel(99, 150), 0);
  EXPECT_EQ(Pixel(100, 140), 9);
  EXPECT_EQ(Pixel(199, 149), 9);
  EXPECT_EQ(Pixel(200, 149), 0);
  EXPECT_EQ(CountLit(0), 100 * 10);
}

TEST_F(FillTest, BarWithoutClippingIsCutOnlyByTheScreen) {
  SetViewPort(100, 50, 199, 149, false);
  SetFillStyle(kSolidFill, 9);
  Bar(-1000, -1000, 5000, 5000);
  EXPECT_EQ(CountLit(0), 640 * 350);
}

// Every pattern at an offset origin and in an offset viewport: pixel (sx, sy) of the screen
// shows row sy mod 8, bit 7 − sx mod 8, in the fill colour, and colour 0 where the bit is clear.
TEST_F(FillTest, EveryPatternIsAlignedToTheScreen) {
  struct Placing {
    int left, top, right, bottom;  // viewport
    int x, y;                      // the bar's first corner in it
  };
  const std::array<Placing, 3> placings = {
      {{0, 0, 639, 349, 3, 5}, {13, 21, 400, 300, 0, 0}, {101, 7, 300, 200, 6, 3}}};
  for (const Placing& at : placings) {
    for (int p = 0; p <= 11; ++p) {
      SetViewPort(0, 0, 639, 349, true);
      SetFillStyle(kSolidFill, 15);
      Bar(0, 0, 639, 349);  // so that clear bits show as written 0, not left alone
      SetViewPort(at.left, at.top, at.right, at.bottom, true);
      SetFillStyle(p, 12);
      Bar(at.x, at.y, at.x + 20, at.y + 17);
      for (int y = 0; y <= 17; ++y) {
        for (int x = 0; x <= 20; ++x) {
          int sx = at.left + at.x + x;
          int sy = at.top + at.y + y;
          ASSERT_EQ(Pixel(sx, sy), PatternPixel(p, 12, sx, sy))
              << "pattern " << p << " at screen " << sx << "," << sy;
        }
      }
    }
  }
}

TEST_F(FillTest, HerculesFillsStoreOne) {
  Open(Adapter::kHercules);
  SetFillStyle(kSolidFill, 12);
  Bar(0, 0, 9, 9);
  EXPECT_EQ(Pixel(5, 5), 1);
  SetFillStyle(kCloseDotFill, 12);
  Bar(0, 0, 7, 7);
  EXPECT_EQ(Pixel(0, 0), 1);
  EXPECT_EQ(Pixel(1, 0), 0);
}

// Even-odd inside of a simple polygon, with integer arithmetic: is the point (x, y) strictly
// inside, on the boundary, or outside?
enum class Where { kInside, kBoundary, kOutside };

Where Locate(const std::vector<PointType>& polygon, int x, int y) {
  bool inside = false;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    PointType a = polygon[i];
    PointType b = polygon[(i + 1) % polygon.size()];
    long cross =
        static_cast<long>(b.x - a.x) * (y - a.y) - static_cast<long>(b.y - a.y) * (x - a.x);
    if (cross == 0 && x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) &&
        y >= std::min(a.y, b.y) && y <= std::max(a.y, b.y)) {
      return Where::kBoundary;
    }
    if ((a.y > y) != (b.y > y)) {
      // x of the edge at row y, compared without dividing.
      long lhs = static_cast<long>(x - a.x) * (b.y - a.y);
      long rhs = static_cast<long>(b.x - a.x) * (y - a.y);
      if ((b.y > a.y) ? lhs < rhs : lhs > rhs) {
        inside = !inside;
      }
    }
  }
  return inside ? Where::kInside : Where::kOutside;
}

// Each polygon filled solid in one colour and outlined in another: pixels whose centre is inside
// are fill or outline, on the boundary are lit, outside are outline or untouched; every outline
// pixel of the edges is the drawing colour.
TEST_F(FillTest, FillPolyFillsTheInsideAndOutlinesTheEdges) {
  const std::vector<std::vector<PointType>> polygons = {
      {{20, 20}, {60, 25}, {55, 50}, {25, 45}},      // a bevel face
      {{100, 10}, {160, 10}, {150, 30}, {110, 30}},  // a trapezium
      {{200, 60}, {230, 5}, {260, 60}},              // a triangle
      {{300, 10}, {380, 10}, {380, 70}, {360, 70}, {360, 30}, {320, 30}, {320, 70}, {300, 70}},
      {{420, 10}, {500, 40}, {420, 70}, {450, 40}},  // an arrowhead
  };
  for (const auto& polygon : polygons) {
    ClearDevice();
    SetFillStyle(kSolidFill, 2);
    SetColor(15);
    FillPoly(polygon);
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 520; ++x) {
        int pixel = Pixel(x, y);
        switch (Locate(polygon, x, y)) {
          case Where::kInside:
            ASSERT_TRUE(pixel == 2 || pixel == 15) << x << "," << y;
            break;
          case Where::kBoundary:
            ASSERT_NE(pixel, 0) << x << "," << y;
            break;
          case Where::kOutside:
            ASSERT_TRUE(pixel == 0 || pixel == 15) << x << "," << y;
            break;
        }
      }
    }
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      PointType a = polygon[i];
      PointType b = polygon[(i + 1) % polygon.size()];
      ForEachLinePixel(a.x, a.y, b.x, b.y,
                       [&](int x, int y) { ASSERT_EQ(Pixel(x, y), 15) << x << "," << y; });
    }
  }
}

TEST_F(FillTest, FillPolyUsesTheScreenAlignedPatternAndTheClip) {
  SetViewPort(50, 40, 149, 99, true);
  SetFillStyle(9, 5);
  SetColor(14);
  const std::array<PointType, 4> quad = {{{-30, -30}, {80, 5}, {70, 200}, {10, 50}}};
  FillPoly(quad);
  for (int sy = 0; sy < 350; ++sy) {
    for (int sx = 0; sx < 640; ++sx) {
      if (sx < 50 || sx > 149 || sy < 40 || sy > 99) {
        ASSERT_EQ(Pixel(sx, sy), 0) << sx << "," << sy;
      }
    }
  }
  EXPECT_EQ(Pixel(50 + 40, 40 + 30), PatternPixel(9, 5, 90, 70));
  EXPECT_EQ(Pixel(50 + 41, 40 + 30), PatternPixel(9, 5, 91, 70));
}

// The 6x6 disc of the intro, as it is drawn: outline '#', inside 'o'.
TEST_F(FillTest, SmallDiscIsRound) {
  SetFillStyle(kSolidFill, 4);
  SetColor(15);
  FillEllipse(20, 20, 6, 6);
  const std::array<std::string, 13> expected = {
      "....#####....", "..##ooooo##..", ".#ooooooooo#.", ".#ooooooooo#.", "#ooooooooooo#",
      "#ooooooooooo#", "#ooooooooooo#", "#ooooooooooo#", "#ooooooooooo#", ".#ooooooooo#.",
      ".#ooooooooo#.", "..##ooooo##..", "....#####....",
  };
  for (int y = 0; y < 13; ++y) {
    std::string row;
    for (int x = 0; x < 13; ++x) {
      int pixel = Pixel(14 + x, 14 + y);
      row += pixel == 15 ? '#' : pixel == 4 ? 'o' : '.';
    }
    EXPECT_EQ(row, expected[static_cast<std::size_t>(y)]) << "row " << y;
  }
}

TEST_F(FillTest, EllipsesAreSymmetricWithExtremesAtTheRadii) {
  struct Radii {
    int x, y;
  };
  for (Radii r : {Radii{6, 6}, Radii{7, 7}, Radii{40, 25}, Radii{10, 3}, Radii{3, 30}, Radii{1, 1},
                  Radii{0, 4}, Radii{5, 0}, Radii{0, 0}}) {
    ClearDevice();
    SetFillStyle(kSolidFill, 4);
    SetColor(14);
    const int cx = 200;
    const int cy = 150;
    FillEllipse(cx, cy, r.x, r.y);
    int lit = 0;
    for (int dy = -60; dy <= 60; ++dy) {
      for (int dx = -60; dx <= 60; ++dx) {
        int pixel = Pixel(cx + dx, cy + dy);
        lit += pixel != 0 ? 1 : 0;
        ASSERT_EQ(pixel, Pixel(cx - dx, cy + dy)) << r.x << "x" << r.y << " at " << dx << "," << dy;
        ASSERT_EQ(pixel, Pixel(cx + dx, cy - dy)) << r.x << "x" << r.y << " at " << dx << "," << dy;
        if (r.x == r.y) {
          ASSERT_EQ(pixel, Pixel(cx + dy, cy + dx)) << r.x << " at " << dx << "," << dy;
        }
        if (std::abs(dx) > r.x || std::abs(dy) > r.y) {
          ASSERT_EQ(pixel, 0) << r.x << "x" << r.y << " at " << dx << "," << dy;
        }
      }
    }
    EXPECT_EQ(CountLit(0), lit);
    EXPECT_EQ(Pixel(cx + r.x, cy), 14) << r.x << "x" << r.y;
    EXPECT_EQ(Pixel(cx - r.x, cy), 14) << r.x << "x" << r.y;
    EXPECT_EQ(Pixel(cx, cy + r.y), 14) << r.x << "x" << r.y;
    EXPECT_EQ(Pixel(cx, cy - r.y), 14) << r.x << "x" << r.y;
    if (r.x >= 2 && r.y >= 2) {
      EXPECT_EQ(Pixel(cx, cy), 4) << r.x << "x" << r.y;
    }
    // Rows are single spans that narrow away from the middle: no dents, no gaps.
    int previous = 1000;
    for (int dy = 0; dy <= r.y; ++dy) {
      int width = 0;
      for (int dx = -r.x; dx <= r.x; ++dx) {
        width += Pixel(cx + dx, cy + dy) != 0 ? 1 : 0;
      }
      EXPECT_LE(width, previous) << r.x << "x" << r.y << " row " << dy;
      EXPECT_EQ(width % 2, 1) << r.x << "x" << r.y << " row " << dy;
      previous = width;
    }
  }
}

TEST_F(FillTest, EllipseOutsideTheViewportIsClipped) {
  SetViewPort(100, 100, 199, 199, true);
  SetFillStyle(kSolidFill, 4);
  SetColor(14);
  FillEllipse(0, 50, 30, 30);
  EXPECT_EQ(Pixel(99, 150), 0);
  EXPECT_EQ(Pixel(100, 150), 4);
  EXPECT_EQ(Pixel(130, 150), 14);
  EXPECT_EQ(Pixel(131, 150), 0);
}

// The intro's numeral: red discs stamped along three strokes on light grey.
void DrawIntroNumeral() {
  SetFillStyle(kSolidFill, 7);
  Bar(0, 0, 639, 349);
  SetFillStyle(kSolidFill, 4);
  SetColor(4);
  for (int n = 320; n >= 260; --n) {
    FillEllipse(n, 480 - n, 6, 6);
  }
  for (int n = 260; n <= 360; ++n) {
    FillEllipse(n, 220, 6, 6);
  }
  for (int n = 205; n <= 270; ++n) {
    FillEllipse(335, n, 7, 7);
  }
}

TEST_F(FillTest, IntroNumeralPicture) {
  DrawIntroNumeral();
  SavePage("fill_intro_numeral", 0);
  // The horizontal stroke is 13 rows thick and reaches 6 past its end discs.
  for (int x = 250; x <= 370; ++x) {
    EXPECT_EQ(Pixel(x, 220), (x >= 254 && x <= 366) ? 4 : 7) << x;
  }
  for (int y = 205; y <= 235; ++y) {
    EXPECT_EQ(Pixel(300, y), (y >= 214 && y <= 226) ? 4 : 7) << y;
  }
  EXPECT_EQ(Pixel(335, 277), 4);  // the bottom of the last 7x7 disc
  EXPECT_EQ(Pixel(335, 278), 7);
}

TEST_F(FillTest, PrimitivesPicture) {
  SetFillStyle(kSolidFill, 7);
  Bar(0, 0, 639, 349);
  for (int p = 0; p <= 11; ++p) {
    SetFillStyle(p, 1 + p % 14);
    Bar(8 + 52 * p, 8, 52 + 52 * p, 60);
  }
  SetColor(0);
  for (int style = 0; style <= 3; ++style) {
    SetLineStyle(style, 0, kNormWidth);
    Line(10, 80 + 10 * style, 300, 80 + 10 * style);
    SetLineStyle(style, 0, kThickWidth);
    Line(330, 80 + 10 * style, 620, 80 + 10 * style);
    Line(20 + 30 * style, 130, 40 + 30 * style, 220);
    Rectangle(150 + 40 * style, 130, 180 + 40 * style, 170);
  }
  SetLineStyle(kSolidLn, 0, kNormWidth);
  SetColor(15);
  const std::array<PointType, 4> bevel = {{{330, 130}, {430, 130}, {415, 145}, {345, 145}}};
  SetFillStyle(kSolidFill, 8);
  FillPoly(bevel);
  const std::array<PointType, 5> star = {
      {{520, 130}, {545, 215}, {475, 160}, {565, 160}, {495, 215}}};
  SetFillStyle(kCloseDotFill, 1);
  FillPoly(star);
  SetColor(4);
  SetFillStyle(kSolidFill, 4);
  for (int r = 1; r <= 9; ++r) {
    FillEllipse(20 + r * r * 3 + 4 * r, 260, r, r);
  }
  SetColor(14);
  SetFillStyle(8, 2);
  FillEllipse(420, 280, 60, 35);
  SetLineStyle(kDashedLn, 0, kThickWidth);
  SetColor(1);
  SetFillStyle(kSolidFill, 11);
  FillEllipse(560, 280, 35, 45);
  SetLineStyle(kSolidLn, 0, kNormWidth);
  SavePage("fill_primitives", 0);
  EXPECT_EQ(Pixel(420, 245), 14);
}

}  // namespace
}  // namespace ui::testing
