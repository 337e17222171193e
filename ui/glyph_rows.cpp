// Bitmap glyphs a row at a time: a glyph wholly inside the drawable area is written without a
// test per pixel; one across its edge is cut row by row and block by block.
#include "ui/glyph_rows.h"

#include <algorithm>

namespace ui {

namespace {

constexpr int kRowBits = 8;

// One glyph row of blocks `size` wide on screen row y, cut to the area's columns; true when a
// pixel was written.
bool DrawClippedRow(std::uint8_t* line, const ScreenArea& area, std::uint8_t bits, int x, int size,
                    std::uint8_t stored) {
  bool drawn = false;
  for (int column = 0; column < kRowBits; ++column) {
    if (((bits >> (kRowBits - 1 - column)) & 1) == 0) {
      continue;
    }
    const int first = std::max(x + column * size, area.x1);
    const int last = std::min(x + column * size + size - 1, area.x2);
    if (first <= last) {
      std::fill(line + first, line + last + 1, stored);
      drawn = true;
    }
  }
  return drawn;
}

// One glyph row of single pixels, all of them inside the area.
void DrawWholeRow(std::uint8_t* line, std::uint8_t bits, std::uint8_t stored) {
  for (int column = 0; column < kRowBits; ++column) {
    if (((bits >> (kRowBits - 1 - column)) & 1) != 0) {
      line[column] = stored;
    }
  }
}

}  // namespace

void DrawGlyphRows(GraphicsState& g, std::span<const std::uint8_t> rows, int x, int y, int size,
                   std::uint8_t stored) {
  const ScreenArea area = DrawableArea(g);
  const int right = x + kRowBits * size - 1;
  const int bottom = y + static_cast<int>(rows.size()) * size - 1;
  if (IsEmpty(area) || x > area.x2 || right < area.x1 || y > area.y2 || bottom < area.y1) {
    return;
  }
  const bool inside =
      size == 1 && x >= area.x1 && right <= area.x2 && y >= area.y1 && bottom <= area.y2;
  std::uint8_t* page = g.pages[g.activePage].data();
  bool drawn = false;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::uint8_t bits = rows[row];
    if (bits == 0) {
      continue;
    }
    for (int block = 0; block < size; ++block) {
      const int screenY = y + static_cast<int>(row) * size + block;
      std::uint8_t* line = page + static_cast<std::size_t>(screenY) * g.width;
      if (inside) {
        DrawWholeRow(line + x, bits, stored);
        drawn = true;
      } else if (screenY >= area.y1 && screenY <= area.y2) {
        drawn = DrawClippedRow(line, area, bits, x, size, stored) || drawn;
      }
    }
  }
  if (drawn) {
    MarkDrawn(g, {std::max(x, area.x1), std::max(y, area.y1), std::min(right, area.x2),
                  std::min(bottom, area.y2)});
  }
}

}  // namespace ui
