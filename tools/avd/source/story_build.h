// `avd build SRC OUT`: a story's source folder to its scrambled data files and intro files.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "tools/avd/source/story_source.h"

namespace avd {

extern const std::string_view kBuildUsage;

// Writes every data file of the story in SRC, and its intro files, into OUT (made when
// missing). Returns 0, or 1 after an error (written to ERR).
int BuildStory(const std::string& src, const std::string& out, std::ostream& err);
// The same for the story already read from SRC.
int BuildStory(const StorySource& story, const std::string& src, const std::string& out,
               std::ostream& err);

}  // namespace avd
