// `avd pack [--stored] SRC|DATA OUT.vran`: a story's package, from its source folder (built
// first) or from a folder of its data files with their story.iFiction.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace avd {

extern const std::string_view kPackUsage;

// The arguments after "pack". Writes mistakes to ERR; returns 0, 1 when the story cannot be
// packed or the package written, 2 for a bad command line.
int PackCommand(const std::vector<std::string>& arguments, std::ostream& err);

// Writes the package of the story folder or data folder STORY into the file OUT, its entries
// stored as they are when STORED; false with the mistakes written to ERR.
bool PackStory(const std::string& story, const std::string& out, bool stored, std::ostream& err);

}  // namespace avd
