// The fixed parts of the game screen drawn once at start: the title and the status line.
#pragma once

namespace engine {

// "VRAN 4" with its shadow, the subtitle and the credit line, on the active page.
void DrawGameTitle();
// The function-key line along the bottom of the active page.
void DrawStatusLine(bool monoDisplay);

}  // namespace engine
