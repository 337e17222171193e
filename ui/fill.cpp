// Filled shapes: bars, polygons and ellipses in the fill style, the last two outlined.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "ui/graph.h"
#include "ui/graph_state.h"

namespace ui {
namespace {

// Products of radii may pass 64 bits for absurd ellipses.
__extension__ typedef __int128 Wide;

// Fill patterns 0..11: eight rows, top first, most significant bit leftmost; a set bit shows the
// fill colour, a clear one colour 0.
constexpr std::array<std::array<std::uint8_t, 8>, 12> kFillPatterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
}};

// Fills screen row sy from sx1 to sx2, already inside the drawable area, in the fill style. The
// pattern is tied to the screen, not to the shape or viewport, so neighbouring fills join up.
void FillRow(GraphicsState& g, int sy, int sx1, int sx2) {
  std::uint8_t bits = kFillPatterns[static_cast<std::size_t>(g.fillPattern)][sy & 7];
  std::uint8_t ink = StoredColour(g, g.fillColour);
  std::uint8_t* row = g.pages[g.activePage].data() + static_cast<std::ptrdiff_t>(sy) * g.width;
  if (bits == 0x00 || bits == 0xFF) {
    std::fill(row + sx1, row + sx2 + 1, bits == 0xFF ? ink : 0);
    return;
  }
  // A run of whole pattern periods starting in step with sx1, copied along the row.
  std::array<std::uint8_t, 64> run{};
  for (int i = 0; i < 64; ++i) {
    run[static_cast<std::size_t>(i)] = ((bits >> (7 - ((sx1 + i) & 7))) & 1) != 0 ? ink : 0;
  }
  for (int sx = sx1; sx <= sx2; sx += 64) {
    std::copy_n(run.begin(), std::min(64, sx2 - sx + 1), row + sx);
  }
}

// Fills screen row sy from sx1 to sx2, cut to the drawable area.
void FillSpan(GraphicsState& g, const ScreenArea& area, std::int64_t sy, std::int64_t sx1,
              std::int64_t sx2) {
  if (sy < area.y1 || sy > area.y2) {
    return;
  }
  sx1 = std::max<std::int64_t>(sx1, area.x1);
  sx2 = std::min<std::int64_t>(sx2, area.x2);
  if (sx1 > sx2) {
    return;
  }
  FillRow(g, static_cast<int>(sy), static_cast<int>(sx1), static_cast<int>(sx2));
  MarkDrawn(g, {static_cast<int>(sx1), static_cast<int>(sy), static_cast<int>(sx2),
                static_cast<int>(sy)});
}

struct ScreenPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

