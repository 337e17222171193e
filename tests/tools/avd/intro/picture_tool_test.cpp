// `avd pictures` and `avd show-pictures`: the block layout, fitting, colours and dither, the
// finished row as the graphics layer draws it, and the errors.
#include "tools/avd/intro/picture_tool.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/scratch_dir.h"
#include "tests/ui/screen_fixture.h"
#include "tools/avd/intro/picture_block.h"
#include "tools/avd/intro/picture_colours.h"
#include "tools/avd/intro/picture_fit.h"
#include "tools/avd/intro/picture_png.h"
#include "ui/palette.h"

namespace avd {
namespace {

using engine::testing::ScratchDir;

// A block is a 4-byte header, 121 rows of one 13-byte strip for each plane, and 2 closing bytes: 4
// + 121 * 4 * 13 + 2 = 6298 for four planes.
constexpr std::size_t kColourBlock = 6298;
// One plane gives 4 + 121 * 13 + 2 = 1579.
constexpr std::size_t kMonoBlock = 1579;
// Bytes in one row of one plane: 101 pixels at 8 to a byte take 12 full bytes and 5 bits of a
// 13th.
constexpr int kStrip = 13;

// An image of one colour per pixel, opaque.
RgbaImage Image(int width, int height, std::uint32_t rgb) {
  // The pixel list starts empty and grows by four bytes a pixel, in the order red, green, blue,
  // alpha. The colour is written as 0xRRGGBB.
  RgbaImage image{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    image.pixels.insert(image.pixels.end(),
                        {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                         static_cast<std::uint8_t>(rgb), 255});
  }
  return image;
}

void SetPixel(RgbaImage& image, int x, int y, std::uint32_t rgb, std::uint8_t alpha = 255) {
  // The position is not checked, so x and y must lie inside the image. Pixels run row by row: in
  // an image 202 wide, x = 100, y = 1 starts at byte (202 + 100) * 4 = 1208.
  std::uint8_t* pixel = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  pixel[0] = static_cast<std::uint8_t>(rgb >> 16);
  pixel[1] = static_cast<std::uint8_t>(rgb >> 8);
  pixel[2] = static_cast<std::uint8_t>(rgb);
  pixel[3] = alpha;
}

void WritePng(const std::string& path, const RgbaImage& image) {
  png_image png{};
  // libpng's simplified interface refuses an image structure without this version number.
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // The first 0 asks for no conversion to 8 bits and the second says that the rows follow each
  // other without gaps. A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_NE(png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr), 0)
      << path;
}

// 101 x 121 indices in stripes of every shown colour, different in each block.
std::vector<std::uint8_t> Stripes(int block) {
  std::vector<std::uint8_t> indices(kPictureWidth * kPictureHeight);
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      // The result runs from 1 to 15 and leaves out 0, which the nearest colour search does not
      // give. At x = 14, y = 9 in block 2 it is 1 + (2 + 1 + 2) % 15 = 6.
      indices[y * kPictureWidth + x] = static_cast<std::uint8_t>(1 + (x / 7 + y / 9 + block) % 15);
    }
  }
  return indices;
}

std::vector<std::uint8_t> ColourIndices(const RgbaImage& image, double aspect = 1.0) {
  // These are the converter's own steps: the source pixels are sorted into colour classes first,
  // then the image is fitted into the box with those classes at hand, then the result becomes
  // palette indices. An aspect of 1 takes the image's pixels as the screen's own.
  return EgaIndices(FitPicture(image, kPictureWidth, kPictureHeight, aspect, EgaClasses(image)));
}

std::vector<std::uint8_t> MonoLit(const RgbaImage& image, double aspect = 1.0) {
  // The same path for the one-plane picture, with the classes made for mono. The values are 1 for
  // a lit pixel and 0 for a dark one, so tests can add them up.
  return MonoIndices(FitPicture(image, kPictureWidth, kPictureHeight, aspect, MonoClasses(image)));
}

int At(const std::vector<std::uint8_t>& indices, int x, int y) {
  // The int return makes a failed comparison print a number; a std::uint8_t would print as a
  // character.
  return indices[static_cast<std::size_t>(y) * kPictureWidth + x];
}

