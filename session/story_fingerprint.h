// The fingerprint of a story: its data files' names and bytes, so that a play folder, a page's
// copy or a recording can tell one story (or one build of it) from another.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace session {

// The story's files of a folder, in name order: every regular file that the play folder's rule
// takes for a data file (play::StoryDataFileName), so never the player's settings.
std::vector<std::string> StoryFileNames(std::string_view folder);

// "COUNT-HASH": how many story files the folder holds, and a 64-bit hash of their names, sizes
// and bytes in name order.
std::string StoryFingerprint(std::string_view folder);

}  // namespace session
