// What a story is made of, by name: its data files and its record, which a play folder takes
// from it, the ones the engine cannot start without, the bounds of a story's files, and the files
// of a play folder that are the player's own. Every reader of stories (play folders, story
// packages, the page) takes these rules from here.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace play {

// Whether the name is the settings file's in any letter case: a story never brings one.
bool IsSettingsFileName(std::string_view name);

// The name a story's file has in a play folder when it is a data file: a plain name of letters,
// digits, "_" and "-" (not first) ending in ".avd", in small letters, since DOS names know no
// case and the game opens its data files by their small-letter names. None for every other
// name: the settings, hidden files, positions and anything else a folder holds.
std::optional<std::string> StoryDataFileName(std::string_view name);

// The data files the engine opens before the first command is answered, whatever the story: the
// word lists, the points, the scripts of every turn, and the intro's signature and pictures.
// A story package lists its files in this order, and avd check its own list of them.
inline constexpr std::array<std::string_view, 10> kEngineFiles = {
    "komande.avd", "objekti.avd", "poeni.avd",  "1spec.avd", "1room.avd",
    "2room.avd",   "3room.avd",   "potpis.avd", "pic1.avd",  "pic1herc.avd"};

// The engine's files missing among these play-folder names, in the order above.
std::vector<std::string> MissingEngineFiles(const std::set<std::string>& names);

// The story's bibliographic record (its iFiction XML, with the IFID that names the story), which
// a story package always holds and a story folder may: a play folder takes it beside the data
// files, so that the game can read what the story says of itself.
constexpr std::string_view kStoryRecordName = "story.iFiction";

// The name a story's file has in a play folder when a refresh brings it: a data file's
// (StoryDataFileName) or the record's, exactly so named. None for every other name.
std::optional<std::string> StoryFileName(std::string_view name);

// The bounds of a story taken from outside: no file of it is larger than kLargestStoryFile (a
// story folder's, a package's entry, a page's upload), nor all of them together than
// kLargestStory (a package's, a page's upload). The engine reads lines of 255 bytes; no story of
// the format's limits comes near either.
constexpr std::size_t kLargestStoryFile = std::size_t{16} << 20;
constexpr std::size_t kLargestStory = std::size_t{64} << 20;

// Whether a file of this name in a play folder may be the player's, to be exported, imported
// and never touched by a refresh: a plain name that is no story file's (StoryFileName), not
// hidden and no temporary file of a replacement ("vrXXXXXX.tmp").
bool IsPlayerFileName(std::string_view name);

// A story folder's files as a play folder would take them: its data files and its record.
struct StoryFolder {
  // Play-folder name to the name of the story's plain file.
  std::map<std::string, std::string> files;
  // Entries with a story file's name that are no plain file (a link, a pipe, a device, a
  // folder), each with what it is: never taken.
  std::vector<std::string> passedOver;
  // The first two names of the folder for one data file ("KOMANDE.AVD", "komande.avd"); empty
  // when there are none.
  std::vector<std::string> clash;
  // Why the folder could not be listed; empty when it could.
  std::string error;
  // The host's error behind `error` (ENOTDIR when the path names a file); 0 when it was listed.
  int listError = 0;
};

// Lists the story folder's files, following no link.
StoryFolder ReadStoryFolder(std::string_view folder);

// The play-folder names of the story folder's files.
std::set<std::string> PlayFolderNames(const StoryFolder& story);

// What keeps the folder from being played as a story: it cannot be listed, two files claim one
// name, or engine files are missing (named in the text). Empty when it is a story.
std::string StoryProblem(const StoryFolder& story, std::string_view folder);

// What keeps a story of these play-folder names, called STORY in the text, from being played:
// the engine files missing. Empty when none is.
std::string MissingFilesProblem(const std::set<std::string>& names, std::string_view story);

}  // namespace play
