// Where the game program is for `avd play`: beside the tool in the installed tree, or the one
// built with it in the build tree.
#pragma once

#include <optional>
#include <string>

namespace avd {

// The game program of this tool's own tree, or nothing when there is none.
std::optional<std::string> FindGameProgram();

}  // namespace avd
