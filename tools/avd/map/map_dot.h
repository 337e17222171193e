// The map of a story in Graphviz's DOT language: rooms as boxes, moves as arrows labelled with
// the command word and their shortened conditions, rooms never reached standing out.
#pragma once

#include <string>

#include "tools/avd/map/compass_layout.h"
#include "tools/avd/map/story_map.h"

namespace avd {

// STORY names the graph (the folder's name). Each room stands at its place in LAYOUT, pinned,
// so that Graphviz only draws the lines. Story texts in labels are quoted and escaped, so that
// no name or title can change the graph.
std::string MapDot(const StoryMap& map, const MapLayout& layout, const std::string& story);

}  // namespace avd
