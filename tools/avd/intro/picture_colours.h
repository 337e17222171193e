// The colours of the intro's pictures: a fitted picture to the indices of the colour screen or
// to the lit and unlit pixels of the Hercules screen.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/avd/intro/picture_fit.h"

namespace avd {

// Index 0 is the intro's background in both modes: on the colour screen the intro shows index
// 0 as light grey (its background colour), on the Hercules screen it is unlit. A picture's own
// black therefore cannot be shown on the colour screen.
constexpr std::uint8_t kPictureBackground = 0;

// Bits 1..15: every colour but index 0.
constexpr std::uint16_t kShownColours = 0xFFFE;

// The nearest to an sRGB colour of the colours whose bits are set in `allowed` (those of
// kShownColours; none: all of them), by a distance that weighs red, green and blue as the eye
// does (the "redmean" approximation).
std::uint8_t NearestEgaColour(float red, float green, float blue,
                              std::uint16_t allowed = kShownColours);

// Each image pixel's nearest colour, as the classes for FitPicture.
std::vector<std::uint8_t> EgaClasses(const RgbaImage& image);

// The colour screen's indices, undithered so that flat areas stay flat: each pixel the nearest
// colour to its average among the nearest colours of the image pixels in it (given as its
// classes by EgaClasses), so that where two areas meet the edge takes one of their colours
// rather than a third that happens to lie near the mix. Background pixels 0.
std::vector<std::uint8_t> EgaIndices(const FittedPicture& picture);

// Each image pixel's brightness as one of the tone levels 0..kMonoLevels, as the classes for
// FitPicture.
constexpr int kMonoLevels = 16;
std::vector<std::uint8_t> MonoClasses(const RgbaImage& image);

// The Hercules screen's pixels (1 lit). Each pixel takes the tone level, of those of the image
// pixels in it (its classes by MonoClasses; without classes, any), nearest to its average
// brightness, so that edges and thin dark lines stay sharp; level k lights k of every 16
// pixels in a fixed 4 x 4 ordered (Bayer) pattern. An ordered dither gives each flat area an
// even texture of its own and lets no error creep across edges, which suits drawn pictures
// better than error diffusion; level 0 (black) stays unlit, level 16 (white) lit throughout.
// Background pixels 0.
std::vector<std::uint8_t> MonoIndices(const FittedPicture& picture);

}  // namespace avd