// Runs the command as the program would and returns its exit status. What it wrote to the error
// stream replaces the message, if one was asked for.
int Pictures(const std::vector<std::string>& arguments, std::string* message = nullptr) {
  std::ostringstream err;
  int status = PicturesCommand(arguments, err);
  if (message != nullptr) {
    *message = err.str();
  }
  return status;
}

int Show(const std::vector<std::string>& arguments, std::string* message = nullptr) {
  std::ostringstream err;
  int status = ShowPicturesCommand(arguments, err);
  if (message != nullptr) {
    *message = err.str();
  }
  return status;
}

TEST(PictureBlockTest, SizesAndHeader) {
  EXPECT_EQ(PictureBlockSize(kColourPlanes), kColourBlock);
  EXPECT_EQ(PictureBlockSize(kMonoPlanes), kMonoBlock);
  for (int planes : {kColourPlanes, kMonoPlanes}) {
    std::vector<std::uint8_t> lit(kPictureWidth * kPictureHeight, 1);
    std::string block = PictureBlock(lit, planes);
    ASSERT_EQ(block.size(), PictureBlockSize(planes));
    // The header holds the width and height less one as 16-bit numbers, low byte first: 0x64 = 101
    // - 1 and 0x78 = 121 - 1.
    EXPECT_EQ(block.substr(0, 4), std::string("\x64\x00\x78\x00", 4));
    EXPECT_EQ(block.substr(block.size() - 2), std::string(2, '\0'));
  }
}

// A pixel's bit lands in the strip of each plane its index has, planes 3..0 in that order; the
// 13th byte of a strip holds pixels 96..100 in its high five bits.
TEST(PictureBlockTest, PlaneOrderAndLastByte) {
  struct Case {
    std::uint8_t colour;
    std::array<bool, 4> inStrip;  // strips for planes 3, 2, 1, 0
  };
  // Colour 9 is 8 + 1, so its pixel is set in the strips of planes 3 and 0, the first and the
  // last. Colour 6 is 4 + 2 and takes the two in the middle.
  for (Case c : {Case{9, {true, false, false, true}}, Case{6, {false, true, true, false}},
                 Case{1, {false, false, false, true}}, Case{8, {true, false, false, false}}}) {
    std::vector<std::uint8_t> indices(kPictureWidth * kPictureHeight, 0);
    indices[2 * kPictureWidth + 9] = c.colour;  // row 2, pixel 9: byte 1, bit 6
    std::string block = PictureBlock(indices, kColourPlanes);
    for (int strip = 0; strip < 4; ++strip) {
      // Past the header and two rows of four strips, then to the strip and its second byte: for
      // strip 0 this is 4 + 104 + 0 + 1 = 109.
      std::size_t at = 4 + 2 * 4 * kStrip + strip * kStrip + 1;
      EXPECT_EQ(static_cast<unsigned char>(block[at]), c.inStrip[strip] ? 0x40 : 0x00)
          << "colour " << int{c.colour} << " strip " << strip;
    }
  }
  std::vector<std::uint8_t> white(kPictureWidth * kPictureHeight, 15);
  std::string colour = PictureBlock(white, kColourPlanes);
  std::string mono = PictureBlock(std::vector<std::uint8_t>(white.size(), 1), kMonoPlanes);
  for (int strip = 0; strip < 4; ++strip) {
    EXPECT_EQ(static_cast<unsigned char>(colour[4 + strip * kStrip + 11]), 0xFF);
    // Pixels 96 to 100 fill the upper five bits, giving 0xF8. The three bits left over must be
    // zero even in a white picture.
    EXPECT_EQ(static_cast<unsigned char>(colour[4 + strip * kStrip + 12]), 0xF8);
  }
  EXPECT_EQ(static_cast<unsigned char>(mono[4 + 12]), 0xF8);
  // The last strip ends at byte 4 + 120 * 13 + 12 = 1576, just before the two closing bytes at
  // 1577 and 1578.
  EXPECT_EQ(static_cast<unsigned char>(mono[4 + 120 * kStrip + 12]), 0xF8);
}

// The block is exactly what the graphics layer saves of such a picture on the screen.
class PictureLayoutTest : public ui::testing::ScreenTest {};

