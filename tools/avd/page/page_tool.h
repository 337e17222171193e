// `avd page [--page DIR] STORY OUT.html`: one HTML file holding the web page, its program and a
// story, which plays in a browser from the file itself.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace avd {

extern const std::string_view kPageUsage;

// The arguments after "page". Writes mistakes to ERR; returns 0, 1 when the story cannot be
// packed, there is no built page or the file cannot be written, 2 for a bad command line.
int PageCommand(const std::vector<std::string>& arguments, std::ostream& err);

}  // namespace avd
