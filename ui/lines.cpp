// Straight lines, rectangles and open polygons in the drawing colour, line style and width.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ui/graph.h"
#include "ui/graph_state.h"

namespace ui {
namespace {

// Products of line extents and coordinates may pass 64 bits for absurd coordinates.
__extension__ typedef __int128 Wide;

Wide FloorDivide(Wide numerator, Wide denominator) {  // denominator > 0
  Wide quotient = numerator / denominator;
  return quotient * denominator > numerator ? quotient - 1 : quotient;
}

Wide CeilDivide(Wide numerator, Wide denominator) {  // denominator > 0
  return -FloorDivide(-numerator, denominator);
}

// A line as the Bresenham walk of ForEachLinePixel (raster.h) steps it, in closed form: step k
// (0..major) moves k along the major axis and Minor(k) = floor((2k·minor + major) / (2·major))
// along the other, so any stretch of steps can be drawn without walking the steps before it.
struct LineWalk {
  bool xMajor = true;
  std::int64_t majorStart = 0;  // screen coordinates of the first end
  std::int64_t minorStart = 0;
  int majorStep = 1;  // +1 or -1
  int minorStep = 1;
  std::int64_t major = 0;  // extents, major >= minor >= 0
  std::int64_t minor = 0;
};

LineWalk MakeWalk(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  std::int64_t dx = std::abs(x2 - x1);
  std::int64_t dy = std::abs(y2 - y1);
  int stepX = x1 < x2 ? 1 : -1;
  int stepY = y1 < y2 ? 1 : -1;
  if (dx >= dy) {
    return {true, x1, y1, stepX, stepY, dx, dy};
  }
  return {false, y1, x1, stepY, stepX, dy, dx};
}

struct StepRange {
  std::int64_t first = 0;
  std::int64_t last = -1;
};

// The offsets whose coordinate, start + step·offset, lies in [low, high].
void CutOffsets(std::int64_t start, int step, std::int64_t low, std::int64_t high,
                std::int64_t& offsetLow, std::int64_t& offsetHigh) {
  if (step > 0) {
    offsetLow = low - start;
    offsetHigh = high - start;
  } else {
    offsetLow = start - high;
    offsetHigh = start - low;
  }
}

// The steps whose pixel lies in the box: an interval, since both coordinates move monotonically.
StepRange StepsInside(const LineWalk& walk, std::int64_t majorLow, std::int64_t majorHigh,
                      std::int64_t minorLow, std::int64_t minorHigh) {
  StepRange range{0, walk.major};
  std::int64_t low = 0;
  std::int64_t high = 0;
  CutOffsets(walk.majorStart, walk.majorStep, majorLow, majorHigh, low, high);
  range.first = std::max(range.first, low);
  range.last = std::min(range.last, high);
  CutOffsets(walk.minorStart, walk.minorStep, minorLow, minorHigh, low, high);
  if (walk.minor == 0) {
    if (low > 0 || high < 0) {
      return {0, -1};
    }
    return range;
  }
  // Minor(k) >= low  <=>  k >= (2·major·low − major) / (2·minor), and similarly for high.
  Wide twiceMinor = 2 * static_cast<Wide>(walk.minor);
  Wide firstByMinor =
      CeilDivide(static_cast<Wide>(walk.major) * (2 * static_cast<Wide>(low) - 1), twiceMinor);
  Wide lastByMinor =
      CeilDivide(static_cast<Wide>(walk.major) * (2 * static_cast<Wide>(high) + 1), twiceMinor) - 1;
  range.first = static_cast<std::int64_t>(std::max<Wide>(range.first, firstByMinor));
  range.last = static_cast<std::int64_t>(std::min<Wide>(range.last, lastByMinor));
  return range;
}

// Draws a one-pixel line in the drawing colour and line pattern, only the steps inside the area.
void DrawThinLine(GraphicsState& g, const ScreenArea& area, const LineWalk& walk) {
  StepRange range = walk.xMajor ? StepsInside(walk, area.x1, area.x2, area.y1, area.y2)
                                : StepsInside(walk, area.y1, area.y2, area.x1, area.x2);
  if (range.first > range.last) {
    return;
  }
  // remainder = (2k·minor + major) mod 2·major and offset = Minor(k), at the first step.
  std::int64_t offset = 0;
  std::int64_t remainder = 0;
  if (walk.major > 0) {
    Wide numerator = 2 * static_cast<Wide>(range.first) * walk.minor + walk.major;
    offset = static_cast<std::int64_t>(numerator / (2 * static_cast<Wide>(walk.major)));
    remainder = static_cast<std::int64_t>(numerator % (2 * static_cast<Wide>(walk.major)));
  }
  std::int64_t along = walk.majorStart + walk.majorStep * range.first;
  std::int64_t across = walk.minorStart + walk.minorStep * offset;
  std::int64_t sx = walk.xMajor ? along : across;
  std::int64_t sy = walk.xMajor ? across : along;
  // Every pixel of the chosen steps is inside the area, so the page is written directly.
  std::uint8_t* pixel = g.pages[g.activePage].data() + sy * g.width + sx;
  std::ptrdiff_t majorMove = walk.xMajor ? walk.majorStep : walk.majorStep * g.width;
  std::ptrdiff_t minorMove = walk.xMajor ? walk.minorStep * g.width : walk.minorStep;
  std::uint8_t stored = StoredColour(g, g.colour);
  std::uint16_t pattern = g.linePattern;
  for (std::int64_t k = range.first;; ++k) {
    if ((pattern >> (15 - (k & 15))) & 1) {
      *pixel = stored;
    }
    if (k == range.last) {
      break;
    }
    pixel += majorMove;
    remainder += 2 * walk.minor;
    if (remainder >= 2 * walk.major) {
      remainder -= 2 * walk.major;
      pixel += minorMove;
    }
  }
  // The first and last steps' pixels are opposite corners of the line's box.
  const std::ptrdiff_t last = pixel - g.pages[g.activePage].data();
  const int lastX = static_cast<int>(last % g.width);
  const int lastY = static_cast<int>(last / g.width);
  MarkDrawn(g, {std::min(static_cast<int>(sx), lastX), std::min(static_cast<int>(sy), lastY),
                std::max(static_cast<int>(sx), lastX), std::max(static_cast<int>(sy), lastY)});
}

// Draws the line from (x1, y1) to (x2, y2), screen coordinates, in the device's line settings.
// A thick line is the line and its copies one pixel either side across the longer axis: the
// walk does not change when both ends move alike, so each copy has the same pattern steps.
void DrawScreenLine(GraphicsState& g, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                    std::int64_t y2) {
  ScreenArea area = DrawableArea(g);
  if (IsEmpty(area)) {
    return;
  }
  DrawThinLine(g, area, MakeWalk(x1, y1, x2, y2));
  if (g.lineWidth != kThickWidth) {
    return;
  }
  bool flat = std::abs(x2 - x1) >= std::abs(y2 - y1);
  for (int side : {-1, 1}) {
    std::int64_t dx = flat ? 0 : side;
    std::int64_t dy = flat ? side : 0;
    DrawThinLine(g, area, MakeWalk(x1 + dx, y1 + dy, x2 + dx, y2 + dy));
  }
}

void DrawRelativeLine(GraphicsState& g, int x1, int y1, int x2, int y2) {
  std::int64_t left = g.viewPort.x1;
  std::int64_t top = g.viewPort.y1;
  DrawScreenLine(g, left + x1, top + y1, left + x2, top + y2);
}

}  // namespace

void Line(int x1, int y1, int x2, int y2) {
  DrawRelativeLine(Device(), x1, y1, x2, y2);
}

void LineTo(int x, int y) {
  GraphicsState& g = Device();
  DrawRelativeLine(g, g.x, g.y, x, y);
  g.x = x;
  g.y = y;
}

void LineRel(int dx, int dy) {
  GraphicsState& g = Device();
  LineTo(g.x + dx, g.y + dy);
}

void Rectangle(int x1, int y1, int x2, int y2) {
  GraphicsState& g = Device();
  DrawRelativeLine(g, x1, y1, x2, y1);
  DrawRelativeLine(g, x2, y1, x2, y2);
  DrawRelativeLine(g, x2, y2, x1, y2);
  DrawRelativeLine(g, x1, y2, x1, y1);
}

void DrawPoly(std::span<const PointType> points) {
  GraphicsState& g = Device();
  for (std::size_t i = 1; i < points.size(); ++i) {
    DrawRelativeLine(g, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  }
}

}  // namespace ui
