// Sharp scaling of a picture of colour indices into the 4:3 box of a window: every source pixel
// keeps the same size; only output rows and columns where two source pixels meet are blended.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/backend.h"

namespace ui {

// A rectangle in pixels, of a picture or of a window.
using PixelRect = FrameArea;

// Where the picture goes in a window: the largest 4:3 box, centred; the rest shows black bars.
PixelRect FitPictureBox(int windowWidth, int windowHeight);

// Blend weights are out of this.
constexpr int kFullWeight = 256;

// How one output row or column is made: `weight` parts of source pixel `source` and the rest
// of source + 1.
struct AxisTap {
  int source = 0;
  int weight = kFullWeight;
};

// The tap of every output pixel along one axis showing `sourceSize` pixels over `outputSize`.
// Enlarging, each output takes the share of each source pixel that covers it (the same as
// enlarging by the next whole factor and shrinking linearly). Shrinking, it is plain linear.
std::vector<AxisTap> SharpAxisTaps(int sourceSize, int outputSize);

// The tables for one source size shown in one window size.
struct PictureScaler {
  int sourceWidth = 0;
  int sourceHeight = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  PixelRect box;
  std::vector<AxisTap> columns;        // one per output column of the box
  std::vector<AxisTap> rows;           // one per output row of the box
  std::vector<std::uint32_t> scratch;  // two horizontally scaled source rows
};

PictureScaler MakePictureScaler(int sourceWidth, int sourceHeight, int windowWidth,
                                int windowHeight);

// Mixes two 32-bit colours of 8-bit channels (in any order) channel by channel.
inline std::uint32_t BlendColours(std::uint32_t first, std::uint32_t second, int firstWeight) {
  const std::uint32_t a = static_cast<std::uint32_t>(firstWeight);
  const std::uint32_t b = kFullWeight - a;
  const std::uint32_t evenChannels = ((first & 0x00FF00FFu) * a + (second & 0x00FF00FFu) * b) >> 8;
  const std::uint32_t oddChannels =
      ((first >> 8) & 0x00FF00FFu) * a + ((second >> 8) & 0x00FF00FFu) * b;
  return (evenChannels & 0x00FF00FFu) | (oddChannels & 0xFF00FF00u);
}

// Draws the part of the window box that shows the source pixels in `changed` (all of it when
// `changed` covers the picture): `pixels` are sourceWidth x sourceHeight indices, `colours` the
// 32-bit colour of each index, `target` the window's pixels, `targetPitch` pixels per row.
// Returns the rectangle of the window that was drawn.
PixelRect ScalePicture(PictureScaler& scaler, const std::uint8_t* pixels,
                       const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                       int targetPitch, const PixelRect& changed);

}  // namespace ui
