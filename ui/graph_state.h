// The one graphics device's record and the pixel primitives every drawing operation builds on.
// Internal to ui/: the game sees only graph.h.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "ui/backend.h"

namespace ui {

struct ViewPort {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  bool clip = true;
};

// A screen rectangle, corners included; empty when x1 > x2 or y1 > y2. DrawableArea gives the
// one drawing may touch: the screen, cut to the viewport when clipping is on (empty when no
// device is open).
struct ScreenArea {
  int x1 = 0;
  int y1 = 0;
  int x2 = -1;
  int y2 = -1;
};

inline bool IsEmpty(const ScreenArea& area) {
  return area.x1 > area.x2 || area.y1 > area.y2;
}

// The rectangle both hold.
inline ScreenArea Intersection(const ScreenArea& a, const ScreenArea& b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// The smallest rectangle holding both.
inline ScreenArea Union(const ScreenArea& a, const ScreenArea& b) {
  if (IsEmpty(a)) {
    return b;
  }
  if (IsEmpty(b)) {
    return a;
  }
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

struct GraphicsState {
  Backend* backend = nullptr;
  bool open = false;
  int driver = 0;
  int mode = 0;
  int width = 0;           // pixels across: GetMaxX() + 1
  int height = 0;          // pixels down: GetMaxY() + 1
  bool twoColour = false;  // the display lights every index but 0 (Hercules, EGA mono)
  bool onePlane = false;   // pixels hold 0 or 1 only, images have one plane (Hercules)
  std::array<std::vector<std::uint8_t>, 2> pages;  // colour indices, rows top first
  int activePage = 0;
  int visualPage = 0;
  ViewPort viewPort;
  int x = 0;  // current position, relative to the viewport
  int y = 0;
  int colour = 15;
  int backgroundColour = 0;  // what index 0 shows as on a colour display
  int lineStyle = 0;
  std::uint16_t linePattern = 0xFFFF;
  int lineWidth = 1;
  int fillPattern = 1;
  int fillColour = 15;
  int font = 0;
  int direction = 0;
  int charSize = 1;
  int horizontalJustify = 0;
  int verticalJustify = 2;
  int lastResult = 0;
  bool displayHeld = false;  // HoldDisplay: the visible page is not shown until released
  // The visible picture changed since it was last shown.
  bool visibleChanged = false;
  std::uint64_t lastPresentMicros = 0;
  bool shownOnce = false;  // the visible page has been shown since InitGraph
  // Where each page may differ from the picture last shown, which was taken from `shownPage`:
  // what was drawn into it since, and for the other page also where it differs from that page.
  std::array<ScreenArea, 2> unshown{};
  int shownPage = 0;
};

// The device InitGraph opened.
GraphicsState& Device();

// Index as the active page stores it: one-plane displays keep 0 or 1.
inline std::uint8_t StoredColour(const GraphicsState& g, int colour) {
  if (g.onePlane) {
    return colour != 0 ? 1 : 0;
  }
  return static_cast<std::uint8_t>(colour & 15);
}

// True when screen pixel (sx, sy) may be drawn: on the screen and, with clipping on, inside the
// viewport.
inline bool Drawable(const GraphicsState& g, int sx, int sy) {
  if (sx < 0 || sy < 0 || sx >= g.width || sy >= g.height) {
    return false;
  }
  if (g.viewPort.clip) {
    return sx >= g.viewPort.x1 && sx <= g.viewPort.x2 && sy >= g.viewPort.y1 && sy <= g.viewPort.y2;
  }
  return true;
}

// Drawing went into this screen rectangle of the active page: when that page is the one shown,
// it must be shown anew.
inline void MarkDrawn(GraphicsState& g, const ScreenArea& drawn) {
  ScreenArea& unshown = g.unshown[static_cast<std::size_t>(g.activePage)];
  unshown = Union(unshown, drawn);
  if (g.activePage == g.visualPage) {
    g.visibleChanged = true;
  }
}

inline ScreenArea DrawableArea(const GraphicsState& g) {
  ScreenArea area{0, 0, g.width - 1, g.height - 1};
  if (g.viewPort.clip) {
    area.x1 = std::max(area.x1, g.viewPort.x1);
    area.y1 = std::max(area.y1, g.viewPort.y1);
    area.x2 = std::min(area.x2, g.viewPort.x2);
    area.y2 = std::min(area.y2, g.viewPort.y2);
  }
  return area;
}

// Sets screen pixel (sx, sy) of the active page, if drawable, to an already stored index.
inline void PlotScreen(GraphicsState& g, int sx, int sy, std::uint8_t stored) {
  if (!Drawable(g, sx, sy)) {
    return;
  }
  g.pages[g.activePage][static_cast<std::size_t>(sy) * g.width + sx] = stored;
  MarkDrawn(g, {sx, sy, sx, sy});
}

// Sets a pixel given relative to the viewport.
inline void PlotRelative(GraphicsState& g, int x, int y, int colour) {
  PlotScreen(g, x + g.viewPort.x1, y + g.viewPort.y1, StoredColour(g, colour));
}

// The RGB colour each index shows as now (background and monochrome display applied).
std::array<std::uint32_t, 16> CurrentPalette(const GraphicsState& g);

}  // namespace ui
