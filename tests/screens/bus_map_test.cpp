// The bus map: where it draws, what differs between the colour and the monochrome picture, and
// the settings it leaves behind.
#include "screens/bus_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "tests/ui/screen_fixture.h"
#include "ui/graph.h"
#include "ui/graph_state.h"

namespace screens {
namespace {

constexpr int kLeft = 100;  // the origin the game draws the map at
constexpr int kTop = 75;
constexpr int kRight = kLeft + 360;
constexpr int kBottom = kTop + 225;

class BusMapTest : public ui::testing::ScreenTest {
 protected:
  // A pixel of the map drawn at (100, 75), in map coordinates.
  static int MapPixel(int page, int x, int y) { return Pixel(page, kLeft + x, kTop + y); }

  static void FillScreen(int colour) {
    ui::SetViewPort(0, 0, ui::GetMaxX(), ui::GetMaxY(), true);
    ui::SetFillStyle(ui::kSolidFill, colour);
    ui::Bar(0, 0, ui::GetMaxX(), ui::GetMaxY());
  }

  static std::vector<std::uint8_t> Page(int page) { return ui::Device().pages[page]; }

  // Draws the colour map into page 0 and the monochrome one into page 1.
  static void DrawBothModes() {
    ui::SetActivePage(0);
    DrawBusMap(kLeft, kTop, false);
    ui::SetActivePage(1);
    DrawBusMap(kLeft, kTop, true);
  }
};

struct Mode {
  ui::Adapter adapter;
  bool mono;
};

class BusMapModeTest : public BusMapTest, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override { Open(GetParam().adapter); }
};

INSTANTIATE_TEST_SUITE_P(Screens, BusMapModeTest,
                         ::testing::Values(Mode{ui::Adapter::kVga, false},
                                           Mode{ui::Adapter::kHercules, true}));

// Drawn over two different backgrounds, the map's rectangle comes out the same (every pixel of
// it is painted, whatever lay beneath) and nothing outside it changes.
TEST_P(BusMapModeTest, PaintsExactlyItsRectangle) {
  FillScreen(0);
  DrawBusMap(kLeft, kTop, GetParam().mono);
  std::vector<std::uint8_t> overDark = Page(0);
  FillScreen(15);
  DrawBusMap(kLeft, kTop, GetParam().mono);
  std::vector<std::uint8_t> overLit = Page(0);
  const ui::GraphicsState& g = ui::Device();
  int lit = g.onePlane ? 1 : 15;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      std::size_t at = static_cast<std::size_t>(y) * g.width + x;
      if (x >= kLeft && x <= kRight && y >= kTop && y <= kBottom) {
        ASSERT_EQ(overDark[at], overLit[at]) << "inside at " << x << "," << y;
      } else {
        ASSERT_EQ(overDark[at], 0) << "outside at " << x << "," << y;
        ASSERT_EQ(overLit[at], lit) << "outside at " << x << "," << y;
      }
    }
  }
  // The white frame lies on the rectangle's edges, the legend line on its row 175.
  for (auto [x, y] : {std::pair{kLeft, kTop},
                      {kRight, kTop},
                      {kLeft, kBottom},
                      {kRight, kBottom},
                      {kLeft + 200, kTop + 175},
                      {kRight, kTop + 120}}) {
    EXPECT_EQ(Pixel(0, x, y), lit) << x << "," << y;
  }
}

