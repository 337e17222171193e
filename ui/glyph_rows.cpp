// Bitmap glyphs a row at a time: a glyph wholly inside the drawable area is written without a
// test per pixel; one across its edge is cut row by row and block by block.
#include "ui/glyph_rows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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

// For each row of eight bits, the eight bytes of a row of pixels with 0xFF where a bit is set
// (the leftmost bit first in memory).
constexpr std::array<std::uint64_t, 256> kByteMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int column = 0; column < kRowBits; ++column) {
      if (((bits >> (kRowBits - 1 - column)) & 1) != 0) {
        masks[static_cast<std::size_t>(bits)] |= std::uint64_t{0xFF} << (8 * column);
      }
    }
  }
  return masks;
}();

// One glyph row of single pixels, all of them inside the area: the eight pixels are read,
// the set bits' pixels replaced, and written back at once.
void DrawWholeRow(std::uint8_t* line, std::uint8_t bits, std::uint64_t ink) {
  static_assert(std::endian::native == std::endian::little, "masks are laid out little-endian");
  const std::uint64_t mask = kByteMasks[bits];
  std::uint64_t pixels = 0;
  std::memcpy(&pixels, line, sizeof pixels);
  pixels = (pixels & ~mask) | (ink & mask);
  std::memcpy(line, &pixels, sizeof pixels);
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
  if (inside) {
    // Every row goes whole; a row without bits writes its pixels back as they were.
    const std::uint64_t ink = stored * std::uint64_t{0x0101010101010101};
    std::uint8_t* line = page + static_cast<std::size_t>(y) * g.width + x;
    for (const std::uint8_t bits : rows) {
      DrawWholeRow(line, bits, ink);
      drawn = drawn || bits != 0;
      line += g.width;
    }
  } else {
    for (std::size_t row = 0; row < rows.size(); ++row) {
      for (int block = 0; block < size && rows[row] != 0; ++block) {
        const int screenY = y + static_cast<int>(row) * size + block;
        if (screenY >= area.y1 && screenY <= area.y2) {
          std::uint8_t* line = page + static_cast<std::size_t>(screenY) * g.width;
          drawn = DrawClippedRow(line, area, rows[row], x, size, stored) || drawn;
        }
      }
    }
  }
  if (drawn) {
    MarkDrawn(g, {std::max(x, area.x1), std::max(y, area.y1), std::min(right, area.x2),
                  std::min(bottom, area.y2)});
  }
}

}  // namespace ui
