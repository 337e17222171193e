// Scaling an image into the picture box, one axis at a time.
#include "tools/avd/intro/picture_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace avd {
namespace {

// One image pixel's share of a box pixel along an axis.
struct Tap {
  int source = 0;
  double weight = 0;
};

// For each of `boxSize` box pixels, the image pixels along this axis that cover it and their
// shares of its length; the image starts `offset` box pixels in and one image pixel spans
// `scale` box pixels. Shares add up to the part of the box pixel that the image covers.
std::vector<std::vector<Tap>> AxisTaps(int boxSize, int imageSize, double offset, double scale) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(boxSize));
  for (int b = 0; b < boxSize; ++b) {
    double from = (b - offset) / scale;
    double to = (b + 1 - offset) / scale;
    if (scale >= 1) {
      double centre = (from + to) / 2;
      if (centre >= 0 && centre < imageSize) {
        taps[b].push_back({static_cast<int>(centre), 1.0});
      }
      continue;
    }
    int first = std::max(0, static_cast<int>(std::floor(from)));
    int last = std::min(imageSize, static_cast<int>(std::ceil(to)));  // exclusive
    for (int i = first; i < last; ++i) {
      double overlap = std::min(to, i + 1.0) - std::max(from, static_cast<double>(i));
      if (overlap > 0) {
        taps[b].push_back({i, overlap / (to - from)});
      }
    }
  }
  return taps;
}

}  // namespace

FittedPicture FitPicture(const RgbaImage& image, int width, int height, double pixelAspect,
                         std::span<const std::uint8_t> classes) {
  FittedPicture fitted{width, height,
                       std::vector<FittedPixel>(static_cast<std::size_t>(width) * height)};
  if (image.width <= 0 || image.height <= 0) {
    return fitted;
  }
  // In units of a screen pixel's width: the box is width x height * pixelAspect.
  double scale =
      std::min(static_cast<double>(width) / image.width, height * pixelAspect / image.height);
  double across = image.width * scale;
  double down = image.height * scale / pixelAspect;
  std::vector<std::vector<Tap>> columns = AxisTaps(width, image.width, (width - across) / 2, scale);
  std::vector<std::vector<Tap>> rows =
      AxisTaps(height, image.height, (height - down) / 2, scale / pixelAspect);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Colours weighted by coverage and alpha, so transparent pixels add no colour.
      double sum[4] = {0, 0, 0, 0};
      std::uint32_t present = 0;
      for (const Tap& row : rows[y]) {
        std::size_t line = static_cast<std::size_t>(row.source) * image.width;
        for (const Tap& column : columns[x]) {
          std::size_t at = line + static_cast<std::size_t>(column.source);
          const std::uint8_t* pixel = image.pixels.data() + at * 4;
          double weight = row.weight * column.weight * pixel[3] / 255.0;
          for (int c = 0; c < 3; ++c) {
            sum[c] += weight * pixel[c];
          }
          sum[3] += weight;
          if (pixel[3] >= 128 && !classes.empty()) {
            present |= std::uint32_t{1} << (classes[at] & 31);
          }
        }
      }
      if (sum[3] < 0.5) {
        continue;
      }
      FittedPixel& out = fitted.pixels[static_cast<std::size_t>(y) * width + x];
      out = {static_cast<float>(sum[0] / sum[3]), static_cast<float>(sum[1] / sum[3]),
             static_cast<float>(sum[2] / sum[3]), false, present};
    }
  }
  return fitted;
}

}  // namespace avd
