// Saved images: their size, their byte layout in colour and on Hercules, putting them back in
// every mode, clipping, and buffers shorter than their header says.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "screen_fixture.h"

namespace ui::testing {
namespace {

using ImageTest = ScreenTest;

// Sets screen pixels [x, x + width) x [y, y + height) of the active page to index(dx, dy).
template <typename Index>
void Paint(int x, int y, int width, int height, Index index) {
  GraphicsState& g = Device();
  for (int dy = 0; dy < height; ++dy) {
    for (int dx = 0; dx < width; ++dx) {
      g.pages[g.activePage][static_cast<std::size_t>(y + dy) * g.width + x + dx] =
          static_cast<std::uint8_t>(index(dx, dy));
    }
  }
}

// Expects screen pixels [x, x + width) x [y, y + height) to hold index(dx, dy).
template <typename Index>
void ExpectPainted(int x, int y, int width, int height, Index index) {
  const GraphicsState& g = Device();
  for (int dy = 0; dy < height; ++dy) {
    for (int dx = 0; dx < width; ++dx) {
      int pixel = g.pages[g.activePage][static_cast<std::size_t>(y + dy) * g.width + x + dx];
      ASSERT_EQ(pixel, index(dx, dy)) << "at " << dx << "," << dy;
    }
  }
}

int Diagonal16(int dx, int dy) {
  return (dx + dy) % 16;
}
int EveryThird(int dx, int dy) {
  return (dx + dy) % 3 == 0 ? 1 : 0;
}

TEST_F(ImageTest, SizeCountsFourPlanesInColourAndOneOnHercules) {
  struct Case {
    Adapter adapter;
    int x1, y1, x2, y2;
    unsigned bytes;
  };
  const std::array<Case, 8> cases = {{
      {Adapter::kVga, 0, 0, 100, 120, 6298},
      {Adapter::kVga, 100, 120, 0, 0, 6298},
      {Adapter::kVga, 5, 5, 5, 5, 4 + 4 + 2},
      {Adapter::kVga, 0, 0, 7, 0, 4 + 4 + 2},
      {Adapter::kVga, 0, 0, 8, 1, 4 + 2 * 4 * 2 + 2},
      {Adapter::kEgaMono, 0, 0, 100, 120, 6298},
      {Adapter::kHercules, 0, 0, 100, 120, 1579},
      {Adapter::kHercules, 10, 10, 17, 19, 4 + 10 + 2},
  }};
  for (const Case& c : cases) {
    Open(c.adapter);
    EXPECT_EQ(ImageSize(c.x1, c.y1, c.x2, c.y2), c.bytes)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

// A 101x121 image whose pixel (dx, dy) is (dx + dy) mod 16, saved from an offset viewport.
TEST_F(ImageTest, ColourLayoutByteForByteAndBack) {
  Paint(37, 29, 101, 121, Diagonal16);
  SetViewPort(30, 20, 300, 200, true);
  std::vector<std::uint8_t> buffer(ImageSize(7, 9, 107, 129), 0xAA);
  ASSERT_EQ(buffer.size(), 6298u);
  GetImage(7, 9, 107, 129, buffer);
  // Header: width − 1 = 100 and height − 1 = 120, little-endian.
  EXPECT_EQ(buffer[0], 100);
  EXPECT_EQ(buffer[1], 0);
  EXPECT_EQ(buffer[2], 120);
  EXPECT_EQ(buffer[3], 0);
  // Row 0 holds 0, 1, 2, ...: strips of 13 bytes for planes 3, 2, 1, 0.
  const std::size_t strip = 13;
  const std::size_t row = 4 * strip;
  EXPECT_EQ(buffer[4 + 0 * strip], 0x00);       // pixels 0..7, plane 3
  EXPECT_EQ(buffer[4 + 1 * strip], 0x0F);       // plane 2
  EXPECT_EQ(buffer[4 + 2 * strip], 0x33);       // plane 1
  EXPECT_EQ(buffer[4 + 3 * strip], 0x55);       // plane 0
  EXPECT_EQ(buffer[4 + 0 * strip + 1], 0xFF);   // pixels 8..15, plane 3
  EXPECT_EQ(buffer[4 + 3 * strip + 12], 0x50);  // pixels 96..100 = 0..4, plane 0, low bits 0
  // Row 1 holds 1, 2, 3, ...
  EXPECT_EQ(buffer[4 + row + 0 * strip], 0x01);
  EXPECT_EQ(buffer[4 + row + 3 * strip], 0xAA);
  // The last row (120) ends with 8..12: the five high bits only.
  const std::size_t last = 4 + 120 * row;
  EXPECT_EQ(buffer[last + 0 * strip + 12], 0xF8);
  EXPECT_EQ(buffer[last + 1 * strip + 12], 0x08);
  EXPECT_EQ(buffer[last + 2 * strip + 12], 0x30);
  EXPECT_EQ(buffer[last + 3 * strip + 12], 0x50);
  EXPECT_EQ(buffer[6296], 0);
  EXPECT_EQ(buffer[6297], 0);

  ClearDevice();
  SetViewPort(0, 0, 639, 349, true);
  PutImage(400, 150, buffer, kCopyPut);
  ExpectPainted(400, 150, 101, 121, Diagonal16);
  int nonZero = 0;
  for (int dy = 0; dy < 121; ++dy) {
    for (int dx = 0; dx < 101; ++dx) {
      nonZero += Diagonal16(dx, dy) != 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(CountLit(0), nonZero);  // nothing outside the image
}

TEST_F(ImageTest, HerculesLayoutHasOnePlaneAndPutsBackOnes) {
  Open(Adapter::kHercules);
  Paint(50, 60, 101, 121, EveryThird);
  std::vector<std::uint8_t> buffer(ImageSize(50, 60, 150, 180), 0xAA);
  ASSERT_EQ(buffer.size(), 1579u);
  GetImage(50, 60, 150, 180, buffer);
  EXPECT_EQ(buffer[0], 100);
  EXPECT_EQ(buffer[2], 120);
  EXPECT_EQ(buffer[4], 0x92);       // row 0: 1 0 0 1 0 0 1 0
  EXPECT_EQ(buffer[4 + 12], 0x90);  // pixels 96..100: 1 0 0 1 0
  EXPECT_EQ(buffer[4 + 13], 0x24);  // row 1: 0 0 1 0 0 1 0 0
  EXPECT_EQ(buffer[4 + 120 * 13 + 12], 0x90);
  EXPECT_EQ(buffer[1577], 0);
  EXPECT_EQ(buffer[1578], 0);
  ClearDevice();
  PutImage(600, 200, buffer, kCopyPut);
  ExpectPainted(600, 200, 101, 121, EveryThird);
}

TEST_F(ImageTest, EgaMonoKeepsColourIndicesThroughAnImage) {
  Open(Adapter::kEgaMono);
  Paint(0, 0, 101, 121, Diagonal16);
  std::vector<std::uint8_t> buffer(ImageSize(0, 0, 100, 120));
  GetImage(0, 0, 100, 120, buffer);
  ClearDevice();
  PutImage(200, 100, buffer, kCopyPut);
  ExpectPainted(200, 100, 101, 121, Diagonal16);
}

TEST_F(ImageTest, GetImageReadsTheActivePageAndZeroOffTheScreen) {
  SetActivePage(1);
  Paint(0, 0, 640, 350, [](int, int) { return 15; });
  std::vector<std::uint8_t> buffer(ImageSize(-4, -4, 3, 3));
  GetImage(-4, -4, 3, 3, buffer);
  const std::size_t row = 4;                 // one byte per plane
  EXPECT_EQ(buffer[4 + 0 * row + 3], 0x00);  // row at y = −4, plane 0
  EXPECT_EQ(buffer[4 + 4 * row + 3], 0x0F);  // row at y = 0: four off, four on
  EXPECT_EQ(buffer[4 + 4 * row + 0], 0x0F);  // and in plane 3
  SetActivePage(0);
  GetImage(-4, -4, 3, 3, buffer);
  EXPECT_EQ(buffer[4 + 4 * row + 3], 0x00);
}

TEST_F(ImageTest, PutModesCombineWithTheScreen) {
  struct Case {
    int mode;
    int result;
  };
  // Screen 1010 under image 0110.
  const std::array<Case, 5> cases = {
      {{kCopyPut, 0b0110}, {1, 0b1100}, {2, 0b1110}, {3, 0b0010}, {4, 0b1001}}};
  Paint(0, 0, 9, 2, [](int, int) { return 0b0110; });
  std::vector<std::uint8_t> buffer(ImageSize(0, 0, 8, 1));
  GetImage(0, 0, 8, 1, buffer);
  for (const Case& c : cases) {
    Paint(100, 100, 9, 2, [](int, int) { return 0b1010; });
    PutImage(100, 100, buffer, c.mode);
    ExpectPainted(100, 100, 9, 2, [&](int, int) { return c.result; });
    EXPECT_EQ(Pixel(109, 100), 0) << c.mode;
  }
}

TEST_F(ImageTest, HerculesNotPutInvertsOnes) {
  Open(Adapter::kHercules);
  Paint(0, 0, 16, 1, [](int dx, int) { return dx % 2; });
  std::vector<std::uint8_t> buffer(ImageSize(0, 0, 15, 0));
  GetImage(0, 0, 15, 0, buffer);
  PutImage(0, 10, buffer, 4);
  ExpectPainted(0, 10, 16, 1, [](int dx, int) { return 1 - dx % 2; });
  PutImage(0, 10, buffer, 1);
  ExpectPainted(0, 10, 16, 1, [](int, int) { return 1; });
}

TEST_F(ImageTest, PutImageIsClippedToTheViewport) {
  Paint(0, 0, 40, 30, [](int, int) { return 9; });
  std::vector<std::uint8_t> buffer(ImageSize(0, 0, 39, 29));
  GetImage(0, 0, 39, 29, buffer);
  ClearDevice();
  SetViewPort(200, 100, 219, 114, true);
  PutImage(-10, -5, buffer, kCopyPut);  // covers the whole viewport
  EXPECT_EQ(CountLit(0), 20 * 15);
  EXPECT_EQ(Pixel(200, 100), 9);
  EXPECT_EQ(Pixel(219, 114), 9);
  SetViewPort(200, 100, 219, 114, false);
  PutImage(-10, -5, buffer, kCopyPut);
  EXPECT_EQ(CountLit(0), 40 * 30);
  ClearDevice();
  SetViewPort(0, 0, 639, 349, true);
  PutImage(-20, 340, buffer, kCopyPut);  // off the screen's left and bottom
  EXPECT_EQ(CountLit(0), 20 * 10);
}

// A buffer cut short draws the rows it holds, and of a partial row the pixels whose lowest-plane
// byte it holds, and nothing past.
TEST_F(ImageTest, ShortBufferDrawsOnlyWhatItHolds) {
  Paint(0, 0, 64, 10, [](int, int) { return 3; });
  std::vector<std::uint8_t> whole(ImageSize(0, 0, 63, 9));
  GetImage(0, 0, 63, 9, whole);
  const std::size_t strip = 8;
  const std::size_t row = 4 * strip;
  struct Case {
    std::size_t bytes;
    int fullRows;
    int partialPixels;
  };
  const std::array<Case, 5> cases = {{{3, 0, 0},
                                      {4, 0, 0},
                                      {4 + 2 * row, 2, 0},
                                      {4 + 2 * row + 3 * strip + 5, 2, 40},
                                      {4 + 2 * row + 2 * strip, 2, 0}}};
  for (const Case& c : cases) {
    ClearDevice();
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(c.bytes));
    PutImage(100, 100, cut, kCopyPut);
    EXPECT_EQ(CountLit(0), 64 * c.fullRows + c.partialPixels) << c.bytes;
    if (c.partialPixels > 0) {
      EXPECT_EQ(Pixel(100 + c.partialPixels - 1, 100 + c.fullRows), 3);
      EXPECT_EQ(Pixel(100 + c.partialPixels, 100 + c.fullRows), 0);
    }
  }
}

TEST_F(ImageTest, ImagePicture) {
  Paint(0, 0, 101, 121, Diagonal16);
  std::vector<std::uint8_t> buffer(ImageSize(0, 0, 100, 120));
  GetImage(0, 0, 100, 120, buffer);
  for (int mode = 0; mode <= 4; ++mode) {
    SetFillStyle(9, 12);
    Bar(120 * mode + 110, 150, 120 * mode + 230, 290);
    PutImage(120 * mode + 120, 160, buffer, mode);
  }
  SavePage("image_modes", 0);
  EXPECT_EQ(Pixel(120 + 5, 160 + 7), 12);
}

}  // namespace
}  // namespace ui::testing
