// Stepping along a straight line pixel by pixel, shared by lines, outlines and stroked text.
#pragma once

#include <cstdlib>

namespace ui {

// Calls plot(x, y) for every pixel of the line from (x1, y1) to (x2, y2), both ends included,
// in order from the first end (Bresenham's algorithm: one pixel per step of the longer axis).
template <typename Plot>
void ForEachLinePixel(int x1, int y1, int x2, int y2, Plot&& plot) {
  int dx = std::abs(x2 - x1);
  int dy = -std::abs(y2 - y1);
  int stepX = x1 < x2 ? 1 : -1;
  int stepY = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int x = x1;
  int y = y1;
  while (true) {
    plot(x, y);
    if (x == x2 && y == y2) {
      return;
    }
    int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

}  // namespace ui
