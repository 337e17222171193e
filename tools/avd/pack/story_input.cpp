// Packages where avd takes a folder of data files: read, checked and unpacked in a temporary
// folder, the entries a package has no use for named in a warning.
#include "tools/avd/pack/story_input.h"

#include <filesystem>

#include "package/package_folder.h"
#include "package/package_rules.h"
#include "package/package_zip.h"
#include "tools/avd/core/config_tool.h"
#include "tools/avd/core/tool_name.h"

namespace avd {

namespace fs = std::filesystem;

// The extension is tested before the contents, so a file named *.vran that holds something else
// still goes to the package reader and gets its error. A missing path or a folder gives false.
bool IsPackagePath(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    return false;
  }
  return fs::path(path).extension() == package::kFileExtension ||
         package::LooksLikeStoryPackage(path);
}

void WarnLeftOut(const std::string& shown, const std::vector<std::string>& ignored,
                 std::ostream& err) {
  for (const std::string& name : ignored) {
    err << ToolName() << ": warning: " << shown << ": " << name
        << ": not a file of a story package; left out\n";
  }
}

bool OpenStory(const std::string& path, OpenedStory& story, std::ostream& err) {
  // Clears what an earlier call left, since an empty unpacked is how GiveAuthorSettings knows a
  // plain folder.
  story.unpacked.reset();
  story.contents.reset();
  story.dir = path;
  if (!IsPackagePath(path)) {
    return true;
  }
  package::StoryPackage contents;
  std::vector<std::string> ignored;
  std::string problem;
  if (!package::ReadStoryPackage(path, contents, ignored, problem)) {
    err << ToolName() << ": " << path << ": " << problem << "\n";
    return false;
  }
  WarnLeftOut(path, ignored, err);
  story.unpacked.emplace("package");
  if (!MadeAndWatched(*story.unpacked, err)) {
    return false;
  }
  // This path is good only while story.unpacked lives, so the caller keeps STORY until it has
  // finished with the files.
  story.dir = story.unpacked->Path().string();
  if (!package::WriteStoryFolder(contents, story.dir, problem)) {
    err << ToolName() << ": " << path << ": " << problem << "\n";
    return false;
  }
  // Moved last, after WriteStoryFolder has used it; contents is therefore set only when the whole
  // opening succeeded.
  story.contents = std::move(contents);
  return true;
}

bool GiveAuthorSettings(const OpenedStory& story, std::ostream& err) {
  // The inner call takes a folder name and is another overload, not recursion.
  return !story.unpacked || GiveAuthorSettings(story.dir, err);
}

}  // namespace avd
