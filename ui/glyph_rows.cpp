// Bitmap glyphs a row at a time: a glyph wholly inside the drawable area is written without a
// test per pixel; one across its edge is cut row by row and block by block.
#include "ui/glyph_rows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace ui {

namespace {

constexpr int kByteBits = 8;

// One glyph row of blocks `size` wide on screen row y, cut to the area's columns: `bits` holds
// `width` columns, the first in its bit `width` - 1. True when a pixel was written.
bool DrawClippedRow(std::uint8_t* line, const ScreenArea& area, std::uint32_t bits, int width,
                    int x, int size, std::uint8_t stored) {
  bool drawn = false;
  for (int column = 0; column < width; ++column) {
    if (((bits >> (width - 1 - column)) & 1) == 0) {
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
    for (int column = 0; column < kByteBits; ++column) {
      if (((bits >> (kByteBits - 1 - column)) & 1) != 0) {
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

// A glyph of rows of `Row` bits, `width` of them drawn. A glyph wholly inside the area, at size
// 1 and with whole bytes of its rows inside the screen's row, goes a byte of columns at a time.
template <typename Row>
void DrawRows(GlyphPen& pen, std::span<const Row> rows, int width, int x, int y, int size) {
  constexpr int kRowBits = 8 * sizeof(Row);
  const GraphicsState& g = *pen.g;
  const ScreenArea& area = pen.area;
  const int right = x + width * size - 1;
  const int bottom = y + static_cast<int>(rows.size()) * size - 1;
  if (width <= 0 || IsEmpty(area) || x > area.x2 || right < area.x1 || y > area.y2 ||
      bottom < area.y1) {
    return;
  }
  const bool inside = size == 1 && x >= area.x1 && right <= area.x2 && y >= area.y1 &&
                      bottom <= area.y2 && x + kRowBits <= g.width;
  const std::uint32_t kept = ~std::uint32_t{0} << (kRowBits - width);
  std::uint8_t* page = pen.g->pages[g.activePage].data();
  bool drawn = false;
  if (inside) {
    // Every row goes whole; a row without bits writes its pixels back as they were.
    const std::uint64_t ink = pen.stored * std::uint64_t{0x0101010101010101};
    std::uint8_t* line = page + static_cast<std::size_t>(y) * g.width + x;
    for (const Row row : rows) {
      const std::uint32_t bits = row & kept;
      for (int byte = 0; byte < kRowBits / kByteBits; ++byte) {
        const int shift = kRowBits - kByteBits * (byte + 1);
        DrawWholeRow(line + kByteBits * byte, static_cast<std::uint8_t>(bits >> shift), ink);
      }
      drawn = drawn || bits != 0;
      line += g.width;
    }
  } else {
    for (std::size_t row = 0; row < rows.size(); ++row) {
      const std::uint32_t bits = static_cast<std::uint32_t>(rows[row]) >> (kRowBits - width);
      for (int block = 0; block < size && bits != 0; ++block) {
        const int screenY = y + static_cast<int>(row) * size + block;
        if (screenY >= area.y1 && screenY <= area.y2) {
          std::uint8_t* line = page + static_cast<std::size_t>(screenY) * g.width;
          drawn = DrawClippedRow(line, area, bits, width, x, size, pen.stored) || drawn;
        }
      }
    }
  }
  if (drawn) {
    pen.drawn = Union(pen.drawn, Intersection(area, {x, y, right, bottom}));
  }
}

}  // namespace

GlyphPen StartGlyphs(GraphicsState& g, std::uint8_t stored) {
  return GlyphPen{&g, DrawableArea(g), stored, ScreenArea{}};
}

void DrawGlyphRows(GlyphPen& pen, std::span<const std::uint8_t> rows, int x, int y, int size) {
  DrawRows(pen, rows, kByteBits, x, y, size);
}

void DrawGlyphRows(GlyphPen& pen, std::span<const std::uint16_t> rows, int width, int x, int y) {
  DrawRows(pen, rows, std::min(width, 16), x, y, 1);
}

void FinishGlyphs(GlyphPen& pen) {
  if (!IsEmpty(pen.drawn)) {
    MarkDrawn(*pen.g, pen.drawn);
  }
}

}  // namespace ui
