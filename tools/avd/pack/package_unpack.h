// `avd unpack DATA SRC` where DATA may be a story package or a folder holding a package's files:
// the data files to source as for any data folder, and the story's record, cover and
// descriptions to the declarations of story.txt and the cover file beside it.
#pragma once

#include <ostream>
#include <string>

namespace avd {

// Unpacks the package or folder DATA into the new story folder SRC. Returns 0, or 1 after an
// error (written to ERR), when SRC is as it was.
int UnpackStoryOrPackage(const std::string& data, const std::string& src, std::ostream& err);

}  // namespace avd
