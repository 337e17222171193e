// What a story is made of, by name: its data files, which a play folder takes from it, the ones
// the engine cannot start without, and the files of a play folder that are the player's own.
#pragma once

#include <array>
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

// Whether a file of this name in a play folder may be the player's, to be exported, imported
// and never touched by a refresh: a plain name that is no data file's, not hidden and no
// temporary file of a replacement ("vrXXXXXX.tmp").
bool IsPlayerFileName(std::string_view name);

// A story folder's data files as a play folder would take them.
struct StoryFolder {
  // Play-folder name to the name of the story's plain file.
  std::map<std::string, std::string> dataFiles;
  // Entries with a data file's name that are no plain file (a link, a pipe, a device, a folder),
  // each with what it is: never taken.
  std::vector<std::string> passedOver;
  // The first two names of the folder for one data file ("KOMANDE.AVD", "komande.avd"); empty
  // when there are none.
  std::vector<std::string> clash;
  // Why the folder could not be listed; empty when it could.
  std::string error;
};

// Lists the story folder's data files, following no link.
StoryFolder ReadStoryFolder(std::string_view folder);

// What keeps the folder from being played as a story: it cannot be listed, two files claim one
// name, or engine files are missing (named in the text). Empty when it is a story.
std::string StoryProblem(const StoryFolder& story, std::string_view folder);

}  // namespace play
