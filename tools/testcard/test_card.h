// The test card: a screen that shows what the graphics layer can draw.
#pragma once

namespace ui {

// Draws the test card on the active page: the 16 colour swatches at (10 + 36c, 10)-(40 + 36c, 40),
// fill patterns 0..11, line styles thin and thick, the three fonts at several sizes in both
// directions, a justification grid, ellipses and polygons.
void DrawTestCard();

}  // namespace ui
