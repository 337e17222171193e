// The page's play folders in the browser's storage: a story package's (the bundled story's or
// any other) refreshed from the files the page unzipped at every start, a story of the player's
// own taken from the files the page staged, and the settings each needs before the game starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/settings_file.h"

namespace web {

// The name the page gives the player who was never asked, as the launcher gives the login name.
constexpr const char* kDefaultPlayerName = "Igrac";

// The play folders in the storage folder that are not named by an IFID: the bundled story's (as
// it has always been called on the page) and the own story's.
constexpr const char* kBundledPlayName = "play";
constexpr const char* kOwnPlayName = "own";

// What a play folder came to before the game starts there.
struct PreparedFolder {
  // What keeps the story from being played, in the page's words; empty when it can be.
  std::string problem;
  // The settings were written with the defaults: the page says where to change them.
  bool defaultsWritten = false;
  // The play folder, and what the story says of itself for the page: its title (UTF-8), its
  // cover's PNG bytes and the texts of its descriptions in the package's order
  // (package::kDescriptionEntries), each empty where the story has none.
  std::string play;
  std::string title;
  std::string cover;
  std::vector<std::string> descriptions;
};

// The settings of the play folder's settings file (exactly so named), its bytes into `bytes`;
// none when it is missing or holds none that can be read.
std::optional<play::Settings> ReadFolderSettings(std::string_view folder, std::string& bytes);

// Prepares the play folder in STORAGE of the story package whose files the page unzipped into
// STAGED: the bundled story's folder for its IFID, the IFID's for any other story. The folder is
// refreshed from the package and given settings when it has none: a copy of the bundled story's
// folder's, else the defaults. Storage left by earlier pages is put in today's places.
PreparedFolder PreparePackageFolder(std::string_view staged, std::string_view storage);

// Checks the own story's play folder and gives it settings when it has none: those of the
// bundled story's folder, else the defaults.
PreparedFolder PrepareOwnFolder(std::string_view own, std::string_view bundled);

// What keeps the staged files of a story from being played, in the page's words (the engine's
// files missing named); empty when they make a story.
std::string StagedStoryProblem(std::string_view staged);

// Takes a story the page staged into the own play folder: refreshed from it as any story is.
// Returns what failed, empty when it is taken.
std::string TakeStagedStory(std::string_view staged, std::string_view own);

// What keeps the files of a story package that the page unzipped into STAGED from being played,
// in the page's words; empty when they make one.
std::string StagedPackageProblem(std::string_view staged);

}  // namespace web