TEST_F(PictureLayoutTest, BlocksAreWhatGetImageSaves) {
  for (ui::Adapter adapter : {ui::Adapter::kVga, ui::Adapter::kHercules}) {
    Open(adapter);
    bool mono = adapter == ui::Adapter::kHercules;
    std::vector<std::uint8_t> indices = Stripes(0);
    for (auto& index : indices) {
      // The Hercules screen has one plane, so the stripes are cut down to their lowest bit: odd
      // colours are lit and even ones dark.
      index = mono ? index & 1 : index;
    }
    for (int y = 0; y < kPictureHeight; ++y) {
      for (int x = 0; x < kPictureWidth; ++x) {
        // Column 30 is not a multiple of 8, so the saved picture has to be shifted to start at the
        // top bit of its first byte, where PictureBlock starts too.
        ui::PutPixel(30 + x, 40 + y, At(indices, x, y));
      }
    }
    // The corners count as part of the picture: 30 to 130 is 101 columns and 40 to 160 is 121
    // rows. The 0x55 filling makes a byte that GetImage leaves unwritten differ from the block,
    // whose spare bytes are zero.
    std::string saved(ui::ImageSize(30, 40, 130, 160), '\x55');
    ui::GetImage(30, 40, 130, 160, {reinterpret_cast<std::uint8_t*>(saved.data()), saved.size()});
    EXPECT_EQ(PictureBlock(indices, mono ? kMonoPlanes : kColourPlanes), saved)
        << (mono ? "Hercules" : "colour");
  }
}

