// A story package held in memory: the story's record and the files it carries, as a .vran
// file holds them and as a folder of the story's files holds them unpacked.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "package/package_check.h"
#include "package/story_metadata.h"
#include "play/refresh_play_folder.h"

namespace package {

struct StoryPackage {
  StoryMetadata metadata;  // what `record` says
  std::string record;      // the bytes of story.iFiction
  // Every other entry but "mimetype" by its name: the cover, the descriptions and the data
  // files (their names in small letters).
  std::map<std::string, std::string> files;
};

// A package of METADATA, its record written for it and for the cover among FILES.
StoryPackage MakeStoryPackage(const StoryMetadata& metadata,
                              std::map<std::string, std::string> files);

// The fault that would keep a reader from taking PACKAGE, or nothing: a record without its
// IFID, an entry of a name a package cannot hold, a cover that is no PNG image, a data file the
// game needs missing, an entry or all of them past the bounds.
std::optional<PackageFault> CheckStoryPackage(const StoryPackage& package);

// What a reader does once a package's parts are in: reads the metadata from `record` and checks
// the package as CheckStoryPackage does. False with the fault in PROBLEM, naming the entry.
bool TakeRecord(StoryPackage& package, std::string& problem);

// The names of FILES in the order a package holds them: the cover, the descriptions in their
// order, then the data files and anything else by name.
std::vector<std::string> EntryOrder(const StoryPackage& package);

// What a play folder takes from PACKAGE, called NAME in messages: its data files and its record
// (play::StoryFileName), for play::RefreshPlayFolder.
play::StoryInMemory PlayFolderStory(const StoryPackage& package, std::string name);

}  // namespace package
