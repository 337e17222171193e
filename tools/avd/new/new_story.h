// `avd new DIR`: a small, commented starter story to copy the patterns from; it builds, checks
// clean and passes its own walkthrough.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace avd {

extern const std::string_view kNewUsage;

// Writes the starter story into DIR, which must be missing or empty. Returns 0, 1 when DIR is
// in the way or a file cannot be written, 2 for a bad command line.
int NewCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace avd
