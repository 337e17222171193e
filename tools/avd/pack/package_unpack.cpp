// Unpacking a package: its files laid out in a temporary folder, its data files unpacked as any
// folder's, then its record appended to story.txt and its cover put beside it.
#include "tools/avd/pack/package_unpack.h"

#include <filesystem>

#include "package/package_folder.h"
#include "package/package_rules.h"
#include "play/story_files.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/pack/story_input.h"
#include "tools/avd/source/story_source_metadata.h"
#include "tools/avd/unpack/story_unpack.h"

namespace avd {

namespace {

namespace fs = std::filesystem;

// The package's files of the folder DIR, when it has a record; false with the error written.
bool ReadPackageFiles(const std::string& shown, const std::string& dir,
                      std::optional<package::StoryPackage>& contents, std::ostream& err) {
  std::error_code error;
  if (!fs::exists(fs::path(dir) / play::kStoryRecordName, error)) {
    return true;
  }
  std::vector<std::string> ignored;
  std::string problem;
  contents.emplace();
  if (!package::ReadStoryFolder(dir, *contents, ignored, problem)) {
    err << ToolName() << ": " << shown << ": " << problem << "\n";
    return false;
  }
  return true;
}

// Appends the record's declarations to SRC/story.txt and writes the cover beside it.
bool WriteDeclarations(const package::StoryPackage& contents, const fs::path& src) {
  std::map<std::string, std::string> descriptions;
  std::string cover;
  for (const auto& [name, bytes] : contents.files) {
    if (package::KindOfEntry(name) == package::EntryKind::kDescription) {
      descriptions[name] = bytes;
    } else if (name == package::kCoverEntry) {
      cover = name;
      if (!WriteWholeFile((src / name).string(), bytes)) {
        return false;
      }
    }
  }
  std::string story;
  std::string path = (src / "story.txt").string();
  return ReadWholeFile(path, story) &&
         WriteWholeFile(path,
                        story + "\n" + PackageDeclarations(contents.metadata, cover, descriptions));
}

// Takes back what unpack wrote into SRC: the folder it made, or what it put into the empty one.
void RemoveWritten(const fs::path& src, bool existed) {
  std::error_code error;
  if (!existed) {
    fs::remove_all(src, error);
    return;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(src, error)) {
    fs::remove_all(entry.path(), error);
  }
}

}  // namespace

int UnpackStoryOrPackage(const std::string& data, const std::string& src, std::ostream& err) {
  OpenedStory story;
  if (!OpenStory(data, story, err)) {
    return 1;
  }
  // A package was read already; a folder is read for its package's files, when it has them.
  std::optional<package::StoryPackage> contents = std::move(story.contents);
  if (!contents && !ReadPackageFiles(data, story.dir, contents, err)) {
    return 1;
  }
  std::error_code error;
  bool existed = fs::exists(src, error);
  if (int status = UnpackStory(story.dir, src, err); status != 0 || !contents) {
    return status;
  }
  if (!WriteDeclarations(*contents, src)) {
    RemoveWritten(src, existed);
    err << ToolName() << ": cannot write the story's record into " << src
        << "; what was written there is removed again\n";
    return 1;
  }
  return 0;
}

}  // namespace avd
