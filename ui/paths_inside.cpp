// Paths held inside a folder, through std::filesystem, its links followed as an open would.
#include "ui/paths_inside.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ui {

namespace fs = std::filesystem;

namespace {

// Whether the resolved path starts with every part of the resolved folder.
bool StartsWith(const fs::path& path, const fs::path& folder) {
  auto [inFolder, inPath] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return inFolder == folder.end();
}

}  // namespace

bool LiesInside(std::string_view folder, std::string_view path) {
  std::error_code error;
  const fs::path base = fs::canonical(fs::path(folder), error);
  if (error) {
    return false;
  }
  const fs::path absolute = fs::absolute(fs::path(path), error);
  if (error) {
    return false;
  }
  const fs::path where = fs::weakly_canonical(absolute, error);
  return !error && StartsWith(where, base);
}

FolderLookup LookInFolder(std::string_view folder, std::string_view relative,
                          std::string& resolved) {
  const fs::path given(relative);
  if (given.empty()) {
    return FolderLookup::kMissing;
  }
  const fs::path normal = given.lexically_normal();
  if (given.is_absolute() || (!normal.empty() && *normal.begin() == "..")) {
    return FolderLookup::kLeavesFolder;
  }
  std::error_code error;
  const fs::path full = fs::path(folder) / given;
  if (!fs::exists(fs::symlink_status(full, error))) {
    return FolderLookup::kMissing;
  }
  const fs::path target = fs::canonical(full, error);
  if (error) {
    return FolderLookup::kMissing;  // a link that leads nowhere, or round in a circle
  }
  const fs::path base = fs::canonical(fs::path(folder), error);
  if (error || !StartsWith(target, base)) {
    return FolderLookup::kLeavesFolder;
  }
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) {
    return FolderLookup::kMissing;
  }
  if (!S_ISREG(status.st_mode)) {
    return FolderLookup::kNotRegular;
  }
  resolved = target.string();
  return FolderLookup::kRegularFile;
}

}  // namespace ui
