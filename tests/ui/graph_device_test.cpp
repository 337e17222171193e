// The device: adapter detection, modes, built-in pieces, pages, viewports, background colour.
#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace ui::testing {
namespace {

using DeviceTest = ScreenTest;

TEST(DetectGraphTest, EachAdapterIsReportedAsItsDriver) {
  struct Case {
    Adapter adapter;
    int driver;
  };
  for (Case c :
       {Case{Adapter::kVga, kVga}, Case{Adapter::kEga, kEga}, Case{Adapter::kEga64, kEga64},
        Case{Adapter::kEgaMono, kEgaMono}, Case{Adapter::kHercules, kHercMono},
        Case{Adapter::kCga, kCga}, Case{Adapter::kMcga, kMcga}, Case{Adapter::kIbm8514, kIbm8514},
        Case{Adapter::kAtt400, kAtt400}, Case{Adapter::kPc3270, kPc3270},
        Case{Adapter::kNone, kGrNotDetected}}) {
    HeadlessBackend backend(c.adapter);
    AttachBackend(&backend);
    // Start values that stand apart from the expected ones, so a DetectGraph that left the driver
    // alone would be noticed.
    int driver = -99;
    int mode = -99;
    DetectGraph(driver, mode);
    EXPECT_EQ(driver, c.driver) << static_cast<int>(c.adapter);
  }
  // The last case's backend went out of scope with the loop, so the pointer to it has to be
  // dropped here.
  AttachBackend(nullptr);
}

TEST_F(DeviceTest, EachModeHasItsSizeAndTwoPages) {
  struct Case {
    Adapter adapter;
    int maxX;
    int maxY;
    bool twoColour;
  };
  for (Case c : {Case{Adapter::kVga, 639, 349, false}, Case{Adapter::kEgaMono, 639, 349, true},
                 Case{Adapter::kHercules, 719, 347, true}}) {
    Open(c.adapter);
    EXPECT_EQ(GetMaxX(), c.maxX);
    EXPECT_EQ(GetMaxY(), c.maxY);
    EXPECT_EQ(Device().twoColour, c.twoColour);
    SetActivePage(1);
    // Drawing in the far corner of page 1 shows both that the size is real and that page 0 stays
    // untouched. The check below asks only for non-zero, because Hercules stores 1 for any lit
    // pixel rather than the colour 15.
    PutPixel(GetMaxX(), GetMaxY(), 15);
    EXPECT_EQ(Pixel(0, c.maxX, c.maxY), 0);
    EXPECT_NE(Pixel(1, c.maxX, c.maxY), 0);
  }
}

TEST_F(DeviceTest, EgaModeIsOpenedLikeVga) {
  CloseGraph();
  int driver = kEga;
  int mode = kEgaHi;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), kGrOk);
  EXPECT_EQ(GetMaxX(), 639);
}

TEST_F(DeviceTest, ModesThatAreNotOfferedAreRefused) {
  CloseGraph();
  int driver = kVga;
  int mode = kVgaHi;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), kGrInvalidMode);
  // InitGraph reports the refusal in the caller's driver variable as well as through GraphResult,
  // so the variable must be set again before another attempt.
  EXPECT_EQ(driver, kGrInvalidMode);
  EXPECT_FALSE(backend->ScreenOpen());
}

TEST_F(DeviceTest, AMissingBuiltInPieceFailsWithAReportableError) {
  WithholdBuiltIn(BuiltIn::kTriplexFont, true);
  int result = RegisterBuiltIn(BuiltIn::kTriplexFont);
  EXPECT_LT(result, 0);
  EXPECT_FALSE(GraphErrorMsg(result).empty());
  EXPECT_NE(GraphErrorMsg(result), GraphErrorMsg(kGrOk));
  // Withholding lasts until it is undone, so the font is given back and registered again before
  // the test ends.
  WithholdBuiltIn(BuiltIn::kTriplexFont, false);
  EXPECT_EQ(RegisterBuiltIn(BuiltIn::kTriplexFont), kGrOk);
}

TEST_F(DeviceTest, GraphicsCannotStartWithoutItsDriver) {
  CloseGraph();
  WithholdBuiltIn(BuiltIn::kHerculesDriver, true);
  EXPECT_LT(RegisterBuiltIn(BuiltIn::kHerculesDriver), 0);
  int driver = kHercMono;
  int mode = kHercMonoHi;
  InitGraph(driver, mode, "");
  EXPECT_LT(GraphResult(), 0);
  EXPECT_FALSE(backend->ScreenOpen());
  // Both variables are set afresh, since a failed InitGraph may have overwritten them. The
  // Hercules driver is still withheld at this point.
  driver = kVga;
  mode = kVgaMed;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), kGrOk) << "the EGA/VGA driver is enough for colour modes";
  WithholdBuiltIn(BuiltIn::kHerculesDriver, false);
  EXPECT_EQ(RegisterBuiltIn(BuiltIn::kHerculesDriver), kGrOk);
}

