// `avd map DIR OUT`: the map of a story's rooms drawn by Graphviz (OUT.svg, OUT.png) or given
// as its DOT source (OUT.dot).
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace avd {

extern const std::string_view kMapUsage;

// The arguments after "map". Returns 0, 1 when the story cannot be read or the map cannot be
// drawn or written, 2 for a bad command line.
int MapCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace avd
