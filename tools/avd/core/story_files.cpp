// A story folder's files, looked at through the file service before anything is opened.
#include "tools/avd/core/story_files.h"

#include <cstdint>
#include <span>

#include "tools/avd/core/conversion.h"
#include "ui/files.h"
#include "ui/paths_inside.h"

namespace avd {

namespace {

// The file's path in the story folder when it may be read (kRead); the mistake when not.
StoryFileRead Resolve(const std::string& src, const std::string& relative, std::string& path,
                      std::string& mistake) {
  switch (ui::LookInFolder(src, relative, path)) {
    case ui::FolderLookup::kRegularFile:
      return StoryFileRead::kRead;
    case ui::FolderLookup::kMissing:
      mistake = "there is no file " + relative + " in the story folder";
      return StoryFileRead::kMissing;
    case ui::FolderLookup::kLeavesFolder:
      mistake = relative + " leads out of the story folder; a story's files lie inside it";
      return StoryFileRead::kRefused;
    case ui::FolderLookup::kNotRegular:
      mistake = relative + " is not a regular file (a folder, a FIFO or a device)";
      return StoryFileRead::kRefused;
  }
  return StoryFileRead::kFailed;
}

}  // namespace

std::optional<std::string> StoryFileMistake(const std::string& src, const std::string& relative) {
  std::string path;
  std::string mistake;
  if (Resolve(src, relative, path, mistake) == StoryFileRead::kRead) {
    return std::nullopt;
  }
  return mistake;
}

StoryFileRead ReadStoryFile(const std::string& src, const std::string& relative,
                            std::string& contents, std::string& mistake) {
  std::string path;
  if (StoryFileRead found = Resolve(src, relative, path, mistake); found != StoryFileRead::kRead) {
    return found;
  }
  // Opened only as a regular file and without waiting, whatever took its place meanwhile.
  ui::InputFile file;
  if (ui::OpenForReading(path, file) != 0) {
    mistake = "cannot read " + relative;
    return StoryFileRead::kFailed;
  }
  if (file.size > static_cast<std::int64_t>(kLargestInputBytes)) {
    throw InputTooLarge(relative + " is larger than " + std::to_string(kLargestInputBytes) +
                        " bytes, the most avd reads of one file");
  }
  contents.assign(static_cast<std::size_t>(file.size), '\0');
  std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(contents.data()), contents.size());
  if (ui::ReadBytes(file, bytes) != 0) {
    mistake = "cannot read " + relative;
    return StoryFileRead::kFailed;
  }
  return StoryFileRead::kRead;
}

}  // namespace avd