// Flat pictures of shown colours, drawn pixel for pixel, come back through PutImage unchanged.
TEST_F(PictureLayoutTest, FileRoundTripsThroughPutImage) {
  ScratchDir dir;
  // With this option the pixels are taken as the screen's own, so an image of 101 x 121 fills the
  // box exactly and no pixel is blended with its neighbours.
  std::vector<std::string> arguments = {"--screen-pixels", "."};
  for (int k = 0; k < kPicturesPerFile; ++k) {
    std::string name = "in" + std::to_string(k) + ".png";
    // The palette holds the exact screen colours, so each index must survive the search for the
    // nearest colour.
    ASSERT_TRUE(
        ui::WriteIndexedPng(name, Stripes(k), kPictureWidth, kPictureHeight, ui::kEgaColours));
    arguments.push_back(name);
  }
  ASSERT_EQ(Pictures(arguments), 0);
  std::string colour = ScratchDir::ReadBytes("pic1.avd");
  std::string mono = ScratchDir::ReadBytes("pic1herc.avd");
  ASSERT_EQ(colour.size(), 4 * kColourBlock);
  ASSERT_EQ(mono.size(), 4 * kMonoBlock);
  for (int k = 0; k < kPicturesPerFile; ++k) {
    EXPECT_EQ(colour.substr(k * kColourBlock, 4), std::string("\x64\x00\x78\x00", 4));
    EXPECT_EQ(mono.substr(k * kMonoBlock, 4), std::string("\x64\x00\x78\x00", 4));
    // A block goes to PutImage just as it stands in the file, header included. Block k starts at k
    // * 6298.
    ui::PutImage(
        kRowX[k], kRowY,
        {reinterpret_cast<const std::uint8_t*>(colour.data()) + k * kColourBlock, kColourBlock},
        ui::kCopyPut);
  }
  // The check waits until all four blocks are drawn, so a block that spilled over an earlier one
  // would be noticed.
  for (int k = 0; k < kPicturesPerFile; ++k) {
    std::vector<std::uint8_t> expected = Stripes(k);
    int wrong = 0;
    for (int y = 0; y < kPictureHeight; ++y) {
      for (int x = 0; x < kPictureWidth; ++x) {
        // Counting gives one failure for a block instead of up to 101 * 121 = 12221 of them.
        wrong += Pixel(0, kRowX[k] + x, kRowY + y) != At(expected, x, y) ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0) << "block " << k;
  }
}

TEST(PictureFitTest, WideImageIsCentredBetweenBackgroundBands) {
  // 200 x 50 fills the width and 25.25 of the 121 rows, from row 47.9 down.
  std::vector<std::uint8_t> indices = ColourIndices(Image(200, 50, 0xAA0000));
  // The picture ends at row 47.9 + 25.25 = 73.1. Rows 47 and 73 are partly covered and left
  // unchecked; 46 and 74 are the nearest that must be background.
  for (int y : {0, 46, 74, 120}) {
    EXPECT_EQ(At(indices, 50, y), kPictureBackground) << "row " << y;
  }
  for (int y : {49, 60, 72}) {
    for (int x : {0, 50, 100}) {
      EXPECT_EQ(At(indices, x, y), 4) << x << "," << y;
    }
  }
}

// The image keeps the shape it has on a 4:3 screen, where the colour screen's pixels are 1.37
// and the Hercules screen's 1.55 times as tall as wide, unless its pixels are the screen's own.
TEST(PictureFitTest, SquareKeepsItsShapeOnTheScreen) {
  struct Case {
    double aspect;
    int rows;
  };
  // The square fills all 101 columns, and its height in rows is 101 divided by the aspect: 101 /
  // 1.37 = 73.7 and 101 / 1.55 = 65.2.
  for (Case c : {Case{1.0, 101}, Case{kColourPixelAspect, 74}, Case{kMonoPixelAspect, 65}}) {
    std::vector<std::uint8_t> indices = ColourIndices(Image(100, 100, 0x0000AA), c.aspect);
    int rows = 0;
    int columns = 0;
    for (int i = 0; i < kPictureHeight; ++i) {
      // Column 50 and row 60 pass through the middle of the box, so they cross the centred square
      // at each of the three heights.
      rows += At(indices, 50, i) != kPictureBackground ? 1 : 0;
    }
    for (int i = 0; i < kPictureWidth; ++i) {
      columns += At(indices, i, 60) != kPictureBackground ? 1 : 0;
    }
    // The top and bottom rows may be partly covered and can fall to either side, hence the
    // tolerance of one.
    EXPECT_NEAR(rows, c.rows, 1) << "aspect " << c.aspect;
    EXPECT_EQ(columns, kPictureWidth) << "aspect " << c.aspect;
  }
}

TEST(PictureFitTest, ShrinkingAveragesSoThinLinesStay) {
  // A one-pixel black line on an even column of a grey picture twice the box's size covers half
  // of box column 50; sampling the pixel under each box pixel's centre would miss it.
  RgbaImage image = Image(2 * kPictureWidth, 2 * kPictureHeight, 0xAAAAAA);
  for (int y = 0; y < image.height; ++y) {
    // Box column 50 is made from source columns 100 and 101, of which this one turns black.
    SetPixel(image, 100, y, 0x000000);
  }
  std::vector<std::uint8_t> colour = ColourIndices(image);
  std::vector<std::uint8_t> mono = MonoLit(image);
  int litBeside = 0;
  for (int y = 0; y < kPictureHeight; ++y) {
    ASSERT_EQ(At(colour, 50, y), 8) << "row " << y;  // black shows as dark grey
    ASSERT_EQ(At(colour, 49, y), 7) << "row " << y;
    ASSERT_EQ(At(colour, 51, y), 7) << "row " << y;
    // The dither must not light the thin line in any row.
    ASSERT_EQ(At(mono, 50, y), 0) << "row " << y;
    litBeside += At(mono, 49, y) + At(mono, 51, y);
  }
  // The two neighbouring columns have 242 pixels, and more than half of them must be lit.
  // Otherwise the dark line would not stand out from the grey.
  EXPECT_GT(litBeside, kPictureHeight);
}

// Where brown meets black inside one box pixel, the average lies nearest red; the edge takes
// one of the two colours instead.
TEST(PictureFitTest, EdgesTakeAColourOfTheirSides) {
  RgbaImage image = Image(2 * kPictureWidth, 2 * kPictureHeight, 0xAA5500);
  for (int y = 0; y < image.height; ++y) {
    // Black starts at column 101, the second of the two columns behind box column 50, so that box
    // pixel is half brown and half black.
    for (int x = 101; x < image.width; ++x) {
      SetPixel(image, x, y, 0x000000);
    }
  }
  // Proves that the case is a real one: the plain average of 0xAA5500 and black is (85, 42.5, 0),
  // which taken by itself would give red, index 4.
  ASSERT_EQ(NearestEgaColour(85, 42.5f, 0), 4);
  std::vector<std::uint8_t> indices = ColourIndices(image);
  for (int y = 0; y < kPictureHeight; ++y) {
    ASSERT_EQ(At(indices, 49, y), 6);
    // Either side's colour will do, brown (6) or the dark grey that stands for black (8).
    ASSERT_TRUE(At(indices, 50, y) == 6 || At(indices, 50, y) == 8) << At(indices, 50, y);
    ASSERT_EQ(At(indices, 51, y), 8);
  }
}

TEST(PictureFitTest, TransparencyIsBackground) {
  // Clear, then a band at alpha 100 (below half), then opaque yellow; through a PNG file.
  ScratchDir dir;
  RgbaImage drawn = Image(kPictureWidth, kPictureHeight, 0xFFFF55);
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < 60; ++x) {
      // The clear pixels carry the same yellow as the opaque ones, so a reader that ignored alpha
      // would show 14 here instead of the background.
      SetPixel(drawn, x, y, 0xFFFF55, x < 40 ? 0 : 100);
    }
  }
  WritePng("alpha.png", drawn);
  std::string error;
  std::optional<RgbaImage> image = ReadPng("alpha.png", error);
  ASSERT_TRUE(image) << error;
  std::vector<std::uint8_t> colour = ColourIndices(*image);
  std::vector<std::uint8_t> mono = MonoLit(*image);
  // The first and last columns of both bands. In mono the background is dark, although yellow
  // itself is a bright colour.
  for (int x : {0, 39, 40, 59}) {
    EXPECT_EQ(At(colour, x, 60), kPictureBackground) << x;
    EXPECT_EQ(At(mono, x, 60), 0) << x;
  }
  EXPECT_EQ(At(colour, 60, 60), 14);
  EXPECT_EQ(At(colour, 100, 60), 14);
}

