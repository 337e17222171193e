// What `avd check` says of a story's package: the IFID and the record a source folder
// declares, its cover, and the story.iFiction of a folder of data files or of a package.
#pragma once

#include <string>
#include <vector>

#include "tools/avd/check/story_check.h"
#include "tools/avd/source/package_plan.h"

namespace avd {

// Warnings for the story folder SRC: no ifid, fields of the record left out, a cover that is no
// PNG image.
void CheckPackagePlan(const std::string& src, const PackagePlan& plan,
                      std::vector<Finding>& findings);

// For a folder of data files DIR with a story.iFiction: an error when the record does not
// read, warnings for the fields it leaves out. Nothing for a folder without one.
void CheckStoryRecord(const std::string& dir, std::vector<Finding>& findings);

}  // namespace avd
