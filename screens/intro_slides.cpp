// The four pictures slid in from the left, one after the other, double-buffered on both pages.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "screens/intro_steps.h"
#include "ui/graph.h"
#include "ui/input.h"

namespace screens {
namespace {

constexpr int kPictureCount = 4;
constexpr int kPictureRight = 100;  // pictures are 101 x 121 pixels
constexpr int kPictureBottom = 120;
constexpr int kSlideTop = 100;
constexpr int kSlideStartX = 100;
constexpr int kSlideStep = 6;
// Slide i runs while its x is left of this limit less i times the spacing of the row.
constexpr int kFirstSlideLimit = 450;
constexpr int kRowSpacing = 110;
// Each frame waits this long after its flip, in both modes: the flips alone, paced by the
// display's refresh, would pass the pictures by at 70 frames a second.
constexpr int kSlideFrameDelayMs = 25;

// Slides one picture from the start until it reaches the limit or a key is waiting, then puts
// it at its last position on the page that did not get the last frame.
void SlidePicture(std::span<const std::uint8_t> picture, int limit) {
  int page = 0;
  int x = kSlideStartX;
  while (x < limit && !ui::KeyPressedNow()) {
    ui::SetActivePage(page);
    ui::PutImage(x, kSlideTop, picture, ui::kCopyPut);
    ui::SetVisualPage(page);
    page = 1 - page;
    x += kSlideStep;
    ui::Delay(kSlideFrameDelayMs);
  }
  ui::SetActivePage(page);
  ui::PutImage(x - kSlideStep, kSlideTop, picture, ui::kCopyPut);
}

// The mono picture file's blocks hold one plane: a 4-byte header, then for each of the 121 rows
// one strip of 13 bytes, then 2 spare bytes.
constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kStripBytes = (kPictureRight + 1 + 7) / 8;
constexpr std::size_t kRows = kPictureBottom + 1;
constexpr std::size_t kMonoBlockBytes = kHeaderBytes + kRows * kStripBytes + 2;

// A one-plane block for a display that keeps four planes (the EGA with a monochrome display):
// every plane a copy of the one, so a set bit is index 15, lit, and a clear one 0, dark.
void WidenToPlanes(const std::vector<std::uint8_t>& mono, std::vector<std::uint8_t>& planes) {
  std::fill(planes.begin(), planes.end(), 0);
  std::copy_n(mono.begin(), kHeaderBytes, planes.begin());
  const std::size_t planeCount = (planes.size() - kHeaderBytes - 2) / (kRows * kStripBytes);
  for (std::size_t row = 0; row < kRows; ++row) {
    auto strip = mono.begin() + static_cast<std::ptrdiff_t>(kHeaderBytes + row * kStripBytes);
    for (std::size_t plane = 0; plane < planeCount; ++plane) {
      std::size_t at = kHeaderBytes + (row * planeCount + plane) * kStripBytes;
      std::copy_n(strip, kStripBytes, planes.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
}

}  // namespace

// The last block comes first and travels furthest, so the row shows the blocks in file order.
void SlidePictures(IntroFile pictures, bool mono) {
  unsigned size = ui::ImageSize(0, 0, kPictureRight, kPictureBottom);
  const bool widen = mono && size != kMonoBlockBytes;
  std::vector<std::uint8_t> block(widen ? kMonoBlockBytes : size);
  std::vector<std::uint8_t> widened(widen ? size : 0);
  for (int i = 0; i < kPictureCount; ++i) {
    ReadPictureBlock(pictures, static_cast<std::int64_t>(kPictureCount - 1 - i) * block.size(),
                     block);
    if (widen) {
      WidenToPlanes(block, widened);
    }
    SlidePicture(widen ? widened : block, kFirstSlideLimit - kRowSpacing * i);
  }
}

}  // namespace screens