TEST_F(DeviceTest, ViewPortMovesTheOriginAndClipsWhenAsked) {
  // The viewport is 100 pixels wide, so its x runs from 0 to 99, and x = 100 is the first column
  // outside, at screen x = 200.
  SetViewPort(100, 50, 199, 149, true);
  EXPECT_EQ(GetX(), 0);
  PutPixel(0, 0, 4);
  PutPixel(100, 0, 4);  // outside: clipped
  EXPECT_EQ(Pixel(100, 50), 4);
  EXPECT_EQ(Pixel(200, 50), 0);
  SetViewPort(100, 50, 199, 149, false);
  PutPixel(100, 0, 4);
  EXPECT_EQ(Pixel(200, 50), 4);
  // With the origin at (100, 50) this is screen pixel (-1, -1), which stays undrawn even with
  // clipping off; reading it back gives 0.
  PutPixel(-101, -51, 4);  // off the screen: never drawn
  EXPECT_EQ(GetPixel(-101, -51), 0);
}

TEST_F(DeviceTest, AViewPortOffTheScreenIsRefused) {
  SetViewPort(10, 10, 20, 20, true);
  // The last column is 639, so 640 is one too far. The whole call is refused and the viewport set
  // before it stays in force.
  SetViewPort(0, 0, 640, 349, true);
  EXPECT_EQ(GraphResult(), kGrError);
  EXPECT_EQ(Device().viewPort.x1, 10);
}

TEST_F(DeviceTest, ClearViewPortFillsOnlyTheViewPortAndHomesThePosition) {
  SetFillStyle(kSolidFill, 14);
  // Filling the screen first makes cleared pixels stand out. The viewport's corners are inclusive,
  // so (10, 20) and (29, 39) are cleared while their neighbours at x = 9 and x = 30 keep 14.
  Bar(0, 0, GetMaxX(), GetMaxY());
  SetViewPort(10, 20, 29, 39, true);
  MoveTo(5, 5);
  ClearViewPort();
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  EXPECT_EQ(Pixel(10, 20), 0);
  EXPECT_EQ(Pixel(29, 39), 0);
  EXPECT_EQ(Pixel(9, 20), 14);
  EXPECT_EQ(Pixel(30, 39), 14);
  // Unlike ClearViewPort, this clears the whole page although the small viewport is still set.
  ClearDevice();
  EXPECT_EQ(CountLit(0), 0);
}

TEST_F(DeviceTest, BackgroundColourMakesIndexZeroShowAsThatColour) {
  SetBkColor(7);
  auto palette = CurrentPalette(Device());
  // Entry 0 takes on the colour of index 7; entries 1 and 14 keep their own.
  EXPECT_EQ(palette[0], 0xAAAAAAu);
  EXPECT_EQ(palette[1], 0x0000AAu);
  EXPECT_EQ(palette[14], 0xFFFF55u);
  EXPECT_EQ(Pixel(0, 0), 0) << "the pixels keep their index";
}

TEST_F(DeviceTest, MonochromeDisplayLightsEveryIndexButZero) {
  for (Adapter adapter : {Adapter::kHercules, Adapter::kEgaMono}) {
    Open(adapter);
    SetBkColor(7);
    auto palette = CurrentPalette(Device());
    // On these displays the background colour has no effect: index 0 stays black, and the other
    // fifteen share one lit colour.
    EXPECT_EQ(palette[0], 0u);
    for (int i = 1; i < 16; ++i) {
      EXPECT_EQ(palette[static_cast<std::size_t>(i)], palette[1]);
      EXPECT_NE(palette[static_cast<std::size_t>(i)], 0u);
    }
  }
}

TEST_F(DeviceTest, HerculesPagesHoldOneBitAPixel) {
  Open(Adapter::kHercules);
  PutPixel(3, 3, 4);
  EXPECT_EQ(Pixel(3, 3), 1);
  Open(Adapter::kEgaMono);
  PutPixel(3, 3, 4);
  EXPECT_EQ(Pixel(3, 3), 4) << "EGA with a monochrome display keeps colour indices";
}

}  // namespace
}  // namespace ui::testing
