// Temporary folders made with mkdtemp, so that no two runs of avd share one.
#include "tools/avd/core/temporary_folder.h"

#include <stdlib.h>

namespace avd {

namespace {

// A new folder named after PATTERN, its "XXXXXX" made unique; empty when none could be made.
std::filesystem::path MakeFolder(const std::filesystem::path& pattern) {
  std::string name = pattern.string();
  return ::mkdtemp(name.data()) != nullptr ? std::filesystem::path(name) : std::filesystem::path();
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& purpose) {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (!error) {
    path_ = MakeFolder(base / ("avd-" + purpose + "-XXXXXX"));
  }
}

TemporaryFolder::TemporaryFolder(const std::filesystem::path& parent, const std::string& pattern)
    : path_(MakeFolder(parent / pattern)) {}

TemporaryFolder::~TemporaryFolder() {
  if (!path_.empty()) {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
}

}  // namespace avd
