// Temporary folders made with mkdtemp, so that no two runs of avd share one.
#include "tools/avd/core/temporary_folder.h"

#include <stdlib.h>

#include <vector>

namespace avd {

TemporaryFolder::TemporaryFolder(const std::string& purpose) {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) {
    return;
  }
  std::string pattern = (base / ("avd-" + purpose + "-XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) != nullptr) {
    path_ = name.data();
  }
}

TemporaryFolder::~TemporaryFolder() {
  if (!path_.empty()) {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
}

}  // namespace avd
