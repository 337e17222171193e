// Data files made in memory for the tests of what avd reads from a story's data files.
#pragma once

#include <string>
#include <vector>

#include "tools/avd/core/story_data.h"

namespace avd_test {

// A data file whose line k (from 1) stands at NAME:k, as a folder of data files gives it.
inline avd::DataFile NumberedDataFile(const std::string& name,
                                      const std::vector<std::string>& texts) {
  avd::DataFile file;
  file.origin = {name, 0};
  for (std::size_t k = 0; k < texts.size(); ++k) {
    file.lines.push_back({texts[k], {name, static_cast<int>(k) + 1}, {}});
  }
  return file;
}

}  // namespace avd_test
