// The passage files of a story being unpacked: which referenced ranges become named passages,
// and the text files with their markers.
#pragma once

#include <map>
#include <set>
#include <string>

#include "tools/avd/core/story_data.h"

namespace avd {

// The referenced ranges (X arguments) that become named passages, with their names ("p03.04":
// file 03, first line 4): in each file, by first line, every range within the file's lines 1..99
// whose last line holds text (a passage of the source ends at such a line) and that overlaps
// none chosen before it.
std::map<std::string, std::string> PassageBlocks(const StoryData& data,
                                                 const std::set<std::string>& references);

// The text file of passage file PREFIX ("03"): its lines, a "= NAME" line before each named
// passage, a "=" line where lines of no passage follow one, and a "\" before each line that
// starts with "=" or "\".
std::string PassageFileSource(const DataFile& file, const std::string& prefix,
                              const std::map<std::string, std::string>& blocks);

}  // namespace avd
