// A part of the tool's own tree (the game, the web page), found from where the running tool
// stands (/proc/self/exe), so that an installed tree moved with DESTDIR or --prefix takes its
// own parts rather than another tree's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace avd {

// Where a part stands: relative to the tool's folder in the installed tree, and in the build
// tree, where only the build tree's own tool (in `builtToolFolder`) takes it; an empty `built`
// for none there.
struct TreePartPlaces {
  std::filesystem::path installed;
  std::filesystem::path built;
  std::filesystem::path builtToolFolder;
};

// The part's path where `isPart` finds it, the installed place first; nothing when neither is.
std::optional<std::string> FindTreePart(const TreePartPlaces& places,
                                        bool (*isPart)(const std::filesystem::path& path));

}  // namespace avd
