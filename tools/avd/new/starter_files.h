// The files of the starter story that `avd new` writes, built into avd from the folder
// tools/avd/new/starter.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace avd {

struct StarterFile {
  std::string_view path;  // relative to the story folder, with "/" between folders
  const unsigned char* bytes;
  std::size_t size;
};

// In the order of their paths.
const std::vector<StarterFile>& StarterFiles();

}  // namespace avd
