// Where the built web page is for `avd page`: installed as data beside the tool, or the web
// build's of the tool's own tree.
#pragma once

#include <optional>
#include <string>

namespace avd {

// The folder of the built page this tool takes, or nothing when there is none (the web page is
// built only where emscripten is).
std::optional<std::string> FindPageFolder();

}  // namespace avd
