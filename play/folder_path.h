// The path of a file in one of the player's folders, as the play folder's module names them.
#pragma once

#include <string>
#include <string_view>

namespace play {

// `name` in `folder`; the name alone when the folder is empty (the current one).
inline std::string InFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') {
    path += '/';
  }
  return path + std::string(name);
}

}  // namespace play
