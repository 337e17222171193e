// Keeping a play folder whole: the one policy by which every front door fills a player's folder
// with a story's data files and keeps the player's own files there.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "play/story_files.h"

namespace play {

// The play folder's record of the story's files that refreshes brought, one name a line;
// hidden, so it is neither a story's file nor a position.
constexpr const char* kRecordFileName = ".story-files";

struct RefreshReport {
  std::vector<std::string> copied;   // story files written: missing, or different from the story's
  std::vector<std::string> removed;  // story files brought before that the story no longer has
  std::vector<std::string> passedOver;  // story entries never taken, with what they are
  std::string error;  // why the play folder could not be made whole; empty when it is
};

// Makes the play folder (and the folders above it) when missing and gives it the story's files,
// its data files and its record (StoryFileName):
// - a story file missing there, or whose bytes differ from the story's, is written anew (the
//   times of the files count for nothing), so a damaged copy is repaired;
// - a story file that an earlier refresh brought (kRecordFileName says which) and the story no
//   longer has is removed; a folder without the record counts the files of the story's names as
//   brought;
// - nothing else is touched: the settings in any letter case, the positions, every other file,
//   and entries that are no plain file;
// - only the story's plain files are read, never through a link, and files are written under
//   their exact names through fresh temporary files, never through what stands at a name.
// Nothing is changed when the story folder is no whole story (StoryProblem).
RefreshReport RefreshPlayFolder(std::string_view story, std::string_view play);

// The same for the story folder at `story` as ReadStoryFolder has listed it, for a caller that
// looked at the listing first: the folder is listed once. The path version lists it and calls
// this.
RefreshReport RefreshPlayFolder(std::string_view story, const StoryFolder& listed,
                                std::string_view play);

// A story held in memory, as a story package gives it: what messages call it, and the bytes of
// each of its files by its name in a play folder (StoryFileName; other names are not taken).
struct StoryInMemory {
  std::string name;
  std::map<std::string, std::string> files;
};

// The same policy for a story held in memory.
RefreshReport RefreshPlayFolder(const StoryInMemory& story, std::string_view play);

// The plain files of the play folder that are the player's (IsPlayerFileName), in name order.
std::vector<std::string> PlayerFiles(std::string_view play);

}  // namespace play
