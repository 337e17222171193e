// Bitmap glyphs drawn into the active page a row at a time, the clip decided per glyph and row.
// Internal to ui/: the text functions draw with it.
#pragma once

#include <cstdint>
#include <span>

#include "ui/graph_state.h"

namespace ui {

// Draws a glyph of eight-bit rows (top first, most significant bit leftmost) with its top left
// corner at screen pixel (x, y): each set bit a size x size block of the stored index, clear
// bits leaving the page as it was. Only what lies in the drawable area is drawn.
void DrawGlyphRows(GraphicsState& g, std::span<const std::uint8_t> rows, int x, int y, int size,
                   std::uint8_t stored);

}  // namespace ui
