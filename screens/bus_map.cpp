// Placeholder until the map is built.
#include "screens/bus_map.h"

namespace screens {
void DrawBusMap(int, int, bool) {}
}  // namespace screens
