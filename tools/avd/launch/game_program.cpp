// The game of the tool's own tree: an executable regular file named "game".
#include "tools/avd/launch/game_program.h"

#include <unistd.h>

#include "tools/avd/core/tree_part.h"

// The installed tree's folder of the game, relative to the tool's folder (dist/ gives it).
#ifndef VRAN_AVD_TO_PROGRAMS
#define VRAN_AVD_TO_PROGRAMS "../lib/games/vran4"
#endif

namespace avd {

namespace {

namespace fs = std::filesystem;

bool IsProgram(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> FindGameProgram() {
  TreePartPlaces places{fs::path(VRAN_AVD_TO_PROGRAMS) / "game", {}, {}};
#ifdef VRAN_BUILT_GAME
  // In the build tree the game is the one built beside this tool.
  places.built = VRAN_BUILT_GAME;
  places.builtToolFolder = VRAN_BUILT_AVD_DIR;
#endif
  return FindTreePart(places, IsProgram);
}

}  // namespace avd
