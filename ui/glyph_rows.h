// Bitmap glyphs drawn into the active page a row at a time, the clip decided per glyph and row.
// Internal to ui/: the text functions draw with it.
#pragma once

#include <cstdint>
#include <span>

#include "ui/graph_state.h"

namespace ui {

// A run of glyphs being drawn in one colour: where drawing may go, taken once for the run, and
// the box of what was drawn, marked when the run is finished.
struct GlyphPen {
  GraphicsState* g = nullptr;
  ScreenArea area;
  std::uint8_t stored = 0;
  ScreenArea drawn;
};

// A pen for the active page, drawing the stored index.
GlyphPen StartGlyphs(GraphicsState& g, std::uint8_t stored);
// Draws a glyph of rows of bits (top first, most significant bit leftmost) with its top left
// corner at screen pixel (x, y): each set bit a size x size block, clear bits leaving the page as
// it was, only what lies in the drawable area. Eight-bit rows are eight columns wide; of
// sixteen-bit rows only the first `width` columns are drawn, at size 1.
void DrawGlyphRows(GlyphPen& pen, std::span<const std::uint8_t> rows, int x, int y, int size);
void DrawGlyphRows(GlyphPen& pen, std::span<const std::uint16_t> rows, int width, int x, int y);
// Marks what the run drew (the shown page must be shown anew when that is it).
void FinishGlyphs(GlyphPen& pen);

}  // namespace ui
