// Nearest-colour mapping for the colour screen and ordered dithering for the Hercules screen.
#include "tools/avd/intro/picture_colours.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <unordered_map>

#include "ui/palette.h"

namespace avd {
namespace {

// The Bayer threshold matrix: each level 0..15 once, spread so that any level's lit pixels are
// evenly scattered.
constexpr std::array<std::array<int, 4>, 4> kBayer = {{
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
}};

// Brightness 0..1 of encoded sRGB values, with the Rec. 601 weights.
double Luminance(double red, double green, double blue) {
  // The weights add up to 1, so white (255, 255, 255) gives 1 and black gives 0.
  return (0.299 * red + 0.587 * green + 0.114 * blue) / 255;
}

double Channel(std::uint32_t rgb, int shift) {
  return static_cast<double>((rgb >> shift) & 0xFF);
}

}  // namespace

// Bit n of allowed admits colour n. Bits outside kShownColours are dropped, and if none is left
// every shown colour competes, so there is always a candidate.
std::uint8_t NearestEgaColour(float red, float green, float blue, std::uint16_t allowed) {
  allowed &= kShownColours;
  if (allowed == 0) {
    allowed = kShownColours;
  }
  std::uint8_t best = 1;
  double bestDistance = std::numeric_limits<double>::max();
  // Index 0 is passed over, so the result is never 0.
  for (std::size_t index = 1; index < ui::kEgaColours.size(); ++index) {
    if (((allowed >> index) & 1) == 0) {
      continue;
    }
    std::uint32_t rgb = ui::kEgaColours[index];
    double r = Channel(rgb, 16);
    double meanRed = (red + r) / 2;
    double dr = red - r;
    double dg = green - Channel(rgb, 8);
    double db = blue - Channel(rgb, 0);
    // Squared differences weighted by the mean red: at mean 0 red counts 2 and blue almost 3, at
    // mean 255 the reverse, and green always 4. No square root is needed, since only the order of
    // distances matters.
    double distance =
        (2 + meanRed / 256) * dr * dr + 4 * dg * dg + (2 + (255 - meanRed) / 256) * db * db;
    // Strictly less, so of two equally near colours the lower index wins.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<std::uint8_t>(index);
    }
  }
  return best;
}

std::vector<std::uint8_t> EgaClasses(const RgbaImage& image) {
  std::vector<std::uint8_t> classes(image.pixels.size() / 4);
  // Drawn images have few colours: each is matched once.
  std::unordered_map<std::uint32_t, std::uint8_t> known;
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const std::uint8_t* pixel = &image.pixels[i * 4];
    std::uint32_t rgb = static_cast<std::uint32_t>(pixel[0]) << 16 | pixel[1] << 8 | pixel[2];
    // The placeholder 0 is replaced at once when the colour is new; a repeated colour skips the
    // search. The key leaves out the fourth byte, so pixels differing only there share a class.
    auto [entry, added] = known.try_emplace(rgb, 0);
    if (added) {
      entry->second = NearestEgaColour(pixel[0], pixel[1], pixel[2]);
    }
    classes[i] = entry->second;
  }
  return classes;
}

// Background pixels keep the index the vector was filled with. The others may only take a colour
// whose bit is set in their classes, so blended edge values do not bring in a colour from outside
// that set.
std::vector<std::uint8_t> EgaIndices(const FittedPicture& picture) {
  std::vector<std::uint8_t> indices(picture.pixels.size(), kPictureBackground);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const FittedPixel& pixel = picture.pixels[i];
    if (!pixel.background) {
      indices[i] = NearestEgaColour(pixel.red, pixel.green, pixel.blue,
                                    static_cast<std::uint16_t>(pixel.classes));
    }
  }
  return indices;
}

std::vector<std::uint8_t> MonoClasses(const RgbaImage& image) {
  std::vector<std::uint8_t> classes(image.pixels.size() / 4);
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const std::uint8_t* pixel = &image.pixels[i * 4];
    // Rounds brightness to a whole level from 0 to kMonoLevels, the numbers that MonoIndices
    // expects as bit positions in a pixel's classes.
    classes[i] = static_cast<std::uint8_t>(
        std::lround(Luminance(pixel[0], pixel[1], pixel[2]) * kMonoLevels));
  }
  return classes;
}

// Snaps each pixel's tone to the nearest level among its classes, then dithers that level to lit
// or unlit.
std::vector<std::uint8_t> MonoIndices(const FittedPicture& picture) {
  std::vector<std::uint8_t> lit(picture.pixels.size(), kPictureBackground);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      std::size_t i = static_cast<std::size_t>(y) * picture.width + x;
      const FittedPixel& pixel = picture.pixels[i];
      if (pixel.background) {
        continue;
      }
      double tone = Luminance(pixel.red, pixel.green, pixel.blue) * kMonoLevels;
      // The plainly rounded tone stands only when no class bit is set.
      int level = static_cast<int>(std::lround(tone));
      double nearest = kMonoLevels + 1.0;
      for (int candidate = 0; candidate <= kMonoLevels; ++candidate) {
        // With classes 3 and 6 and a tone of 5.2 the distances are 2.2 and 0.8, so level 6 is
        // taken. On a tie the lower level stays.
        if (((pixel.classes >> candidate) & 1) != 0 && std::abs(candidate - tone) < nearest) {
          nearest = std::abs(candidate - tone);
          level = candidate;
        }
      }
      // The matrix repeats every four pixels both ways. Level 8 exceeds thresholds 0 to 7 and
      // lights 8 of 16 pixels; level 0 lights none, as the comparison is strict.
      lit[i] = level > kBayer[y % 4][x % 4] ? 1 : 0;
    }
  }
  return lit;
}

}  // namespace avd
