// The cover a story's source declares for its package, read and held to being a PNG image.
#include "tools/avd/source/package_plan.h"

#include "package/cover_image.h"
#include "tools/avd/core/story_files.h"

namespace avd {

std::string CoverMistake(const std::string& src, const PackagePlan& plan, std::string& bytes) {
  std::string mistake;
  if (ReadStoryFile(src, plan.cover, bytes, mistake) != StoryFileRead::kRead) {
    return "the cover: " + mistake;
  }
  if (!package::PngImageSize(bytes)) {
    return "the cover " + plan.cover + " is not a PNG image";
  }
  return "";
}

}  // namespace avd
