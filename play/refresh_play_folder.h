// Keeping a play folder whole: the one policy by which every front door fills a player's folder
// with a story's data files and keeps the player's own files there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace play {

// The play folder's record of the data files that refreshes brought, one name a line; hidden,
// so it is neither a data file nor a position.
constexpr const char* kRecordFileName = ".story-files";
// The largest data file a story may bring (the engine reads lines of 255 bytes; no story of the
// format's limits comes near).
constexpr std::size_t kLargestDataFile = 16u << 20;

struct RefreshReport {
  std::vector<std::string> copied;   // data files written: missing, or different from the story's
  std::vector<std::string> removed;  // data files brought before that the story no longer has
  std::vector<std::string> passedOver;  // story entries never taken, with what they are
  std::string error;  // why the play folder could not be made whole; empty when it is
};

// Makes the play folder (and the folders above it) when missing and gives it the story's data
// files:
// - a data file missing there, or whose bytes differ from the story's, is written anew (the
//   times of the files count for nothing), so a damaged copy is repaired;
// - a data file that an earlier refresh brought (kRecordFileName says which) and the story no
//   longer has is removed; a folder without the record counts the data files of the story's
//   names as brought;
// - nothing else is touched: the settings in any letter case, the positions, every other file,
//   and entries that are no plain file;
// - only the story's plain files are read, never through a link, and files are written under
//   their exact names through fresh temporary files, never through what stands at a name.
// Nothing is changed when the story folder is no whole story (StoryProblem).
RefreshReport RefreshPlayFolder(std::string_view story, std::string_view play);

// The plain files of the play folder that are the player's (IsPlayerFileName), in name order.
std::vector<std::string> PlayerFiles(std::string_view play);

}  // namespace play
