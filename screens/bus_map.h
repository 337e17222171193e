// The bus map of the town: streets, twelve places, the legend and bus lines 17, 19 and 23.
#pragma once

namespace screens {

// Draws the map into the active page with its top-left corner at the origin.
void DrawBusMap(int originX, int originY, bool mono);

}  // namespace screens
