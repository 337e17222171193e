// Tests of the sharp picture scaling: even pixel sizes, 4:3 boxes, and partial redraws.
#include "ui/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ui {
namespace {

// Checks the scaler in the order in which a picture passes through it: the 4:3 box is fitted into
// the window, each axis is divided into taps, two colours are blended, and whole or partial
// pictures are drawn. A tap names one source pixel and its weight out of kFullWeight; whatever is
// missing from the full weight belongs to the next source pixel. The axis tests turn this rule
// into sums per source pixel, and the picture tests compare finished window contents.
struct BoxCase {
  int windowWidth;
  int windowHeight;
  PixelRect expected;
};

TEST(FitPictureBoxTest, TakesTheLargestCentredFourByThreeBox) {
  // The size is rounded to the nearest pixel and the offset down. In 1000x601 the width is 601 * 4
  // / 3 = 801.3, so 801, and the bar is 199 / 2 = 99. In 641x1000 the height is 480.75, so 481,
  // and the bar is 519 / 2 = 259.
  const BoxCase cases[] = {
      {1280, 960, {0, 0, 1280, 960}},     {1000, 600, {100, 0, 800, 600}},
      {800, 900, {0, 150, 800, 600}},     {1366, 768, {171, 0, 1024, 768}},
      {1920, 1080, {240, 0, 1440, 1080}}, {1000, 601, {99, 0, 801, 601}},
      {641, 1000, {0, 259, 641, 481}},    {3, 1, {1, 0, 1, 1}},
  };
  for (const BoxCase& c : cases) {
    PixelRect box = FitPictureBox(c.windowWidth, c.windowHeight);
    SCOPED_TRACE(::testing::Message() << c.windowWidth << "x" << c.windowHeight);
    EXPECT_EQ(box.x, c.expected.x);
    EXPECT_EQ(box.y, c.expected.y);
    EXPECT_EQ(box.width, c.expected.width);
    EXPECT_EQ(box.height, c.expected.height);
  }
}

// What each source pixel gets along one axis: output pixels wholly its own, and its total share.
struct SourceShare {
  int fullOutputs = 0;
  int weight = 0;
};

// Turns the taps round, from what each output pixel reads to what each source pixel receives. A
// blended tap on the last source pixel would index past the end of the vector, so the taps must
// not contain one.
std::vector<SourceShare> Shares(const std::vector<AxisTap>& taps, int sourceSize) {
  std::vector<SourceShare> shares(static_cast<std::size_t>(sourceSize));
  for (const AxisTap& tap : taps) {
    const std::size_t source = static_cast<std::size_t>(tap.source);
    shares[source].weight += tap.weight;
    if (tap.weight == kFullWeight) {
      ++shares[source].fullOutputs;
    } else {
      // The rest of a blended output pixel goes to the next source pixel: a weight of 64 leaves
      // 192 for it. Each output pixel thus hands out exactly kFullWeight.
      shares[source + 1].weight += kFullWeight - tap.weight;
    }
  }
  return shares;
}

struct AxisCase {
  int sourceSize;
  int outputSize;
};

// Picture sizes along each axis (640, 720 wide; 350, 348 high) into usual window boxes.
const AxisCase kEnlargingCases[] = {
    {350, 960}, {350, 600},  {350, 1080}, {348, 960},  {348, 768}, {640, 1280},
    {640, 800}, {640, 1440}, {720, 1280}, {720, 1024}, {720, 801}, {350, 351},
};

TEST(SharpAxisTapsTest, EverySourcePixelShowsTheSameSize) {
  for (const AxisCase& c : kEnlargingCases) {
    SCOPED_TRACE(::testing::Message() << c.sourceSize << " -> " << c.outputSize);
    std::vector<AxisTap> taps = SharpAxisTaps(c.sourceSize, c.outputSize);
    ASSERT_EQ(static_cast<int>(taps.size()), c.outputSize);
    std::vector<SourceShare> shares = Shares(taps, c.sourceSize);
    // Both are iterators into shares. Only whole output pixels are compared, as these are what the
    // eye sees as the size of a pixel; the blended ones are covered by the weights below.
    auto [fewest, most] = std::minmax_element(
        shares.begin(), shares.end(),
        [](const SourceShare& a, const SourceShare& b) { return a.fullOutputs < b.fullOutputs; });
    // Nearest-neighbour scaling to a non-whole factor fails this: some pixels get a row more.
    EXPECT_LE(most->fullOutputs - fewest->fullOutputs, 1);
    // For 350 to 960 this is 960 * 256 / 350, about 702.2 parts. A source pixel has a blend at
    // most at each of its two ends, hence the tolerance of 1.0.
    const double exactShare = static_cast<double>(c.outputSize) * kFullWeight / c.sourceSize;
    for (int source = 0; source < c.sourceSize; ++source) {
      // Rounding each blend to 1/256 may move a share by at most half a part per blend.
      EXPECT_NEAR(shares[static_cast<std::size_t>(source)].weight, exactShare, 1.0)
          << "source " << source;
    }
  }
}

TEST(SharpAxisTapsTest, BlendsOnlyNeighboursWhereTheyMeet) {
  for (const AxisCase& c : kEnlargingCases) {
    SCOPED_TRACE(::testing::Message() << c.sourceSize << " -> " << c.outputSize);
    std::vector<AxisTap> taps = SharpAxisTaps(c.sourceSize, c.outputSize);
    // The last source pixel that the previous output touched. After a blend of 4 and 5 it is 5, so
    // the next tap may start at 5 or 6 but not return to 4.
    int previousLast = 0;
    for (std::size_t output = 0; output < taps.size(); ++output) {
      const AxisTap& tap = taps[output];
      // An output that belongs wholly to the next pixel must be given as that pixel with full
      // weight, not as this one with weight 0.
      ASSERT_GT(tap.weight, 0);
      ASSERT_LE(tap.weight, kFullWeight);
      const int last = tap.weight == kFullWeight ? tap.source : tap.source + 1;
      ASSERT_LT(last, c.sourceSize);
      // The walk down the source never goes back and never skips a pixel.
      ASSERT_GE(tap.source, previousLast);
      ASSERT_LE(tap.source, previousLast + 1);
      previousLast = last;
      if (output > 0 && tap.weight != kFullWeight) {
        // A boundary blended twice would be smeared over more than one output pixel.
        EXPECT_FALSE(taps[output - 1].weight != kFullWeight &&
                     taps[output - 1].source == tap.source)
            << "output " << output;
      }
    }
    EXPECT_EQ(taps.front().source, 0);
    // Together with the start at 0 and steps of at most one, this proves that no source pixel is
    // left out.
    EXPECT_EQ(previousLast, c.sourceSize - 1);
  }
}

TEST(SharpAxisTapsTest, WholeFactorsDoNotBlend) {
  std::vector<AxisTap> taps = SharpAxisTaps(640, 1280);
  for (std::size_t output = 0; output < taps.size(); ++output) {
    // With a factor of 2 the source edges fall exactly between output pixels: outputs 0 and 1 show
    // source 0, outputs 2 and 3 show source 1.
    EXPECT_EQ(taps[output].source, static_cast<int>(output / 2));
    EXPECT_EQ(taps[output].weight, kFullWeight);
  }
}

TEST(SharpAxisTapsTest, ShrinkingStaysWithinTheSource) {
  // Each output spans about 2.13 source pixels, so some may be passed over and equal shares are
  // not asked for. What must hold is that no tap, its blended neighbour included, reads beyond
  // pixel 639.
  std::vector<AxisTap> taps = SharpAxisTaps(640, 300);
  ASSERT_EQ(taps.size(), 300u);
  for (const AxisTap& tap : taps) {
    EXPECT_GE(tap.source, 0);
    EXPECT_LT(tap.weight == kFullWeight ? tap.source : tap.source + 1, 640);
  }
  EXPECT_LE(taps.front().source, 1);
  // The last output begins at 299 * 640 / 300, about 637.9, so its tap may start at 637 at the
  // earliest.
  EXPECT_GE(taps.back().source, 637);
}

TEST(BlendColoursTest, MixesEachChannelAndKeepsEqualColours) {
  // The weight is the first colour's share. Half of 0xFF is 127.5, and the fraction is dropped to
  // give 0x7F; in the same way a quarter gives 63, or 0x3F.
  EXPECT_EQ(BlendColours(0xFF00FF00u, 0x00FF00FFu, 128), 0x7F7F7F7Fu);
  EXPECT_EQ(BlendColours(0x12345678u, 0x9ABCDEF0u, kFullWeight), 0x12345678u);
  EXPECT_EQ(BlendColours(0xFFFFFFFFu, 0x00000000u, 64), 0x3F3F3F3Fu);
  for (int weight = 1; weight <= kFullWeight; ++weight) {
    // Equal colours must survive each weight, or flat areas would show lines where pixels meet.
    // Cutting the two products separately would break this: 0x55 at weight 1 would give 0 + 84
    // instead of 85.
    ASSERT_EQ(BlendColours(0xFFA855FFu, 0xFFA855FFu, weight), 0xFFA855FFu) << weight;
  }
}

constexpr std::array<std::uint32_t, 16> kColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

TEST(ScalePictureTest, DoublesExactlyAndLeavesTheBarsAlone) {
  // 4x3 pixels in a 10x6 window: an 8x6 box one column in from each side.
  const std::vector<std::uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  PictureScaler scaler = MakePictureScaler(4, 3, 10, 6);
  // Filled with a value that is not in the colour table, so that any write into the bars at
  // columns 0 and 9 is noticed.
  std::vector<std::uint32_t> window(60, 0xDEADBEEF);
  PixelRect drawn =
      ScalePicture(scaler, pixels.data(), kColours, window.data(), 10, PixelRect{0, 0, 4, 3});
  EXPECT_EQ(drawn.x, 1);
  EXPECT_EQ(drawn.y, 0);
  EXPECT_EQ(drawn.width, 8);
  EXPECT_EQ(drawn.height, 6);
  for (int y = 0; y < 6; ++y) {
    EXPECT_EQ(window[static_cast<std::size_t>(y) * 10], 0xDEADBEEF);
    EXPECT_EQ(window[static_cast<std::size_t>(y) * 10 + 9], 0xDEADBEEF);
    for (int x = 1; x < 9; ++x) {
      // Undoes the scaling: the bar is taken off x, then both axes are halved. At x = 5, y = 3
      // this is 1 * 4 + 2 = 6, so the pixel of value 7.
      const int index = pixels[static_cast<std::size_t>(y / 2 * 4 + (x - 1) / 2)];
      EXPECT_EQ(window[static_cast<std::size_t>(y) * 10 + x], kColours[index]) << x << "," << y;
    }
  }
}

TEST(ScalePictureTest, BlendsOnlyTheRowWhereTwoSourceRowsMeet) {
  // Two source rows (white over black) shown over 3 rows: the middle one is half of each.
  const std::vector<std::uint8_t> pixels = {15, 0};
  // The single source column is stretched over the four window columns, so only the vertical axis
  // can blend. Each source row gets one and a half window rows.
  PictureScaler scaler = MakePictureScaler(1, 2, 4, 3);
  ASSERT_EQ(scaler.box.width, 4);
  ASSERT_EQ(scaler.box.height, 3);
  std::vector<std::uint32_t> window(12, 0);
  ScalePicture(scaler, pixels.data(), kColours, window.data(), 4, PixelRect{0, 0, 1, 2});
  // The window is four pixels wide, so indexes 0, 4 and 8 are the first pixels of its three rows.
  EXPECT_EQ(window[0], 0xFFFFFFu);
  EXPECT_EQ(window[4], 0x7F7F7Fu);
  EXPECT_EQ(window[8], 0x000000u);
}

// Redrawing only a changed part gives what a whole redraw of the new picture gives.
TEST(ScalePictureTest, RedrawingAChangedPartMatchesAWholeRedraw) {
  const int width = 64;
  const int height = 35;
  std::vector<std::uint8_t> before(static_cast<std::size_t>(width * height));
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Adding i / 64 shifts the colours from row to row. Without it the rows would be alike, since
    // 64 * 7 is a multiple of 16, and a row taken from the wrong place would go unnoticed.
    before[i] = static_cast<std::uint8_t>((i * 7 + i / 64) % 16);
  }
  std::vector<std::uint8_t> after = before;
  const PixelRect changed{20, 9, 5, 4};
  for (int y = changed.y; y < changed.y + changed.height; ++y) {
    for (int x = changed.x; x < changed.x + changed.width; ++x) {
      after[static_cast<std::size_t>(y * width + x)] = 15;
    }
  }
  const int windowWidth = 203;
  const int windowHeight = 131;
  // The box is 175 by 131, so neither factor is whole and pixels at the edge of the changed part
  // blend with unchanged neighbours. The partial redraw must repaint those blends too.
  PictureScaler scaler = MakePictureScaler(width, height, windowWidth, windowHeight);
  std::vector<std::uint32_t> partial(static_cast<std::size_t>(windowWidth * windowHeight), 0);
  std::vector<std::uint32_t> whole = partial;
  const PixelRect all{0, 0, width, height};
  // Puts the old picture in place first; the partial redraw then has to leave everything outside
  // its area as it was.
  ScalePicture(scaler, before.data(), kColours, partial.data(), windowWidth, all);
  PixelRect drawn =
      ScalePicture(scaler, after.data(), kColours, partial.data(), windowWidth, changed);
  ScalePicture(scaler, after.data(), kColours, whole.data(), windowWidth, all);
  EXPECT_EQ(partial, whole);
  EXPECT_GT(drawn.width, 0);
  // Keeps the test honest: redrawing the whole box would also match, but the area drawn must stay
  // below a tenth of it.
  EXPECT_LT(drawn.width * drawn.height, scaler.box.width * scaler.box.height / 10);
}

}  // namespace
}  // namespace ui
