// A package's files read from a folder and written into one.
#include "package/package_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "package/bounded_file.h"
#include "package/package_rules.h"
#include "play/folder_path.h"
#include "play/story_files.h"
#include "ui/files.h"
#include "ui/folders.h"

namespace package {

namespace {

// The names of the folder's entries, sorted; false when it cannot be listed.
bool ListFolder(const std::string& dir, std::vector<std::string>& names) {
  std::vector<ui::FolderEntry> entries;
  if (ui::ListFolder(dir, entries) != 0) {
    return false;
  }
  for (const ui::FolderEntry& entry : entries) {
    names.push_back(entry.name);
  }
  // Sorting makes the order of IGNORED, and which fault is found first, independent of the order
  // in which the file system lists.
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace

bool ReadStoryFolder(const std::string& dir, StoryPackage& package,
                     std::vector<std::string>& ignored, std::string& problem) {
  package = StoryPackage{};
  ignored.clear();
  std::vector<std::string> names;
  if (!ListFolder(dir, names)) {
    problem = "cannot be read as a folder";
    return false;
  }
  bool record = false;
  for (const std::string& name : names) {
    EntryKind kind = KindOfEntry(name);
    // A file named "mimetype" lands in IGNORED too, unlike in a .vran file, where it is passed
    // over silently; the zip writer makes that entry itself.
    if (!IsUnpackedEntry(kind)) {
      ignored.push_back(ShownName(name));
      continue;
    }
    std::string stored = StoredName(name);
    // A case-sensitive folder can hold two spellings of one data file; both would get the same
    // stored name, and the second would replace the first.
    if (package.files.contains(stored)) {
      problem = name + ": a second data file of this name in other letters";
      return false;
    }
    std::string bytes;
    if (!ReadBoundedFile(play::InFolder(dir, name), play::kLargestStoryFile, bytes, problem)) {
      problem = ShownName(name) + ": " + problem;
      return false;
    }
    if (kind == EntryKind::kMetadata) {
      package.record = std::move(bytes);
      // A flag rather than a test for an empty record, so that an empty story.iFiction is not
      // reported as missing.
      record = true;
    } else {
      package.files[stored] = std::move(bytes);
    }
  }
  if (!record) {
    problem =
        std::string(play::kStoryRecordName) + ": missing, and a package needs the story's IFID";
    return false;
  }
  return TakeRecord(package, problem);
}

bool WriteStoryFolder(const StoryPackage& package, const std::string& dir, std::string& problem) {
  if (const int error = ui::MakeFolders(dir); error != 0) {
    problem = dir + ": cannot be made (" + ui::FolderErrorText(error) + ")";
    return false;
  }
  auto write = [&](const std::string& name, const std::string& bytes) {
    if (ui::ReplaceWholeFile(play::InFolder(dir, name), bytes) != 0) {
      problem = name + ": cannot be written (" + std::strerror(errno) + ")";
      return false;
    }
    return true;
  };
  if (!write(std::string(play::kStoryRecordName), package.record)) {
    return false;
  }
  for (const auto& [name, bytes] : package.files) {
    // The name is checked before it is joined to DIR, so a key such as ".." or one with a slash
    // cannot lead out of the folder. Files written before a refused one stay where they are.
    if (std::string what = EntryNameProblem(name); !what.empty()) {
      problem = ShownName(name) + ": " + what;
      return false;
    }
    if (!write(name, bytes)) {
      return false;
    }
  }
  return true;
}

}  // namespace package