TEST(PictureColourTest, NearestColourNeverBlack) {
  struct Case {
    std::uint32_t rgb;
    std::uint8_t index;
  };
  // Black and near black go to 8, dark grey, although index 0 would be nearer to both.
  for (Case c : {Case{0x000000, 8}, Case{0x101010, 8}, Case{0x0000A0, 1}, Case{0xFF6060, 12},
                 Case{0xA05000, 6}, Case{0xB0B0B0, 7}, Case{0xF0F0F0, 15}, Case{0x60FFFF, 11}}) {
    EXPECT_EQ(NearestEgaColour(c.rgb >> 16, c.rgb >> 8 & 0xFF, c.rgb & 0xFF), c.index)
        << std::hex << c.rgb;
  }
  // Starts at 1 because black does not map to itself. The other fifteen colours must, or a picture
  // drawn in screen colours would change when converted.
  for (std::uint8_t index = 1; index < 16; ++index) {
    std::uint32_t rgb = ui::kEgaColours[index];
    EXPECT_EQ(NearestEgaColour(rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF), index);
  }
}

TEST(PictureColourTest, MonoDitherLightsHalfOfMidGreyAndKeepsBlackAndWhitePure) {
  struct Case {
    std::uint32_t rgb;
    double lower;
    double upper;
  };
  // The share of lit pixels follows the grey level: 0x80 is 128 / 255 = 0.50 and 0x40 is 64 / 255
  // = 0.25. Black and white allow no stray pixel at all.
  for (Case c : {Case{0x808080, 0.45, 0.55}, Case{0x000000, 0, 0}, Case{0xFFFFFF, 1, 1},
                 Case{0x404040, 0.2, 0.3}}) {
    std::vector<std::uint8_t> lit = MonoLit(Image(kPictureWidth, kPictureHeight, c.rgb));
    double share = 0;
    for (std::uint8_t pixel : lit) {
      share += pixel;
    }
    share /= static_cast<double>(lit.size());
    EXPECT_GE(share, c.lower) << std::hex << c.rgb;
    EXPECT_LE(share, c.upper) << std::hex << c.rgb;
  }
  // Mid grey is an even pattern: every 2 x 2 square has two lit pixels.
  std::vector<std::uint8_t> lit = MonoLit(Image(kPictureWidth, kPictureHeight, 0x808080));
  // The squares start at even rows and columns. Both sides of the picture are odd, so the last row
  // and column have no partner and are left out.
  for (int y = 0; y + 1 < kPictureHeight; y += 2) {
    for (int x = 0; x + 1 < kPictureWidth; x += 2) {
      ASSERT_EQ(At(lit, x, y) + At(lit, x + 1, y) + At(lit, x, y + 1) + At(lit, x + 1, y + 1), 2);
    }
  }
}

