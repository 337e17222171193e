// Where each room of a story's map stands: on a grid where a move by sever, jug, istok or zapad
// goes one place up, down, right or left, the rooms that only other moves reach set down near
// the room they are reached from, and the rooms whose compass moves contradict the others set
// apart. Its work grows with the number of rooms and moves, so that a map of the format's
// 32,767 rooms is laid out in seconds.
#pragma once

#include <compare>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/avd/map/story_map.h"

namespace avd {

struct GridPoint {
  int x = 0;  // to the right
  int y = 0;  // up
  auto operator<=>(const GridPoint&) const = default;
};

struct MapLayout {
  // Every room of the map, and "any room" and "the end" when a move starts or ends there.
  std::map<int, GridPoint> places;
  std::set<int> apart;  // rooms whose compass moves contradict the others: not on the compass
  std::vector<std::string> contradictions;  // what each contradiction is, in a sentence
};

MapLayout LayOutMap(const StoryMap& map);

// One place further on the grid in the way of COMPASS.
GridPoint Step(GridPoint from, Compass compass);

}  // namespace avd
