// The tool's own tree, told by /proc/self/exe.
#include "tools/avd/core/tree_part.h"

namespace avd {

namespace fs = std::filesystem;

std::optional<std::string> FindTreePart(const TreePartPlaces& places,
                                        bool (*isPart)(const fs::path& path)) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    return std::nullopt;
  }
  // Any ".." is folded in the text alone, without looking at the disk.
  const fs::path installed = (self.parent_path() / places.installed).lexically_normal();
  if (isPart(installed)) {
    return installed.string();
  }
  // Compares the folders themselves, not their spelling; when either cannot be looked up the
  // answer is false, so the error needs no check.
  if (!places.built.empty() && fs::equivalent(self.parent_path(), places.builtToolFolder, error) &&
      isPart(places.built)) {
    return places.built.string();
  }
  return std::nullopt;
}

}  // namespace avd