// The map leaves the viewport on the whole screen and the other settings as its last steps set
// them.
TEST_P(BusMapModeTest, LeavesTheSettingsOfItsLastSteps) {
  ui::SetViewPort(5, 5, 50, 50, false);
  DrawBusMap(kLeft, kTop, GetParam().mono);
  const ui::GraphicsState& g = ui::Device();
  EXPECT_EQ(g.viewPort.x1, 0);
  EXPECT_EQ(g.viewPort.y1, 0);
  EXPECT_EQ(g.viewPort.x2, ui::GetMaxX());
  EXPECT_EQ(g.viewPort.y2, ui::GetMaxY());
  EXPECT_TRUE(g.viewPort.clip);
  EXPECT_EQ(g.colour, GetParam().mono ? 0 : 1);
  EXPECT_EQ(g.lineStyle, ui::kSolidLn);
  EXPECT_EQ(g.lineWidth, 0);
  EXPECT_EQ(g.fillPattern, GetParam().mono ? 7 : ui::kSolidFill);
  EXPECT_EQ(g.fillColour, GetParam().mono ? 15 : 2);
  EXPECT_EQ(g.font, ui::kSmallFont);
  EXPECT_EQ(g.direction, ui::kHorizDir);
  EXPECT_EQ(g.charSize, 4);
  EXPECT_EQ(g.horizontalJustify, ui::kLeftText);
  EXPECT_EQ(g.verticalJustify, ui::kCenterText);
}

// Drawn again, the map comes out the same, whatever colour, fill, text settings, viewport and
// position were left meanwhile. (The frame takes the line style in force: the map sets none
// before it, and leaves a solid one-pixel style itself.)
TEST_P(BusMapModeTest, DrawsTheSamePictureEveryTime) {
  DrawBusMap(kLeft, kTop, GetParam().mono);
  std::vector<std::uint8_t> first = Page(0);
  DrawBusMap(kLeft, kTop, GetParam().mono);
  EXPECT_TRUE(Page(0) == first);
  ui::SetColor(14);
  ui::SetFillStyle(5, 12);
  ui::SetTextStyle(ui::kTriplexFont, ui::kVertDir, 8);
  ui::SetTextJustify(ui::kRightText, ui::kTopText);
  ui::SetViewPort(200, 100, 300, 200, false);
  ui::MoveTo(40, 30);
  DrawBusMap(kLeft, kTop, GetParam().mono);
  EXPECT_TRUE(Page(0) == first);
}

// Every pixel pair (colour picture, monochrome picture) that may occur: white stays white in
// both (bars, frame, boxes' numbers, legends, swatches); blue background, street names and bus
// lines are black in mono; green box fill is white hatch; the cyan band is white dashed.
TEST_F(BusMapTest, MonoDiffersOnlyInBackgroundBoxesBandNamesAndBusLines) {
  DrawBothModes();
  const std::set<std::pair<int, int>> allowed = {{15, 15}, {1, 0}, {2, 0},
                                                 {2, 15},  {3, 0}, {3, 15}};
  for (int y = 0; y <= 225; ++y) {
    for (int x = 0; x <= 360; ++x) {
      std::pair<int, int> pair{MapPixel(0, x, y), MapPixel(1, x, y)};
      ASSERT_TRUE(allowed.count(pair) == 1)
          << "colour " << pair.first << " mono " << pair.second << " at " << x << "," << y;
    }
  }
}

TEST_F(BusMapTest, BackgroundIsBlueOrBlack) {
  DrawBothModes();
  for (auto [x, y] : {std::pair{10, 10}, {70, 30}, {300, 150}, {350, 200}, {200, 222}}) {
    EXPECT_EQ(MapPixel(0, x, y), 1) << x << "," << y;
    EXPECT_EQ(MapPixel(1, x, y), 0) << x << "," << y;
  }
}

// Box "1" at (61, 101): its left strip, away from the number, is solid green or white hatch.
TEST_F(BusMapTest, BoxesAreGreenOrHatched) {
  DrawBothModes();
  std::set<int> colourValues;
  std::set<int> monoValues;
  for (int y = 101; y <= 123; ++y) {
    for (int x = 61; x <= 66; ++x) {
      colourValues.insert(MapPixel(0, x, y));
      monoValues.insert(MapPixel(1, x, y));
    }
  }
  EXPECT_EQ(colourValues, (std::set<int>{2}));
  EXPECT_EQ(monoValues, (std::set<int>{0, 15}));
  // Green appears nowhere but in the twelve boxes.
  const int boxes[][2] = {{61, 101}, {1, 51},   {1, 126},  {61, 151}, {121, 151}, {61, 51},
                          {151, 51}, {211, 51}, {271, 51}, {301, 51}, {331, 101}, {181, 101}};
  for (int y = 0; y <= 225; ++y) {
    for (int x = 0; x <= 360; ++x) {
      bool inBox = false;
      for (const auto& box : boxes) {
        inBox = inBox || (x >= box[0] && x <= box[0] + 27 && y >= box[1] && y <= box[1] + 22);
      }
      if (!inBox) {
        ASSERT_NE(MapPixel(0, x, y), 2) << x << "," << y;
      }
    }
  }
}

