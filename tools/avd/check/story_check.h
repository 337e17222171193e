// `avd check DIR`: the mistakes in a story that the game itself never reports.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/avd/core/story_data.h"

namespace avd {

extern const std::string_view kCheckUsage;

struct Finding {
  Origin origin;
  bool error = true;  // false: a warning
  std::string message;
};

// Everything wrong with STORY, in the order of its files and lines.
std::vector<Finding> CheckStoryData(const StoryData& story);

// Checks the story in DIR: a source folder (it has story.txt) or a folder of data files.
// Writes "FILE:LINE: error: ..." and "FILE:LINE: warning: ..." lines to OUT; returns 1 when
// there was an error, else 0.
int CheckStory(const std::string& dir, std::ostream& out);

}  // namespace avd
