// The web page of the tool's own tree: a folder holding the page and its program.
#include "tools/avd/page/page_folder.h"

#include "tools/avd/core/tree_part.h"

// The installed tree's folder of the page, relative to the tool's folder (dist/ gives it).
#ifndef VRAN_AVD_TO_PAGE
#define VRAN_AVD_TO_PAGE "../share/vran4/page"
#endif

namespace avd {

namespace {

namespace fs = std::filesystem;

bool IsPage(const fs::path& folder) {
  std::error_code error;
  return fs::is_regular_file(folder / "index.html", error) &&
         fs::is_regular_file(folder / "game.wasm", error);
}

}  // namespace

std::optional<std::string> FindPageFolder() {
  TreePartPlaces places{VRAN_AVD_TO_PAGE, {}, {}};
#ifdef VRAN_BUILT_PAGE_DIR
  // In the build tree the page is the web build's of the same tree.
  places.built = VRAN_BUILT_PAGE_DIR;
  places.builtToolFolder = VRAN_BUILT_AVD_DIR;
#endif
  return FindTreePart(places, IsPage);
}

}  // namespace avd