// show-pictures: the blocks slid into the row by the intro's own slides, each in its place,
// with the streaks a sliding block leaves to its left, on the screen of the file's mode.
TEST(ShowPicturesTest, DrawsTheRowAsTheSlidesLeaveIt) {
  ScratchDir dir;
  constexpr std::array<std::uint8_t, 4> kColours = {1, 2, 4, 14};
  std::string colour;
  std::string mono;
  // Each block has one flat colour of its own, so a single pixel tells which block was drawn
  // there. The mono blocks are fully lit and can be told apart by position alone.
  for (std::uint8_t c : kColours) {
    std::vector<std::uint8_t> flat(kPictureWidth * kPictureHeight, c);
    colour += PictureBlock(flat, kColourPlanes);
    mono += PictureBlock(std::vector<std::uint8_t>(flat.size(), 1), kMonoPlanes);
  }
  ScratchDir::WriteBytes("pic1.avd", colour + "trailing bytes are ignored");
  ScratchDir::WriteBytes("pic1herc.avd", mono);
  // No screen is named in these calls, so the command has to find the mode from the file. The
  // first file must pass as colour although it is longer than four blocks.
  ASSERT_EQ(Show({"pic1.avd", "colour.png"}), 0);
  ASSERT_EQ(Show({"pic1herc.avd", "mono.png"}), 0);
  ASSERT_EQ(Show({"--panel", "pic1.avd", "panel.png"}), 0);
  std::string error;
  std::optional<RgbaImage> shot = ReadPng("colour.png", error);
  ASSERT_TRUE(shot) << error;
  ASSERT_EQ(shot->width, 640);
  ASSERT_EQ(shot->height, 350);
  auto rgb = [](const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    // Packs the pixel as 0xRRGGBB, to be compared with the palette entries; the alpha byte is left
    // out.
    return static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
  };
  const std::uint32_t grey = ui::kEgaColours[7];
  EXPECT_EQ(rgb(*shot, 0, 0), grey);
  EXPECT_EQ(rgb(*shot, 99, kRowY + 60), grey);
  for (int k = 0; k < kPicturesPerFile; ++k) {
    std::uint32_t expected = ui::kEgaColours[kColours[k]];
    int left = kRowX[k];
    EXPECT_EQ(rgb(*shot, left, kRowY), expected) << k;
    // The opposite corner of the block, 100 columns and 120 rows on from the first.
    EXPECT_EQ(rgb(*shot, left + 100, kRowY + 120), expected) << k;
    // The block's streak reaches back to the block before it (the first one's nearly to the
    // slides' start).
    int streakStart = k == 0 ? 106 : kRowX[k - 1] + 101;
    // The streak's two ends: the column right after the block before it, and the one just left of
    // this block.
    EXPECT_EQ(rgb(*shot, streakStart, kRowY + 60), expected) << k;
    EXPECT_EQ(rgb(*shot, left - 1, kRowY + 60), expected) << k;
    // The rows just above and below the block stay background, so the streaks are no taller than
    // the picture.
    EXPECT_EQ(rgb(*shot, left + 50, kRowY - 1), grey) << k;
    EXPECT_EQ(rgb(*shot, left + 50, kRowY + 121), grey) << k;
  }
  // Blocks come in from the left, so nothing may be left to the right of the last one.
  EXPECT_EQ(rgb(*shot, kRowX[3] + 101, kRowY + 60), grey);
  // With the panel: its right edge crosses the fourth block, whose end stands past it; the
  // painted 4 stands below the row.
  shot = ReadPng("panel.png", error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(rgb(*shot, 520, 150), ui::kEgaColours[1]);
  EXPECT_EQ(rgb(*shot, 530, 150), ui::kEgaColours[14]);
  EXPECT_EQ(rgb(*shot, 335, 250), ui::kEgaColours[4]);
  shot = ReadPng("mono.png", error);
  ASSERT_TRUE(shot) << error;
  ASSERT_EQ(shot->width, 720);
  ASSERT_EQ(shot->height, 348);
  EXPECT_EQ(rgb(*shot, 99, 100), 0x000000u);
  EXPECT_EQ(rgb(*shot, 110, 100), ui::kPhosphor);
  EXPECT_EQ(rgb(*shot, 118, 100), ui::kPhosphor);
  // Column 548 is the last lit one of the fourth block and 549 is already background.
  EXPECT_EQ(rgb(*shot, 548, 220), ui::kPhosphor);
  EXPECT_EQ(rgb(*shot, 549, 220), 0x000000u);
}

TEST(PicturesCommandTest, WritesBothFilesOfFourBlocks) {
  ScratchDir dir;
  std::vector<std::string> arguments = {"."};
  for (int k = 0; k < kPicturesPerFile; ++k) {
    std::string name = "in" + std::to_string(k) + ".png";
    // The shapes go from tall to wide, 40 x 300, 140 x 250, 240 x 200 and 340 x 150, and each must
    // still give a block of the same size.
    WritePng(name, Image(40 + 100 * k, 300 - 50 * k, 0x55FF55));
    arguments.push_back(name);
  }
  ASSERT_EQ(Pictures(arguments), 0);
  for (auto [name, size] : {std::pair{"pic1.avd", kColourBlock}, {"pic1herc.avd", kMonoBlock}}) {
    std::string bytes = ScratchDir::ReadBytes(name);
    ASSERT_EQ(bytes.size(), 4 * size) << name;
    for (int k = 0; k < kPicturesPerFile; ++k) {
      // A header at the start of each block and two zero bytes at its end show that the four
      // follow each other without gaps.
      EXPECT_EQ(bytes.substr(k * size, 4), std::string("\x64\x00\x78\x00", 4)) << name << k;
      EXPECT_EQ(bytes.substr((k + 1) * size - 2, 2), std::string(2, '\0')) << name << k;
    }
  }
  // No temporary file may remain beside the finished ones.
  EXPECT_FALSE(std::filesystem::exists("pic1.avd.tmp"));
  EXPECT_FALSE(std::filesystem::exists("pic1herc.avd.tmp"));
}

// A 16-bit grey PNG with no word on its gamma, as many programs write them.
void WriteGrey16Png(const std::string& path, std::uint16_t level) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // The row by row interface is used here because it writes the chunks it is told to and no
  // others, so the file says nothing about gamma.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, 2, 2, 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Two pixels of two bytes each, high byte first, as PNG stores 16-bit samples.
  std::uint8_t row[4] = {static_cast<std::uint8_t>(level >> 8), static_cast<std::uint8_t>(level),
                         static_cast<std::uint8_t>(level >> 8), static_cast<std::uint8_t>(level)};
  png_write_row(png, row);
  png_write_row(png, row);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

TEST(PicturePngTest, SixteenBitLevelsWithoutGammaReadAsTheyAre) {
  ScratchDir dir;
  WriteGrey16Png("grey.png", 0x5555);
  std::string error;
  std::optional<RgbaImage> image = ReadPng("grey.png", error);
  ASSERT_TRUE(image) << error;
  // 0x5555 must become 0x55 by dropping to 8 bits. Taken as linear light, which libpng's
  // simplified interface assumes for 16-bit files, it would come out much brighter, near 0x9C.
  EXPECT_EQ(image->pixels[0], 0x55);
  // The file has no alpha channel, so its pixels must read as opaque.
  EXPECT_EQ(image->pixels[3], 0xFF);
}

TEST(PicturesCommandTest, AnEmptyFolderIsTheCurrentOneAndAnEmptyPictureIsReported) {
  ScratchDir dir;
  WritePng("a.png", Image(10, 10, 0xFFFFFF));
  // Scaled to 121 rows, this image is about 121 / 1000 * 1.37 = 0.17 of a pixel wide, too little
  // to colour any column of the box.
  WritePng("thin.png", Image(1, 1000, 0x000000));
  std::string message;
  // An image that leaves nothing is a warning: the status stays 0 and both files are written. It
  // is named in the message, and the three good images are not.
  EXPECT_EQ(Pictures({"", "a.png", "thin.png", "a.png", "a.png"}, &message), 0);
  EXPECT_EQ(ScratchDir::ReadBytes("pic1.avd").size(), 4 * kColourBlock);
  EXPECT_NE(message.find("thin.png leaves nothing in its picture"), std::string::npos) << message;
  EXPECT_EQ(message.find("a.png leaves"), std::string::npos) << message;
}

TEST(PicturesCommandTest, FixtureStoryHasItsPictures) {
  std::filesystem::path story = std::filesystem::path(VRAN_BUILT_FIXTURES_DIR) / "mini";
  // The fixture story is made during the build, so these sizes show that the pictures command ran
  // there and wrote four blocks to each file.
  EXPECT_EQ(std::filesystem::file_size(story / "pic1.avd"), 4 * kColourBlock);
  EXPECT_EQ(std::filesystem::file_size(story / "pic1herc.avd"), 4 * kMonoBlock);
}

TEST(PicturesCommandTest, Errors) {
  ScratchDir dir;
  WritePng("a.png", Image(10, 10, 0xFFFFFF));
  ScratchDir::WriteBytes("text.png", "not a picture");
  // An older file stands in the way so that each failure can be shown to leave it as it was.
  ScratchDir::WriteBytes("pic1.avd", "older");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // Status 2 means that the arguments themselves are wrong, and 1 that a file could not be read or
  // written.
  for (const Case& c : std::vector<Case>{
           {{".", "a.png", "a.png", "a.png"}, 2, "four images"},
           {{".", "a.png", "a.png", "a.png", "a.png", "a.png"}, 2, "four images"},
           {{"--dither", ".", "a.png", "a.png", "a.png", "a.png"}, 2, "unknown option --dither"},
           {{".", "a.png", "a.png", "a.png", "gone.png"}, 1, "cannot read gone.png"},
           {{".", "a.png", "text.png", "a.png", "a.png"}, 1, "cannot read text.png"},
           {{"no-such-dir", "a.png", "a.png", "a.png", "a.png"}, 1, "cannot write"},
       }) {
    std::string message;
    EXPECT_EQ(Pictures(c.arguments, &message), c.status) << c.message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // In two cases the bad image comes after good ones, so an unchanged file also shows that
    // nothing is written until all four have been read.
    EXPECT_EQ(ScratchDir::ReadBytes("pic1.avd"), "older") << c.message;
    EXPECT_FALSE(std::filesystem::exists("pic1herc.avd")) << c.message;
  }
}

TEST(ShowPicturesTest, Errors) {
  ScratchDir dir;
  std::string monoFile;
  for (int k = 0; k < kPicturesPerFile; ++k) {
    monoFile += PictureBlock(std::vector<std::uint8_t>(kPictureWidth * kPictureHeight, 1), 1);
  }
  ScratchDir::WriteBytes("herc.avd", monoFile);
  // One byte short of four mono blocks: 4 * 1579 - 1 = 6315, the size that the message must give.
  ScratchDir::WriteBytes("short.avd", monoFile.substr(0, monoFile.size() - 1));
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // The last case forces the colour screen on a mono file. Its 6316 bytes are far from the 4 *
  // 6298 = 25192 needed, so the option does not override the check of the size.
  for (const Case& c : std::vector<Case>{
           {{"herc.avd"}, 2, "FILE and OUT.png"},
           {{"--colour", "--mono", "herc.avd", "out.png"}, 2, "not both"},
           {{"--big", "herc.avd", "out.png"}, 2, "unknown option --big"},
           {{"gone.avd", "out.png"}, 1, "cannot read gone.avd"},
           {{"short.avd", "out.png"}, 1, "short.avd holds 6315 bytes"},
           {{"--colour", "herc.avd", "out.png"}, 1, "colour screen need 25192"},
       }) {
    std::string message;
    EXPECT_EQ(Show(c.arguments, &message), c.status) << c.message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists("out.png")) << c.message;
  }
}

}  // namespace
}  // namespace avd
