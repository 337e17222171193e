// Comparing two pictures row by row: a row that differs is searched from both ends.
#include "ui/frame_difference.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace ui {

FrameArea DifferenceIn(const std::uint8_t* before, const std::uint8_t* after, int width,
                       const FrameArea& area) {
  int top = -1;
  int bottom = -1;
  int left = area.x + area.width;
  int right = -1;
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * width + area.x;
    const std::uint8_t* oldRow = before + start;
    const std::uint8_t* newRow = after + start;
    if (area.width <= 0 || std::memcmp(oldRow, newRow, static_cast<std::size_t>(area.width)) == 0) {
      continue;
    }
    top = top < 0 ? y : top;
    bottom = y;
    int first = 0;
    while (oldRow[first] == newRow[first]) {
      ++first;
    }
    int last = area.width - 1;
    while (oldRow[last] == newRow[last]) {
      --last;
    }
    left = std::min(left, area.x + first);
    right = std::max(right, area.x + last);
  }
  if (top < 0) {
    return FrameArea{};
  }
  return FrameArea{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace ui
