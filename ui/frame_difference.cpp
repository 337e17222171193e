// Comparing two pictures row by row: a row that differs is searched from both ends, eight
// pixels at a time.
#include "ui/frame_difference.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace ui {

namespace {

// A signed type matters here: with an unsigned one, `end - kWord` in LastDifference would wrap
// round instead of going below zero, and its loop would run off the front of the row.
constexpr int kWord = sizeof(std::uint64_t);

// Copying into integers lets the two words start at any byte; the rows and the area's left edge
// need no alignment.
bool SameWord(const std::uint8_t* a, const std::uint8_t* b) {
  std::uint64_t x = 0;
  std::uint64_t y = 0;
  std::memcpy(&x, a, kWord);
  std::memcpy(&y, b, kWord);
  return x == y;
}

// The first and the last index where two rows of `width` bytes differ; they must differ.
int FirstDifference(const std::uint8_t* a, const std::uint8_t* b, int width) {
  // Equal words are skipped until one differs or fewer than eight bytes remain. With width 20 and
  // the only difference at 18, the words at 0 and 8 match, `at` stops at 16, and the byte loop
  // goes on to 18.
  int at = 0;
  while (at + kWord <= width && SameWord(a + at, b + at)) {
    at += kWord;
  }
  // No bound is tested, so equal rows would be read past their end; DifferenceIn calls this only
  // after memcmp found a difference.
  while (a[at] == b[at]) {
    ++at;
  }
  return at;
}

int LastDifference(const std::uint8_t* a, const std::uint8_t* b, int width) {
  // One past the last byte not yet known to be equal, hence the `end - 1` in the result.
  int end = width;
  while (end - kWord >= 0 && SameWord(a + end - kWord, b + end - kWord)) {
    end -= kWord;
  }
  while (a[end - 1] == b[end - 1]) {
    --end;
  }
  return end - 1;
}

}  // namespace

FrameArea DifferenceIn(const std::uint8_t* before, const std::uint8_t* after, int width,
                       const FrameArea& area) {
  int top = -1;
  int bottom = -1;
  // Starts past the area's right edge, so the first differing row always replaces it.
  int left = area.x + area.width;
  int right = -1;
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * width + area.x;
    const std::uint8_t* oldRow = before + start;
    const std::uint8_t* newRow = after + start;
    // The width is tested first because a negative one would turn into a huge byte count for
    // memcmp.
    if (area.width <= 0 || std::memcmp(oldRow, newRow, static_cast<std::size_t>(area.width)) == 0) {
      continue;
    }
    top = top < 0 ? y : top;
    bottom = y;
    const int first = FirstDifference(oldRow, newRow, area.width);
    const int last = LastDifference(oldRow, newRow, area.width);
    left = std::min(left, area.x + first);
    right = std::max(right, area.x + last);
  }
  if (top < 0) {
    return FrameArea{};
  }
  return FrameArea{left, top, right - left + 1, bottom - top + 1};
}

// Nothing is clipped here: the area must lie inside both pictures, which share one row width.
void CopyArea(const std::uint8_t* from, std::uint8_t* to, int width, const FrameArea& area) {
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * width + area.x;
    std::copy_n(from + start, area.width, to + start);
  }
}

FrameArea ChangedArea(const Frame& frame) {
  if (!frame.changed) {
    return FrameArea{0, 0, frame.width, frame.height};
  }
  const FrameArea& area = *frame.changed;
  const int left = std::clamp(area.x, 0, frame.width);
  const int top = std::clamp(area.y, 0, frame.height);
  // Using `left` as the lower limit keeps the width from going negative. An area at x = -5, 20
  // wide, gives left 0 and right 15, so 15 columns remain.
  const int right = std::clamp(area.x + area.width, left, frame.width);
  const int bottom = std::clamp(area.y + area.height, top, frame.height);
  return FrameArea{left, top, right - left, bottom - top};
}

}  // namespace ui
