// What a story's source declares for its package in story.txt: the story's record (its IFID
// and bibliographic fields), the cover and the descriptions of the intro's pictures and the
// bus map.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "package/story_metadata.h"
#include "tools/avd/core/story_data.h"

namespace avd {

struct PackagePlan {
  package::StoryMetadata metadata;
  Origin ifidOrigin;  // where the ifid is declared; line 0 when it is not
  std::string cover;  // the cover image's path, relative to the story folder; empty: none
  Origin coverOrigin;
  // The lines of each description by its entry's name ("picture-1.txt", "bus-map.txt").
  std::map<std::string, std::vector<std::string>> descriptions;
};

// Reads the cover PLAN declares from the story folder SRC, never from outside it, into BYTES.
// What is wrong with it ("the cover: WHY" when it cannot be read, "the cover PATH is not a PNG
// image"), for the caller to say at its own severity; empty when it is a PNG image.
std::string CoverMistake(const std::string& src, const PackagePlan& plan, std::string& bytes);

}  // namespace avd
