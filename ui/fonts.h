// The three fonts' tables and the small font's bitmap faces, made at build time from the
// system's font packages.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ui {

// 8x8 bitmap glyphs by character code: eight rows, top first, most significant bit leftmost.
using BitmapGlyph = std::array<std::uint8_t, 8>;
std::span<const BitmapGlyph, 256> BitmapFont8x8();

// One vertex of a stroked glyph, in font units: x from the glyph's centre line, y growing
// downwards (StrokeFont says where the capitals and the baseline are). A vertex whose penUp is
// set starts a new stroke without drawing to it; the first vertex of a glyph always has it.
struct StrokeVertex {
  std::int8_t x = 0;
  std::int8_t y = 0;
  bool penUp = false;
};

// A glyph: its advance box (left and right edges around x = 0; the advance is right - left) and
// its vertices.
struct StrokeGlyph {
  std::int8_t left = 0;
  std::int8_t right = 0;
  std::uint16_t first = 0;  // index of its first vertex in the font's vertex table
  std::uint16_t count = 0;
};

// A stroked font for the characters firstChar, firstChar + 1, ... (codes past the last glyph
// are not in the font).
struct StrokeFont {
  int firstChar = 32;
  int capTop = -12;  // y of the capitals' top, in font units
  int baseline = 9;  // y of the baseline
  int descent = 16;  // y of the lowest descender
  std::span<const StrokeGlyph> glyphs;
  std::span<const StrokeVertex> vertices;
};

const StrokeFont& SmallFont();
const StrokeFont& TriplexFont();

// A glyph of a bitmap face: its advance and its bitmap, placed by the bitmap's offset from the
// pen position on the baseline.
struct FaceGlyph {
  std::int8_t advance = 0;
  std::int8_t left = 0;    // columns from the pen position to the bitmap's first column
  std::int8_t ascent = 0;  // rows of the bitmap above the baseline
  std::uint8_t width = 0;  // at most 16
  std::uint8_t height = 0;
  std::uint16_t first = 0;  // index of its top row in the face's row table
};

// A proportional bitmap face, hinted by hand for small screen text, that draws the small font at
// the sizes firstSize..lastSize, for the characters firstChar, firstChar + 1, ... A row's
// leftmost column is its most significant bit.
struct BitmapFace {
  int firstSize = 0;
  int lastSize = 0;
  int firstChar = 32;
  int capHeight = 0;  // rows of the capitals, which stand on the baseline
  std::span<const FaceGlyph> glyphs;
  std::span<const std::uint16_t> rows;
};

// The small font's bitmap faces; at the other sizes it is stroked.
std::span<const BitmapFace> SmallFaces();

}  // namespace ui
