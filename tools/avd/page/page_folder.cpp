// The page is found from where the running tool stands (/proc/self/exe), as avd play finds the
// game, so that an installed tree moved with DESTDIR or --prefix takes its own page.
#include "tools/avd/page/page_folder.h"

#include <filesystem>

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
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    return std::nullopt;
  }
  const fs::path installed = (self.parent_path() / VRAN_AVD_TO_PAGE).lexically_normal();
  if (IsPage(installed)) {
    return installed.string();
  }
#ifdef VRAN_BUILT_PAGE_DIR
  // In the build tree the page is the web build's of the same tree.
  if (fs::equivalent(self.parent_path(), VRAN_BUILT_AVD_DIR, error) &&
      IsPage(VRAN_BUILT_PAGE_DIR)) {
    return std::string(VRAN_BUILT_PAGE_DIR);
  }
#endif
  return std::nullopt;
}

}  // namespace avd