// The inside of the closed polygon, even-odd, sampled at pixel centres (the integer points).
// An edge counts for the rows from its upper end to just above its lower end, so a vertex
// between two edges is crossed once and horizontal edges not at all; the outline drawn after
// covers the edge pixels this leaves out.
void FillPolygonInside(GraphicsState& g, std::span<const PointType> points) {
  ScreenArea area = DrawableArea(g);
  if (points.size() < 3 || IsEmpty(area)) {
    return;
  }
  std::vector<ScreenPoint> corners;
  corners.reserve(points.size());
  for (const PointType& point : points) {
    corners.push_back({static_cast<std::int64_t>(point.x) + g.viewPort.x1,
                       static_cast<std::int64_t>(point.y) + g.viewPort.y1});
  }
  auto [lowest, highest] =
      std::minmax_element(corners.begin(), corners.end(),
                          [](const ScreenPoint& a, const ScreenPoint& b) { return a.y < b.y; });
  std::int64_t firstRow = std::max<std::int64_t>(lowest->y, area.y1);
  std::int64_t lastRow = std::min<std::int64_t>(highest->y, area.y2);
  std::vector<double> crossings;
  for (std::int64_t sy = firstRow; sy <= lastRow; ++sy) {
    crossings.clear();
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const ScreenPoint& a = corners[i];
      const ScreenPoint& b = corners[(i + 1) % corners.size()];
      if (sy < std::min(a.y, b.y) || sy >= std::max(a.y, b.y)) {
        continue;
      }
      // Exact enough: a crossing that is a whole number comes out as one.
      crossings.push_back(static_cast<double>(a.x) + static_cast<double>(sy - a.y) *
                                                         static_cast<double>(b.x - a.x) /
                                                         static_cast<double>(b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      double left = std::max(std::ceil(crossings[i]), area.x1 - 1.0);
      double right = std::min(std::floor(crossings[i + 1]), area.x2 + 1.0);
      FillSpan(g, area, sy, static_cast<std::int64_t>(left), static_cast<std::int64_t>(right));
    }
  }
}

// Half the width of row dy of an ellipse: the largest dx with
// (dx / (xr + 1/2))² + (dy / (yr + 1/2))² <= 1, or -1 outside it. Growing the radii by half a
// pixel gives small discs flat tops and sides like a midpoint circle's, and keeps the extreme
// pixels exactly at the radii.
std::int64_t HalfWidth(std::int64_t xr, std::int64_t yr, std::int64_t dy) {
  if (dy < -yr || dy > yr) {
    return -1;
  }
  Wide across = 2 * static_cast<Wide>(xr) + 1;
  Wide down = 2 * static_cast<Wide>(yr) + 1;
  auto inside = [&](Wide dx) {
    return 4 * dx * dx * down * down + 4 * static_cast<Wide>(dy) * dy * across * across <=
           across * across * down * down;
  };
  double d = static_cast<double>(dy);
  double estimate =
      (xr + 0.5) * std::sqrt(std::max(0.0, 1.0 - (d * d) / ((yr + 0.5) * (yr + 0.5))));
  std::int64_t dx = std::min<std::int64_t>(xr, static_cast<std::int64_t>(estimate));
  while (dx > 0 && !inside(dx)) {
    --dx;
  }
  while (dx < xr && inside(dx + 1)) {
    ++dx;
  }
  return dx;
}

struct RingPixel {
  std::int64_t dx = 0;
  std::int64_t dy = 0;
};

// The pixels of the disc with a neighbour (left, right, above, below) outside it, for the rows
// from dyFirst to dyLast.
std::vector<RingPixel> Ring(std::int64_t xr, std::int64_t yr, std::int64_t dyFirst,
                            std::int64_t dyLast) {
  std::vector<RingPixel> ring;
  for (std::int64_t dy = dyFirst; dy <= dyLast; ++dy) {
    std::int64_t half = HalfWidth(xr, yr, dy);
    if (half < 0) {
      continue;
    }
    std::int64_t inner = std::min(HalfWidth(xr, yr, dy - 1), HalfWidth(xr, yr, dy + 1));
    for (std::int64_t dx = std::min(inner + 1, half); dx <= half; ++dx) {
      ring.push_back({dx, dy});
      if (dx != 0) {
        ring.push_back({-dx, dy});
      }
    }
  }
  return ring;
}

// Outlines the ellipse in the drawing colour and width; a line style other than solid runs
// round it anticlockwise from its rightmost pixel.
void OutlineEllipse(GraphicsState& g, std::int64_t cx, std::int64_t cy, std::int64_t xr,
                    std::int64_t yr) {
  ScreenArea area = DrawableArea(g);
  if (IsEmpty(area)) {
    return;
  }
  int reach = g.lineWidth == kThickWidth ? 1 : 0;
  std::int64_t dyFirst = std::max(-yr, area.y1 - reach - cy);
  std::int64_t dyLast = std::min(yr, area.y2 + reach - cy);
  std::vector<RingPixel> ring = Ring(xr, yr, dyFirst, dyLast);
  std::uint16_t pattern = g.linePattern;
  if (pattern != 0xFFFF) {
    auto angle = [](const RingPixel& p) {
      double turn = std::atan2(static_cast<double>(-p.dy), static_cast<double>(p.dx));
      return turn < 0 ? turn + 2 * std::numbers::pi : turn;
    };
    std::stable_sort(ring.begin(), ring.end(),
                     [&](const RingPixel& a, const RingPixel& b) { return angle(a) < angle(b); });
  }
  std::uint8_t stored = StoredColour(g, g.colour);
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (((pattern >> (15 - (i & 15))) & 1) == 0) {
      continue;
    }
    std::int64_t sx = cx + ring[i].dx;
    std::int64_t sy = cy + ring[i].dy;
    if (sx < area.x1 - reach || sx > area.x2 + reach) {
      continue;
    }
    PlotScreen(g, static_cast<int>(sx), static_cast<int>(sy), stored);
    if (reach != 0) {
      PlotScreen(g, static_cast<int>(sx - 1), static_cast<int>(sy), stored);
      PlotScreen(g, static_cast<int>(sx + 1), static_cast<int>(sy), stored);
      PlotScreen(g, static_cast<int>(sx), static_cast<int>(sy - 1), stored);
      PlotScreen(g, static_cast<int>(sx), static_cast<int>(sy + 1), stored);
    }
  }
}

}  // namespace

void Bar(int x1, int y1, int x2, int y2) {
  GraphicsState& g = Device();
  ScreenArea area = DrawableArea(g);
  if (IsEmpty(area)) {
    return;
  }
  std::int64_t left = static_cast<std::int64_t>(std::min(x1, x2)) + g.viewPort.x1;
  std::int64_t right = static_cast<std::int64_t>(std::max(x1, x2)) + g.viewPort.x1;
  std::int64_t top = static_cast<std::int64_t>(std::min(y1, y2)) + g.viewPort.y1;
  std::int64_t bottom = static_cast<std::int64_t>(std::max(y1, y2)) + g.viewPort.y1;
  left = std::max<std::int64_t>(left, area.x1);
  right = std::min<std::int64_t>(right, area.x2);
  top = std::max<std::int64_t>(top, area.y1);
  bottom = std::min<std::int64_t>(bottom, area.y2);
  if (left > right || top > bottom) {
    return;
  }
  for (auto sy = static_cast<int>(top); sy <= bottom; ++sy) {
    FillRow(g, sy, static_cast<int>(left), static_cast<int>(right));
  }
  MarkDrawn(g, {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                static_cast<int>(bottom)});
}

void FillPoly(std::span<const PointType> points) {
  if (points.empty()) {
    return;
  }
  FillPolygonInside(Device(), points);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PointType& from = points[i];
    const PointType& to = points[(i + 1) % points.size()];
    Line(from.x, from.y, to.x, to.y);
  }
}

void FillEllipse(int x, int y, int xRadius, int yRadius) {
  GraphicsState& g = Device();
  ScreenArea area = DrawableArea(g);
  if (IsEmpty(area)) {
    return;
  }
  std::int64_t cx = static_cast<std::int64_t>(x) + g.viewPort.x1;
  std::int64_t cy = static_cast<std::int64_t>(y) + g.viewPort.y1;
  std::int64_t xr = std::abs(static_cast<std::int64_t>(xRadius));
  std::int64_t yr = std::abs(static_cast<std::int64_t>(yRadius));
  std::int64_t dyFirst = std::max(-yr, area.y1 - cy);
  std::int64_t dyLast = std::min(yr, area.y2 - cy);
  for (std::int64_t dy = dyFirst; dy <= dyLast; ++dy) {
    std::int64_t half = HalfWidth(xr, yr, dy);
    FillSpan(g, area, cy + dy, cx - half, cx + half);
  }
  OutlineEllipse(g, cx, cy, xr, yr);
}

}  // namespace ui
