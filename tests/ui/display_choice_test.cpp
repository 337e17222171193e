// The player's choice of display: detection reports the chosen adapter wherever a picture can
// be shown, and a monochrome display lights its pixels in the chosen phosphor.
#include "ui/display_choice.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "ui/palette.h"

namespace ui::testing {
namespace {

class DisplayChoiceTest : public ScreenTest {
 protected:
  void TearDown() override {
    ChooseDisplay({});
    ScreenTest::TearDown();
  }
};

TEST_F(DisplayChoiceTest, DetectionReportsTheChosenAdapter) {
  struct Case {
    const char* name;
    int driver;
    int mode;
  };
  for (Case c : {Case{"vga", kVga, kVgaHi}, Case{"ega", kEga, kEgaHi},
                 Case{"egamono", kEgaMono, kEgaMonoHi}, Case{"herc", kHercMono, kHercMonoHi}}) {
    SCOPED_TRACE(c.name);
    std::optional<Adapter> adapter = AdapterNamed(c.name);
    ASSERT_TRUE(adapter);
    for (Adapter machine : {Adapter::kVga, Adapter::kHercules, Adapter::kCga}) {
      HeadlessBackend other(machine);
      AttachBackend(&other);
      ChooseDisplay({adapter, Phosphor::kWhite});
      int driver = kDetect;
      int mode = 0;
      DetectGraph(driver, mode);
      EXPECT_EQ(driver, c.driver);
      EXPECT_EQ(mode, c.mode);
    }
  }
  // Without a choice the backend's own adapter; without a display no adapter, chosen or not.
  ChooseDisplay({});
  HeadlessBackend cga(Adapter::kCga);
  AttachBackend(&cga);
  int driver = kDetect;
  int mode = 0;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, kCga);
  HeadlessBackend none(Adapter::kNone);
  AttachBackend(&none);
  ChooseDisplay({Adapter::kHercules, Phosphor::kWhite});
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, kGrNotDetected);
  AttachBackend(backend.get());
}

TEST_F(DisplayChoiceTest, NamesAreTheOnesPlayersType) {
  EXPECT_EQ(AdapterNamed("vga"), Adapter::kVga);
  EXPECT_EQ(AdapterNamed("herc"), Adapter::kHercules);
  EXPECT_EQ(PhosphorNamed("white"), Phosphor::kWhite);
  EXPECT_EQ(PhosphorNamed("green"), Phosphor::kGreen);
  EXPECT_EQ(PhosphorNamed("amber"), Phosphor::kAmber);
  for (const char* unknown : {"", "VGA", "cga", "hercules", "mono", "none"}) {
    EXPECT_FALSE(AdapterNamed(unknown)) << unknown;
  }
  for (const char* unknown : {"", "Green", "blue", "paper"}) {
    EXPECT_FALSE(PhosphorNamed(unknown)) << unknown;
  }
  EXPECT_EQ(PaletteNamed("original"), Palette::kOriginal);
  EXPECT_EQ(PaletteNamed("contrast"), Palette::kContrast);
  for (const char* unknown : {"", "Contrast", "high", "white"}) {
    EXPECT_FALSE(PaletteNamed(unknown)) << unknown;
  }
}

// Lit pixels of both monochrome displays show in the chosen phosphor, unlit ones black; a colour
// display keeps its sixteen colours.
TEST_F(DisplayChoiceTest, MonochromeDisplaysLightInTheChosenPhosphor) {
  struct Case {
    Phosphor phosphor;
    std::uint32_t colour;
  };
  for (Case c : {Case{Phosphor::kWhite, kPhosphor}, Case{Phosphor::kGreen, kGreenPhosphor},
                 Case{Phosphor::kAmber, kAmberPhosphor}}) {
    EXPECT_EQ(PhosphorColour(c.phosphor), c.colour);
    ChooseDisplay({std::nullopt, c.phosphor});
    for (Adapter adapter : {Adapter::kHercules, Adapter::kEgaMono, Adapter::kVga}) {
      Open(adapter);
      PutPixel(5, 5, 15);
      Delay(20);
      ASSERT_EQ(backend->ShownPixels()[5 * backend->ShownWidth() + 5] != 0, true);
      const auto& palette = backend->ShownPalette();
      if (adapter == Adapter::kVga) {
        EXPECT_EQ(palette[15], kEgaColours[15]);
        EXPECT_EQ(palette[4], kEgaColours[4]);
      } else {
        EXPECT_EQ(palette[0], 0x000000u);
        EXPECT_EQ(palette[1], c.colour);
        EXPECT_EQ(palette[15], c.colour);
      }
    }
  }
}

}  // namespace
}  // namespace ui::testing
