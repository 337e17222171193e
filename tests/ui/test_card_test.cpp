// The test card: every colour, fill pattern, line style, font and justification on one screen,
// written to PNG for looking at, with probes at the places the layout fixes.
#include "tools/testcard/test_card.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace ui::testing {
namespace {

using TestCardTest = ScreenTest;

TEST_F(TestCardTest, ColourCardShowsEveryColourAndPattern) {
  DrawTestCard();
  SavePage("test_card_vga", 0);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(Pixel(25 + 36 * c, 25), c) << "swatch " << c;
  }
  EXPECT_EQ(Pixel(10, 100), 10) << "solid line starts at its end point";
  EXPECT_EQ(Pixel(60, 300), 4) << "ellipse inside";
  EXPECT_EQ(Pixel(60, 275), 15) << "ellipse outline at the top";
}

TEST_F(TestCardTest, HerculesCardIsDrawnInTwoColours) {
  Open(Adapter::kHercules);
  DrawTestCard();
  SavePage("test_card_hercules", 0);
  for (int c = 1; c < 16; ++c) {
    EXPECT_EQ(Pixel(25 + 36 * c, 25), 1) << "swatch " << c;
  }
  EXPECT_EQ(Pixel(25, 25), 0);
}

}  // namespace
}  // namespace ui::testing
