// The game is found from where the running tool stands (/proc/self/exe), so that an installed
// tree moved with DESTDIR or --prefix still finds its own game rather than another one.
#include "tools/avd/launch/game_program.h"

#include <unistd.h>

#include <filesystem>

// The installed tree's folder of the game, relative to the tool's folder (dist/ gives it).
#ifndef VRAN_AVD_TO_PROGRAMS
#define VRAN_AVD_TO_PROGRAMS "../lib/games/vran4"
#endif

namespace avd {

namespace {

namespace fs = std::filesystem;

std::optional<fs::path> ThisProgram() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    return std::nullopt;
  }
  return self;
}

bool IsProgram(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> FindGameProgram() {
  std::optional<fs::path> self = ThisProgram();
  if (!self) {
    return std::nullopt;
  }
  fs::path installed = (self->parent_path() / VRAN_AVD_TO_PROGRAMS / "game").lexically_normal();
  if (IsProgram(installed)) {
    return installed.string();
  }
#ifdef VRAN_BUILT_GAME
  // In the build tree the game is the one built beside this tool.
  fs::path built = VRAN_BUILT_GAME;
  std::error_code error;
  if (fs::equivalent(self->parent_path(), VRAN_BUILT_AVD_DIR, error) && IsProgram(built)) {
    return built.string();
  }
#endif
  return std::nullopt;
}

}  // namespace avd
