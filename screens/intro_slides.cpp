// The four pictures slid in from the left, one after the other, double-buffered on both pages.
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

}  // namespace

// The last block comes first and travels furthest, so the row shows the blocks in file order.
void SlidePictures(IntroFile pictures) {
  unsigned size = ui::ImageSize(0, 0, kPictureRight, kPictureBottom);
  std::vector<std::uint8_t> buffer(size);
  for (int i = 0; i < kPictureCount; ++i) {
    ReadPictureBlock(pictures, static_cast<std::int64_t>(kPictureCount - 1 - i) * size, buffer);
    SlidePicture(buffer, kFirstSlideLimit - kRowSpacing * i);
  }
}

}  // namespace screens