// On the mono map each place number stands on a dark patch over the lit hatch: a pixel round
// its text box, every pixel of the patch is the number's (lit where the colour map's number
// is) or dark.
TEST_F(BusMapTest, MonoPlaceNumbersStandOnADarkPatch) {
  DrawBothModes();
  struct Place {
    int x;
    int y;
    int digits;
  };
  const Place places[] = {{61, 101, 1},  {1, 51, 1},   {1, 126, 1},   {61, 151, 1},
                          {121, 151, 1}, {61, 51, 1},  {151, 51, 1},  {211, 51, 1},
                          {271, 51, 1},  {301, 51, 2}, {331, 101, 2}, {181, 101, 2}};
  for (const Place& place : places) {
    const int width = 8 * place.digits;
    const int left = place.x + 14 - width / 2;
    const int top = place.y + 11 - 4;
    int lit = 0;
    for (int y = top - 1; y <= top + 8; ++y) {
      for (int x = left - 1; x <= left + width; ++x) {
        const bool number = MapPixel(0, x, y) == 15;
        EXPECT_EQ(MapPixel(1, x, y), number ? 15 : 0)
            << "box at " << place.x << "," << place.y << ": " << x << "," << y;
        lit += number ? 1 : 0;
      }
    }
    EXPECT_GE(lit, 8) << "box at " << place.x << "," << place.y;
    // Left of the patch the hatch goes on: its lines are four pixels apart.
    int hatch = 0;
    for (int y = top; y < top + 8; ++y) {
      for (int x = left - 5; x <= left - 2; ++x) {
        hatch += MapPixel(1, x, y) == 15 ? 1 : 0;
      }
    }
    EXPECT_GT(hatch, 0) << "box at " << place.x << "," << place.y;
  }
}

// Row 40 crosses bundle 1 over the background: a solid cyan band three pixels wider than the
// ten lines in colour, white dashes of one-pixel lines in mono.
TEST_F(BusMapTest, BandIsCyanThickOrWhiteDashed) {
  DrawBothModes();
  for (int x = 139; x <= 149; ++x) {
    EXPECT_EQ(MapPixel(0, x, 40), 3) << x;
  }
  EXPECT_EQ(MapPixel(0, 136, 40), 1);
  EXPECT_EQ(MapPixel(0, 151, 40), 1);
  int monoLit = 0;
  int monoDark = 0;
  for (int y = 30; y <= 50; ++y) {
    for (int x = 139; x <= 149; ++x) {
      (MapPixel(1, x, y) == 15 ? monoLit : monoDark) += 1;
    }
  }
  EXPECT_GT(monoLit, 50);
  EXPECT_GT(monoDark, 20);  // the dash gaps
  const std::vector<std::uint8_t>& mono = ui::Device().pages[1];
  EXPECT_EQ(std::count(mono.begin(), mono.end(), 3), 0);
}

// The street names are drawn over the white bars: blue in colour, black in mono, same shapes.
TEST_F(BusMapTest, StreetNamesAreBlueOrBlackOnTheBars) {
  DrawBothModes();
  struct Area {
    int x1, y1, x2, y2;
  };
  // "hrabrih momaka" below the row of line 17, and the upward "tri oraha" left of line 23.
  for (Area area : {Area{250, 83, 340, 95}, Area{152, 88, 170, 134}}) {
    int named = 0;
    for (int y = area.y1; y <= area.y2; ++y) {
      for (int x = area.x1; x <= area.x2; ++x) {
        int colour = MapPixel(0, x, y);
        if (colour == 1) {
          ++named;
          EXPECT_EQ(MapPixel(1, x, y), 0) << x << "," << y;
        } else if (colour == 15) {
          EXPECT_EQ(MapPixel(1, x, y), 15) << x << "," << y;
        }
      }
    }
    EXPECT_GT(named, 40) << area.x1 << "," << area.y1;
  }
}

