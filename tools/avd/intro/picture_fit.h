// Fitting an image into a picture box of the screen: scaled to fit with its shape kept as the
// display shows it, centred, each box pixel the average of the image area it covers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/avd/intro/picture_png.h"

namespace avd {

// A pixel of the box: the colour (sRGB, 0..255 each) where the image covers at least half of
// it with opaque pixels, or the background. `classes` has bit c set when an image pixel of
// class c (see FitPicture) with alpha of at least half covers part of it.
struct FittedPixel {
  float red = 0;
  float green = 0;
  float blue = 0;
  bool background = true;
  std::uint32_t classes = 0;
};

// The box's pixels, rows top first.
struct FittedPicture {
  int width = 0;
  int height = 0;
  std::vector<FittedPixel> pixels;
};

// Fits an image of square pixels into a box of width x height screen pixels, each of which the
// display shows `pixelAspect` times as tall as it is wide. Shrinking averages the image pixels
// a box pixel covers (a box filter, weighted by overlap); enlarging takes the image pixel under
// the box pixel's centre, so flat colours keep hard edges. A box pixel is background when less
// than half of it is covered, alpha counted as part cover: outside the image, and where the
// image's alpha is below half. `classes` gives each image pixel a class 0..31, so that a box
// pixel can tell which kinds of pixel meet in it; without them every box pixel's classes stay 0.
FittedPicture FitPicture(const RgbaImage& image, int width, int height, double pixelAspect,
                         std::span<const std::uint8_t> classes = {});

}  // namespace avd