// Line 17 runs dotted down x = 109 on the white street; line 19 solid and one pixel wide.
TEST_F(BusMapTest, BusLinesAreBlueOrBlackAtNormalWidth) {
  DrawBothModes();
  for (int y = 7; y <= 74; ++y) {
    bool on = ((0xCCCC >> (15 - ((y - 7) & 15))) & 1) != 0;
    EXPECT_EQ(MapPixel(0, 109, y), on ? 1 : 15) << y;
    EXPECT_EQ(MapPixel(1, 109, y), on ? 0 : 15) << y;
  }
  for (int y = 100; y <= 150; y += 10) {
    EXPECT_EQ(MapPixel(0, 100, y), 1) << y;
    EXPECT_EQ(MapPixel(1, 100, y), 0) << y;
    EXPECT_EQ(MapPixel(0, 99, y), 15) << y;
    EXPECT_EQ(MapPixel(0, 101, y), 15) << y;
  }
}

// Line 23's last stretch, from (172,135) to (202,135), is dashed to its end and no further.
TEST_F(BusMapTest, LastStretchOfLine23EndsWithItsDashPattern) {
  DrawBothModes();
  for (int step = 0; step <= 30; ++step) {
    bool on = ((0xF8F8 >> (15 - (step & 15))) & 1) != 0;
    EXPECT_EQ(MapPixel(0, 172 + step, 135), on ? 1 : 15) << step;
    EXPECT_EQ(MapPixel(1, 172 + step, 135), on ? 0 : 15) << step;
  }
}

// The legend is white in both modes; the swatch of line 19 is one pixel high (width value 0).
TEST_F(BusMapTest, LegendIsWhiteAndSwatchesAreThin) {
  DrawBothModes();
  int legendLit = 0;
  for (int y = 176; y <= 224; ++y) {
    for (int x = 1; x <= 359; ++x) {
      if (MapPixel(0, x, y) == 15) {
        ++legendLit;
        EXPECT_EQ(MapPixel(1, x, y), 15);
      }
    }
  }
  EXPECT_GT(legendLit, 500);
  for (int x = 225; x <= 245; ++x) {
    EXPECT_EQ(MapPixel(0, x, 210), 15) << x;
    EXPECT_EQ(MapPixel(0, x, 209), 1) << x;
    EXPECT_EQ(MapPixel(0, x, 211), 1) << x;
  }
}

// Drawn at another origin the colour picture is the same, also where its frame meets the
// screen's last column and row.
TEST_F(BusMapTest, SamePictureAtAnyOrigin) {
  DrawBusMap(kLeft, kTop, false);
  std::vector<std::uint8_t> reference = Page(0);
  int width = ui::Device().width;
  for (auto [left, top] : {std::pair{0, 0}, {ui::GetMaxX() - 360, ui::GetMaxY() - 225}}) {
    ui::ClearDevice();
    DrawBusMap(left, top, false);
    for (int y = 0; y <= 225; ++y) {
      for (int x = 0; x <= 360; ++x) {
        ASSERT_EQ(Pixel(0, left + x, top + y),
                  reference[static_cast<std::size_t>(kTop + y) * width + kLeft + x])
            << "origin " << left << "," << top << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(BusMapTest, Screenshots) {
  ui::ClearDevice();
  DrawBusMap(kLeft, kTop, false);
  SavePage("bus_map_vga", 0);
  Open(ui::Adapter::kHercules);
  ui::ClearDevice();
  DrawBusMap(kLeft, kTop, true);
  SavePage("bus_map_hercules", 0);
}

}  // namespace
}  // namespace screens
